// The exercise file's loader for the tools that run before or beside the page (the build's check
// of an exercise file), never in the page itself: the page's core takes a key already checked.
// A plain C interface that tools-api.js wraps: the file crosses as its UTF-8 bytes, and the
// faults come back as UTF-8 text, a line each.
#include "exerciseloader.h"
#include "variants.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The faults of the last file checked, which tools_faults() points to until the next check.
std::string g_faults;
// The last suggested spellings, which tools_variants() points to.
const char16_t *g_variants = u"";
int g_variants_length = 0;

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

// The spellings the teacher's editor offers beside an answer, from its UTF-16 text: their
// number, and tools_variants() points to them, a line each, until the next call.
EMSCRIPTEN_KEEPALIVE int tools_suggest_variants(const char16_t *answer, int length)
{
    static std::u16string variants;
    const std::vector<std::u16string> found = rules::suggest_variants(
        length > 0 ? std::u16string_view(answer, std::size_t(length)) : u"");
    variants.clear();
    for (const std::u16string &variant : found)
        variants.append(variant).push_back(u'\n');
    g_variants = variants.data();
    g_variants_length = int(variants.size());
    return int(found.size());
}

EMSCRIPTEN_KEEPALIVE const char16_t *tools_variants()
{
    return g_variants;
}

EMSCRIPTEN_KEEPALIVE int tools_variants_length()
{
    return g_variants_length;
}

} // extern "C"
