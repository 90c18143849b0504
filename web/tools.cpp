// The exercise file's loader for the tools that run before or beside the page (the build's check
// of an exercise file), never in the page itself: the page's core takes a key already checked.
// A plain C interface that tools-api.js wraps: the file crosses as its UTF-8 bytes, and the
// faults come back as UTF-8 text, a line each.
#include "exerciseloader.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The faults of the last file checked, which tools_faults() points to until the next check.
std::string g_faults;

} // namespace

extern "C" {

// Loads an exercise from its file's UTF-8 text and gives the number of faults found.
EMSCRIPTEN_KEEPALIVE int tools_check(const char *json, int length)
{
    const exercise::Loaded loaded =
        exercise::load_exercise(length > 0 ? std::string_view(json, std::size_t(length)) : "");
    g_faults.clear();
    for (const exercise::LoadError &error : loaded.errors)
        g_faults += error.text() + '\n';
    return int(loaded.errors.size());
}

EMSCRIPTEN_KEEPALIVE const char *tools_faults()
{
    return g_faults.data();
}

EMSCRIPTEN_KEEPALIVE int tools_faults_length()
{
    return int(g_faults.size());
}

} // extern "C"
