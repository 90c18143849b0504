// The exercise tools, for what runs before or beside the page (the build's check of an exercise
// file and its page's writing, a teacher's editor page), never in the page itself: the page's
// core takes a key already checked. A plain C interface that tools-api.js wraps: texts cross as
// their UTF-8 bytes, and what a call gives back stays in the module until the next call.
#include "authoring/variants.h"
#include "model/exerciseloader.h"
#include "model/textcodec.h"
#include "rules/answers.h"
#include "writer/packagewriter.h"
#include "writer/pagewriter.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the last call gave: the faults found, a page, a package or what stopped its writing.
std::string g_result;
// The parts of the next page or package, as tools_set_part() hands them over.
writer::PageParts g_page;
writer::PackageParts g_package;
std::array<std::string, 10> g_texts;

std::string_view text(const char *bytes, int length)
{
    return length > 0 ? std::string_view(bytes, std::size_t(length)) : std::string_view();
}

int give(writer::Written written)
{
    const bool ok = written.ok();
    g_result = ok ? std::move(written.bytes) : std::move(written.error);
    return ok ? 0 : 1;
}
// What the last call on a UTF-16 text gave, which tools_units() points to.
std::u16string g_units;

std::u16string_view units(const char16_t *text, int length)
{
    return length > 0 ? std::u16string_view(text, std::size_t(length)) : std::u16string_view();
}

} // namespace

extern "C" {

// Loads an exercise from its file's UTF-8 text and gives the number of faults found, a line
// each in the result.
EMSCRIPTEN_KEEPALIVE int tools_check(const char *json, int length)
{
    const exercise::Loaded loaded = exercise::load_exercise(text(json, length));
    g_result.clear();
    for (const exercise::LoadError &error : loaded.errors)
        g_result += error.text() + '\n';
    return int(loaded.errors.size());
}

// Hands over one part of the next page or package: 0 the page's template, 1 its style, 2 the
// core, 3 scorm.js, 4 exercise.js, 5 the font in base64, 6 the exercise file, 7 the manifest's
// template, 8 the licence, 9 the copyright. Gives 1 for another number.
EMSCRIPTEN_KEEPALIVE int tools_set_part(int part, const char *bytes, int length)
{
    if (part < 0 || part >= 10)
        return 1;
    g_texts[std::size_t(part)] = std::string(text(bytes, length));
    return 0;
}

EMSCRIPTEN_KEEPALIVE void tools_clear_pictures()
{
    g_page.pictures.clear();
}

// Hands over one picture of the next page: its file name and its SVG text.
EMSCRIPTEN_KEEPALIVE void tools_add_picture(const char *name, int nameLength, const char *svg,
                                            int svgLength)
{
    g_page.pictures.insert_or_assign(std::string(text(name, nameLength)),
                                     std::string(text(svg, svgLength)));
}

// Writes the page from the parts handed over: 0 and the page in the result, or 1 and what
// stopped it.
EMSCRIPTEN_KEEPALIVE int tools_write_page()
{
    g_page.pageTemplate = g_texts[0];
    g_page.style = g_texts[1];
    g_page.core = g_texts[2];
    g_page.scorm = g_texts[3];
    g_page.script = g_texts[4];
    g_page.font = g_texts[5];
    g_page.exercise = g_texts[6];
    return give(writer::write_page(g_page));
}

// Writes the package of a page from the parts handed over: 0 and the zip in the result, or 1
// and what stopped it.
EMSCRIPTEN_KEEPALIVE int tools_write_package(const char *page, int length)
{
    g_package.manifestTemplate = g_texts[7];
    g_package.licence = g_texts[8];
    g_package.copyright = g_texts[9];
    return give(writer::write_package(text(page, length), g_package));
}

#ifdef EXERCISE_TOOLS_READ_FILES
// The build's own calls (the module exercise-file-tools, under node with the machine's files):
// an exercise file read by the loader, with its pictures from beside it, as the page's writer
// takes them, so that the build reads the file through the loader alone.
namespace {
exercise::Loaded g_file;
std::string g_fileText;
} // namespace

// Loads the exercise file at that path (UTF-8) and the pictures beside it, and gives the number
// of faults found, a line each in the result.
EMSCRIPTEN_KEEPALIVE int tools_read_file(const char *path, int length)
{
    const std::string_view named = text(path, length);
    g_file = exercise::load_exercise_file(std::u8string(named.begin(), named.end()), &g_fileText);
    g_result.clear();
    for (const exercise::LoadError &error : g_file.errors)
        g_result += error.text() + '\n';
    return int(g_file.errors.size());
}

// The number of pictures read from beside the file that loaded last.
EMSCRIPTEN_KEEPALIVE int tools_file_pictures()
{
    return g_file.exercise ? int(g_file.exercise->besidePictures.size()) : 0;
}

// Puts one thing of the file that loaded last in the result: 0 its text, 1 its font's family, 2
// the name of its picture number index, 3 that picture's bytes. Gives 1 when there is none.
EMSCRIPTEN_KEEPALIVE int tools_file_part(int part, int index)
{
    if (!g_file.exercise)
        return 1;
    const exercise::Exercise &loaded = *g_file.exercise;
    const auto &pictures = loaded.besidePictures;
    if ((part == 2 || part == 3) && (index < 0 || std::size_t(index) >= pictures.size()))
        return 1;
    const auto picture = std::next(pictures.begin(), part >= 2 ? index : 0);
    switch (part) {
    case 0:
        g_result = g_fileText;
        return 0;
    case 1:
        g_result = exercise::utf8(loaded.fontFamily);
        return 0;
    case 2:
        g_result = exercise::utf8(picture->first);
        return 0;
    case 3:
        g_result = picture->second;
        return 0;
    default:
        return 1;
    }
}
#endif

EMSCRIPTEN_KEEPALIVE const char *tools_result()
{
    return g_result.data();
}

EMSCRIPTEN_KEEPALIVE int tools_result_length()
{
    return int(g_result.size());
}

// The spellings the teacher's editor offers beside an answer, from its UTF-16 text: their
// number, and tools_units() points to them, a line each, until the next call.
EMSCRIPTEN_KEEPALIVE int tools_suggest_variants(const char16_t *answer, int length)
{
    const std::vector<std::u16string> found = authoring::suggest_variants(units(answer, length));
    g_units.clear();
    for (const std::u16string &variant : found)
        g_units.append(variant).push_back(u'\n');
    return int(found.size());
}

// An answer as the marking compares it (rules::normalise), from its UTF-16 text: its length,
// and tools_units() points to it until the next call.
EMSCRIPTEN_KEEPALIVE int tools_normalise(const char16_t *answer, int length)
{
    g_units = rules::normalise(units(answer, length));
    return int(g_units.size());
}

EMSCRIPTEN_KEEPALIVE const char16_t *tools_units()
{
    return g_units.data();
}

EMSCRIPTEN_KEEPALIVE int tools_units_length()
{
    return int(g_units.size());
}

// The exercise format's limits that the editor checks a picture or a file against, as JSON in
// the result.
EMSCRIPTEN_KEEPALIVE void tools_limits()
{
    using namespace exercise::limits;
    g_result = "{\"fileBytes\":" + std::to_string(FileBytes) + ",\"pictureBytes\":"
               + std::to_string(PictureBytes) + ",\"pictureSide\":" + std::to_string(MaxSide) + "}";
}

// The kinds of picture an exercise can show, a line each in the result: the ending of the
// file's name, a space and its type (".svg image/svg+xml").
EMSCRIPTEN_KEEPALIVE void tools_picture_kinds()
{
    g_result.clear();
    for (const exercise::PictureKind &kind : exercise::PictureKinds) {
        for (const char16_t unit : kind.ending)
            g_result.push_back(char(unit)); // the endings are ASCII
        g_result.append(" ").append(kind.type).push_back('\n');
    }
}

} // extern "C"
