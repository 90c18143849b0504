/*
 * Turns an SVG text into a <symbol> for the page, or into nothing when the parse meets something
 * it doesn't accept. One Drawing reads one picture in a single forward pass: element() reads a
 * tag, hands the attributes to value() and calls itself for the children. The position, the depth,
 * the root's viewBox and the output are members shared by these steps. A refusal at any level ends
 * the whole parse and its partial output is dropped. The text must come folded, since the parser
 * skips the plain space only and knows no comments.
 */
#include "writer/svgsymbol.h"

#include <algorithm>
#include <array>
#include <vector>

namespace writer {

namespace {

// What a drawing is made of: shapes, groups, gradients, clipping, text and uses of its own
// parts. No script, style, link, image, foreign content, animation or filter.
constexpr std::array<std::string_view, 19> Elements{
    "svg",     "g",        "defs",     "path",    "rect",           "circle",
    "ellipse", "line",     "polyline", "polygon", "linearGradient", "radialGradient",
    "stop",    "clipPath", "text",     "tspan",   "title",          "desc",
    "use"};
// Elements that may hold text.
constexpr std::array<std::string_view, 4> TextElements{"text", "tspan", "title", "desc"};
// Geometry and presentation; no event handler, no style attribute.
constexpr std::array<std::string_view, 47> Attributes{"id",
                                                      "d",
                                                      "x",
                                                      "y",
                                                      "x1",
                                                      "y1",
                                                      "x2",
                                                      "y2",
                                                      "cx",
                                                      "cy",
                                                      "r",
                                                      "rx",
                                                      "ry",
                                                      "fx",
                                                      "fy",
                                                      "width",
                                                      "height",
                                                      "points",
                                                      "transform",
                                                      "viewBox",
                                                      "preserveAspectRatio",
                                                      "version",
                                                      "fill",
                                                      "fill-opacity",
                                                      "fill-rule",
                                                      "stroke",
                                                      "stroke-width",
                                                      "stroke-opacity",
                                                      "stroke-linecap",
                                                      "stroke-linejoin",
                                                      "stroke-miterlimit",
                                                      "stroke-dasharray",
                                                      "stroke-dashoffset",
                                                      "opacity",
                                                      "clip-path",
                                                      "clip-rule",
                                                      "offset",
                                                      "stop-color",
                                                      "stop-opacity",
                                                      "gradientUnits",
                                                      "gradientTransform",
                                                      "spreadMethod",
                                                      "font-family",
                                                      "font-size",
                                                      "font-weight",
                                                      "font-style",
                                                      "text-anchor"};

// The match is exact and case-sensitive: "lineargradient" isn't "linearGradient". The list is a
// template parameter because the arrays differ in size.
bool listed(std::string_view name, const auto &list)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// ASCII only. The colon is included so that "xlink:href" and "xmlns:xlink" are read as one name.
bool is_name_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
           || c == '_' || c == '.' || c == ':';
}

// Letters, digits, "-", "_" and ".": a name that needs no escaping anywhere.
bool is_plain(std::string_view text)
{
    // all_of is true of an empty range, so emptiness needs its own test; it also makes a bare "#"
    // fail as a reference.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c != ':' && is_name_character(c);
    });
}

// Text with "&" only as one of XML's five entities or a character reference, and no "<".
bool is_clean_text(std::string_view text)
{
    // Each turn handles one "&" and goes on after its ";". In "a &amp; b" the "&" is at 2 and the
    // ";" at 6, so the search resumes at 7.
    for (std::size_t at = text.find_first_of("&<"); at != text.npos;
         at = text.find_first_of("&<", at + 1)) {
        if (text[at] == '<')
            return false;
        const std::size_t end = text.find(';', at);
        if (end == text.npos)
            return false;
        const std::string_view entity = text.substr(at + 1, end - at - 1);
        const bool named = entity == "amp" || entity == "lt" || entity == "gt" || entity == "quot"
                           || entity == "apos";
        // The size counts the "#", which leaves seven digits, enough for the highest code point,
        // 1114111.
        const bool decimal = entity.size() > 1 && entity.size() <= 8 && entity[0] == '#'
                             && std::all_of(entity.begin() + 1, entity.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
        // Here "#x" counts, which leaves six digits, enough for 10FFFF. The "x" must be
        // lower-case, as in XML.
        const bool hexadecimal = entity.size() > 2 && entity.size() <= 8 && entity.starts_with("#x")
                                 && std::all_of(entity.begin() + 2, entity.end(), [](char c) {
                                        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
                                               || (c >= 'A' && c <= 'F');
                                    });
        if (!named && !decimal && !hexadecimal)
            return false;
        at = end;
    }
    return true;
}

// The text is held as a view and must outlive the object. Nothing resets the members, so symbol()
// is to be called once.
class Drawing
{
public:
    Drawing(std::string_view name, std::string_view text)
        : m_prefix(std::string(name) + "-"), m_text(text)
    {}

    std::optional<std::string> symbol(std::string_view name)
    {
        // The order matters: m_at and m_viewBox mean something only once element() has run.
        // Stopping short of the end means that something follows the root's end tag.
        if (!is_plain(name) || !element() || m_at != m_text.size() || m_viewBox.empty())
            return std::nullopt;
        // The viewBox can go in unescaped: it was cut at its closing quote and passed
        // is_clean_text.
        return "<symbol id=\"picture-" + std::string(name) + "\" viewBox=\"" + m_viewBox + "\">"
               + m_out + "</symbol>";
    }

private:
    // For the picture "up" this is "up-", and its id "g" becomes "up-g".
    std::string m_prefix;
    std::string_view m_text;
    // Index of the next character to read; it never passes the text's size, which the substr calls
    // rely on.
    std::size_t m_at = 0;
    // How many elements are open; 0 means that the next one is the root.
    std::size_t m_depth = 0;
    std::string m_viewBox;
    // What stands inside the root; the root's own tags are never written here, as the symbol
    // replaces them.
    std::string m_out;

    // Moves on only when the text matches, so callers can try one form after another from the same
    // place.
    bool take(std::string_view expected)
    {
        if (m_text.substr(m_at).starts_with(expected)) {
            m_at += expected.size();
            return true;
        }
        return false;
    }

    void skip_space()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }

    // May return an empty name; the callers' lists and comparisons then refuse it.
    std::string_view name()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && is_name_character(m_text[m_at]))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }

    // A value of one of the drawing's attributes, as the page writes it: its ids prefixed.
    std::optional<std::string> value(std::string_view element, std::string_view attribute,
                                     std::string_view value) const
    {
        if (!is_clean_text(value) || value.find('>') != value.npos)
            return std::nullopt;
        // The prefix applies here and to both kinds of reference below; changing only one of the
        // three would break the links between them.
        if (attribute == "id")
            return is_plain(value) ? std::optional(m_prefix + std::string(value)) : std::nullopt;
        if (attribute == "href" || attribute == "xlink:href") {
            if (element != "use" && element != "linearGradient" && element != "radialGradient")
                return std::nullopt;
            if (!value.starts_with('#') || !is_plain(value.substr(1)))
                return std::nullopt;
            return "#" + m_prefix + std::string(value.substr(1));
        }
        // In "url(#g)", 7 characters long, the id is the 1 character from index 5. A value that
        // passes both the start and the end test has at least 6 characters, so the subtraction
        // can't wrap. The returned tail keeps the closing parenthesis.
        if (const std::size_t url = value.find("url("); url != value.npos) {
            // Only a whole url(#id), a paint or a clip of the picture's own.
            if (url != 0 || !value.starts_with("url(#") || !value.ends_with(')')
                || !is_plain(value.substr(5, value.size() - 6)))
                return std::nullopt;
            return "url(#" + m_prefix + std::string(value.substr(5));
        }
        // Colours such as rgb(1,2,3) and transforms need parentheses; a paint's url(#id) has
        // already returned above.
        if (value.find('(') != value.npos && attribute != "transform" && attribute != "stop-color"
            && attribute != "fill" && attribute != "stroke")
            return std::nullopt;
        return std::string(value);
    }

    // One element and everything in it; the root svg's attributes but its viewBox are left out.
    bool element()
    {
        if (!take("<"))
            return false;
        const std::string_view tag = name();
        const bool root = m_depth == 0;
        // The svg tag must be the root and can be nothing else. The depth is raised last, only for
        // an accepted tag, and the limit of 64 open elements, root included, also bounds the
        // recursion.
        if (!listed(tag, Elements) || (tag == "svg") != root || ++m_depth > 64)
            return false;
        // (Appended rather than "<" + std::string(tag), which GCC 12's optimiser takes for an
        // overlapping copy.)
        std::string start(1, '<');
        start.append(tag);
        bool empty = false;
        for (;;) {
            const std::size_t before = m_at;
            skip_space();
            // The assignment remembers which ending was found: after "/>" there is no content to
            // read.
            if ((empty = take("/>")) || take(">"))
                break;
            // No space was skipped, so two attributes touch, or a stray character follows the
            // name.
            if (m_at == before)
                return false;
            const std::string_view attribute = name();
            if (!take("=\""))
                return false;
            // Only double quotes are understood; a value in single quotes has already failed
            // above.
            const std::size_t end = m_text.find('"', m_at);
            if (end == m_text.npos)
                return false;
            const std::string_view written = m_text.substr(m_at, end - m_at);
            m_at = end + 1;
            if (root) {
                // The symbol keeps just the viewBox. The namespaces, sizes and version can be
                // dropped, but an attribute such as fill is refused, since children inherit it and
                // losing it would change the drawing.
                if (attribute == "viewBox" && is_clean_text(written))
                    m_viewBox = written;
                else if (!((attribute == "xmlns" && written == "http://www.w3.org/2000/svg")
                           || (attribute == "xmlns:xlink"
                               && written == "http://www.w3.org/1999/xlink")
                           || attribute == "width" || attribute == "height"
                           || attribute == "version"))
                    return false;
                continue;
            }
            // The references stay out of the list because value() allows them on some elements
            // only.
            if (!listed(attribute, Attributes) && attribute != "href" && attribute != "xlink:href")
                return false;
            const std::optional<std::string> kept = value(tag, attribute, written);
            if (!kept)
                return false;
            start += " " + std::string(attribute) + "=\"" + *kept + "\"";
        }
        // A root closed at once is accepted and gives a symbol without content.
        if (empty) {
            --m_depth;
            if (!root)
                m_out += start + "/>";
            return true;
        }
        if (!root)
            m_out += start + ">";
        // Its content: text where text may be, elements, then its end tag.
        for (;;) {
            // Without another "<" the element can't be closed.
            const std::size_t next = m_text.find('<', m_at);
            if (next == m_text.npos)
                return false;
            const std::string_view text = m_text.substr(m_at, next - m_at);
            if (!text.empty()) {
                // Outside the text elements a lone space is tolerated, and copied like any other
                // text.
                if ((!listed(tag, TextElements) && text != " ") || !is_clean_text(text)
                    || text.find('>') != text.npos)
                    return false;
                m_out += text;
            }
            m_at = next;
            // To be tried before element(), which would take the "<" and then find no name at the
            // "/".
            if (take("</")) {
                if (name() != tag || !take(">"))
                    return false;
                break;
            }
            // The child leaves m_at just after its own end, where the next turn starts.
            if (!element())
                return false;
        }
        // Only nesting counts towards the limit, not the number of siblings.
        --m_depth;
        if (!root)
            m_out += "</" + std::string(tag) + ">";
        return true;
    }
};

} // namespace

// An empty result is an ordinary outcome: picture_symbol then embeds the same text as an image.
std::optional<std::string> drawing_symbol(std::string_view name, std::string_view svgText)
{
    return Drawing(name, svgText).symbol(name);
}

} // namespace writer
