#include "writer/pagewriter.h"

#include "model/exerciseloader.h"
#include "model/textcodec.h"
#include "writer/html.h"
#include "writer/pagemarkup.h"
#include "writer/sha256.h"

#include <vector>

namespace writer {

namespace {

using Parts = std::map<std::string, std::string, std::less<>>;

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A letter, a digit or "_"; any byte of a character past ASCII counts as one too.
bool is_word(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
           || (c >= '0' && c <= '9') || c == '_';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Comments and the XML declaration (<?xml … ?>) taken out.
std::string without_comments(std::string_view svg)
{
    std::string out;
    std::size_t i = 0;
    while (i < svg.size()) {
        if (svg.compare(i, 5, "<?xml") == 0) {
            const std::size_t close = svg.find('>', i);
            if (close != std::string_view::npos && svg[close - 1] == '?' && close >= i + 6) {
                i = close + 1;
                continue;
            }
        } else if (svg.compare(i, 4, "<!--") == 0) {
            const std::size_t close = svg.find("-->", i + 4);
            if (close != std::string_view::npos) {
                i = close + 3;
                continue;
            }
        }
        out += svg[i++];
    }
    return out;
}

// Each `before VALUE after` (VALUE: one character or more, none of them `stop`) written as
// `before PREFIX VALUE after`. With wordStart, `before` must not follow a word character.
std::string prefixed(std::string_view text, std::string_view before, char stop,
                     std::string_view prefix, bool wordStart)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, before.size(), before) == 0
            && !(wordStart && i > 0 && is_word(text[i - 1]))) {
            const std::size_t start = i + before.size();
            const std::size_t end = text.find(stop, start);
            if (end != std::string_view::npos && end > start) {
                out += before;
                out += prefix;
                out.append(text, start, end - start + 1);
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Whitespace between two elements removed, every other run of it one space, none at the ends.
std::string folded(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!is_space(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_space(text[end]))
            ++end;
        const bool betweenElements =
            !out.empty() && out.back() == '>' && end < text.size() && text[end] == '<';
        if (!betweenElements)
            out += ' ';
        i = end;
    }
    return std::string(trimmed(out));
}

std::string source_hash(std::string_view text)
{
    const auto digest = sha256(text);
    return "'sha256-"
           + exercise::to_base64(
               std::string_view(reinterpret_cast<const char *>(digest.data()), digest.size()))
           + "'";
}

// The texts of every <NAME>…</NAME> element written exactly so (no attributes).
std::vector<std::string_view> element_texts(std::string_view html, std::string_view name)
{
    // Appended, not added up: GCC 12 at -O3 warns falsely (-Wrestrict) on "</" + name.
    std::string open(1, '<');
    open.append(name).push_back('>');
    std::string close("</");
    close.append(name).push_back('>');
    std::vector<std::string_view> texts;
    std::size_t at = html.find(open);
    while (at != std::string_view::npos) {
        const std::size_t start = at + open.size();
        const std::size_t end = html.find(close, start);
        if (end == std::string_view::npos)
            break;
        texts.push_back(html.substr(start, end - start));
        at = html.find(open, end + close.size());
    }
    return texts;
}

std::string hashes(std::string_view html, std::string_view element)
{
    std::string list;
    for (const std::string_view text : element_texts(html, element)) {
        if (!list.empty())
            list += ' ';
        list += source_hash(text);
    }
    return list;
}

} // namespace

std::string replaced(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos;
         at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

Written fill(std::string_view pageTemplate, const Parts &parts)
{
    Written written;
    std::string &out = written.bytes;
    std::size_t i = 0;
    while (i < pageTemplate.size()) {
        if (pageTemplate[i] == '@') {
            std::size_t end = i + 1;
            while (end < pageTemplate.size() && pageTemplate[end] >= 'A'
                   && pageTemplate[end] <= 'Z')
                ++end;
            if (end > i + 1 && end < pageTemplate.size() && pageTemplate[end] == '@') {
                const std::string_view name = pageTemplate.substr(i + 1, end - i - 1);
                const auto part = parts.find(name);
                if (part == parts.end())
                    return {{}, "no part for the placeholder @" + std::string(name) + "@"};
                out += part->second;
                i = end + 1;
                continue;
            }
        }
        out += pageTemplate[i++];
    }
    return written;
}

std::string exercise_block(std::string_view fileText)
{
    return replaced(fileText, "<", "\\u003c");
}

std::string script_text(std::string_view text)
{
    return replaced(text, "</script", "<\\/script");
}

Written picture_symbol(std::string_view fileName, std::string_view svg)
{
    std::string_view name = fileName;
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".svg")
        name.remove_suffix(4);
    const std::string text = without_comments(svg);
    const std::string_view view = text;

    // The root: the first <svg …> to the last </svg>.
    std::size_t root = view.find("<svg");
    while (root != std::string_view::npos && root + 4 < view.size() && is_word(view[root + 4]))
        root = view.find("<svg", root + 4);
    const std::size_t attributesEnd =
        root == std::string_view::npos ? std::string_view::npos : view.find('>', root);
    const std::size_t bodyEnd = view.rfind("</svg>");
    if (attributesEnd == std::string_view::npos || bodyEnd == std::string_view::npos
        || bodyEnd < attributesEnd)
        return {{}, std::string(fileName) + ": no <svg> element"};
    const std::string_view attributes = view.substr(root + 4, attributesEnd - root - 4);
    const std::size_t viewBox = attributes.find("viewBox=\"");
    const std::size_t viewBoxEnd = viewBox == std::string_view::npos
                                       ? std::string_view::npos
                                       : attributes.find('"', viewBox + 9);
    if (viewBoxEnd == std::string_view::npos)
        return {{}, std::string(fileName) + ": the <svg> element has no viewBox"};

    const std::string prefix = std::string(name) + "-";
    std::string body(view.substr(attributesEnd + 1, bodyEnd - attributesEnd - 1));
    body = prefixed(body, "id=\"", '"', prefix, true);
    body = prefixed(body, "url(#", ')', prefix, false);
    body = prefixed(body, "href=\"#", '"', prefix, false);
    return {"<symbol id=\"picture-" + std::string(name) + "\" viewBox=\""
                + std::string(attributes.substr(viewBox + 9, viewBoxEnd - viewBox - 9)) + "\">"
                + folded(body) + "</symbol>",
            {}};
}

std::string content_policy(std::string_view html)
{
    return "default-src 'none'; script-src " + hashes(html, "script")
           + " 'wasm-unsafe-eval'; style-src "
           + hashes(html, "style")
           // Its face, the pictures its file carries, and its empty icon (so that a browser
           // asks the server for no /favicon.ico) are data: URLs.
           + "; img-src data:; font-src data:; base-uri 'none'; form-action 'none'";
}

Written write_page(const PageParts &parts)
{
    const exercise::Loaded loaded = exercise::load_exercise(parts.exercise);
    if (!loaded.exercise)
        return {{}, "the exercise file is faulty: " + loaded.errors.front().text()};
    const exercise::Exercise &exercise = *loaded.exercise;

    std::string symbols;
    for (const std::u16string &picture : exercise.pictures) {
        // The pictures the file carries itself (pictureFiles) are drawn from its own bytes.
        if (exercise.pictureFiles.contains(picture))
            continue;
        const std::string fileName = exercise::utf8(picture);
        const auto file = parts.pictures.find(fileName);
        if (file == parts.pictures.end())
            return {{}, "the picture " + fileName + " is not given"};
        Written symbol = picture_symbol(fileName, file->second);
        if (!symbol.ok())
            return symbol;
        symbols += symbol.bytes;
    }
    PageMarkup markup = page_markup(exercise);

    // Every part without the whitespace around it.
    Parts filled = {
        {"TITLE", html_escaped(trimmed(exercise::utf8(exercise.title)))},
        // What a search engine shows under the title: the instructions, on one line.
        {"DESCRIPTION", replaced(markup.instructionsText, "\n", " ")},
        {"EXERCISE", exercise_block(trimmed(parts.exercise))},
        {"STYLE", std::string(trimmed(parts.style))},
        // In base64, as the style sheet's data: URL: the face is there for the first layout.
        {"FONT", std::string(trimmed(parts.font))},
        {"PICTURES", std::string(trimmed(symbols))},
        // The window's elements and the instructions' texts, shown before any script runs.
        {"STAGE", std::move(markup.stage)},
        {"LAYOUT", std::move(markup.layout)},
        {"INSTRUCTIONSTITLE", std::move(markup.instructionsTitle)},
        {"INSTRUCTIONS", std::move(markup.instructionsText)},
        {"CORE", script_text(trimmed(parts.core))},
        // Talks to a SCORM platform, when there is one, through the hooks the page's script calls.
        {"SCORM", std::string(trimmed(parts.scorm))},
        {"SCRIPT", std::string(trimmed(parts.script))},
        {"CSP", {}},
    };
    // The policy names the hashes of the page's scripts and styles: its placeholder must sit
    // outside all of them, so that filling it in leaves the hashed texts alone.
    Written withoutPolicy = fill(parts.pageTemplate, filled);
    if (!withoutPolicy.ok())
        return withoutPolicy;
    const std::string policy = content_policy(withoutPolicy.bytes);
    filled["CSP"] = policy;
    Written page = fill(parts.pageTemplate, filled);
    if (content_policy(page.bytes) != policy)
        return {{}, "the policy's placeholder is inside a script or a style"};
    if (page.bytes.size() > PageLimit)
        return {{},
                "the page would be " + std::to_string(page.bytes.size()) + " bytes, over the "
                    + std::to_string(PageLimit)
                    + " a page may weigh (are its pictures drawings, not photographs?)"};
    return page;
}

} // namespace writer
