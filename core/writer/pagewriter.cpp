#include "writer/pagewriter.h"

#include "model/exerciseloader.h"
#include "model/textcodec.h"
#include "writer/html.h"
#include "writer/pagemarkup.h"
#include "writer/sha256.h"
#include "writer/svgsymbol.h"

#include <optional>

#include <vector>

namespace writer {

namespace {

using Parts = std::map<std::string, std::string, std::less<>>;

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view without_byte_order_mark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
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

// The texts of the template's every <NAME>…</NAME> element written exactly so (no attributes),
// and for scripts also <script type="text/plain">…</script> (a script the page runs itself, later),
// their placeholders filled in from parts (left as they are without), in the template's order:
// the inline scripts or styles the page will run, as the writer makes them from its own parts.
// Nothing else in the page can hold one: every text there is escaped, and the pictures are base64.
std::vector<std::string> inline_texts(std::string_view pageTemplate, std::string_view name,
                                      const Parts *parts)
{
    // Appended, not added up: GCC 12 at -O3 warns falsely (-Wrestrict) on "</" + name.
    std::string open(1, '<');
    open.append(name).push_back('>');
    std::vector<std::string> opens{open};
    if (name == "script")
        opens.emplace_back(R"(<script type="text/plain">)");
    std::string close("</");
    close.append(name).push_back('>');
    std::vector<std::string> texts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = std::string_view::npos;
        std::size_t openSize = 0;
        for (const std::string &form : opens) {
            const std::size_t found = pageTemplate.find(form, from);
            if (found < at) {
                at = found;
                openSize = form.size();
            }
        }
        if (at == std::string_view::npos)
            break;
        const std::size_t start = at + openSize;
        const std::size_t end = pageTemplate.find(close, start);
        if (end == std::string_view::npos)
            break;
        const std::string_view text = pageTemplate.substr(start, end - start);
        texts.push_back(parts ? fill(text, *parts).bytes : std::string(text));
        from = end + close.size();
    }
    return texts;
}

std::string hashes(const std::vector<std::string> &texts)
{
    std::string list;
    for (const std::string &text : texts) {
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

std::string svg_text(std::string_view svg)
{
    return folded(without_comments(svg));
}

std::string picture_symbol(std::string_view fileName, std::string_view svg)
{
    std::string_view name = fileName;
    if (name.ends_with(".svg"))
        name.remove_suffix(4);
    const std::string text = svg_text(svg);
    if (std::optional<std::string> drawing = drawing_symbol(name, text))
        return std::move(*drawing);
    return "<symbol id=\"picture-" + html_escaped(name)
           + R"("><image width="100%" height="100%" href="data:image/svg+xml;base64,)"
           + exercise::to_base64(text) + "\"/></symbol>";
}

std::string content_policy(const std::vector<std::string> &scripts,
                           const std::vector<std::string> &styles)
{
    return "default-src 'none'; script-src " + hashes(scripts) + " 'wasm-unsafe-eval'; style-src "
           + hashes(styles)
           // Its face, its pictures and its empty icon (so that a browser asks the server for no
           // /favicon.ico) are data: URLs.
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
        symbols += picture_symbol(fileName, file->second);
    }
    PageMarkup markup = page_markup(exercise);

    // Every part without the whitespace around it.
    Parts filled = {
        {"TITLE", html_escaped(trimmed(exercise::utf8(exercise.title)))},
        // What a search engine shows under the title: the instructions, on one line.
        {"DESCRIPTION", replaced(markup.instructionsText, "\n", " ")},
        {"EXERCISE", exercise_block(trimmed(without_byte_order_mark(parts.exercise)))},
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
    // The policy names the hashes of the scripts and styles the template holds, as the parts
    // fill them: its placeholder must sit outside all of them.
    for (const std::string_view element : {"script", "style"})
        for (const std::string &text : inline_texts(parts.pageTemplate, element, nullptr))
            if (text.find("@CSP@") != std::string::npos)
                return {{}, "the policy's placeholder is inside a script or a style"};
    const std::vector<std::string> scripts = inline_texts(parts.pageTemplate, "script", &filled);
    const std::vector<std::string> styles = inline_texts(parts.pageTemplate, "style", &filled);
    filled["CSP"] = content_policy(scripts, styles);
    Written page = fill(parts.pageTemplate, filled);
    if (!page.ok())
        return page;
    if (page.bytes.size() > PageLimit)
        return {{},
                "the page would be " + std::to_string(page.bytes.size()) + " bytes, over the "
                    + std::to_string(PageLimit)
                    + " a page may weigh (are its pictures drawings, not photographs?)"};
    return page;
}

} // namespace writer
