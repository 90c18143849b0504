#include "writer/pagemarkup.h"

#include "model/feedbackplaces.h"
#include "model/textcodec.h"
#include "rules/feedback.h"
#include "writer/html.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace writer {

namespace {

using exercise::Element;
using exercise::Exercise;
using exercise::Kind;

std::string text(std::u16string_view utf16)
{
    return html_escaped(exercise::utf8(utf16));
}

// The shortest text that reads back as the same number, as a script would write it.
std::string number(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return nlohmann::json(value).dump();
}

std::string colour(exercise::Rgb rgb)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", unsigned(rgb & 0xFFFFFF));
    return hex;
}

// A CSS string: quoted, with nothing in it that ends it, or the style element, early.
std::string css_string(std::u16string_view utf16)
{
    std::string out = "\"";
    for (const char c : exercise::utf8(utf16)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '<' || byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%x ", unsigned(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string media_type(std::string_view fileName)
{
    const std::string_view extension = fileName.substr(fileName.rfind('.') + 1);
    if (extension == "png")
        return "image/png";
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "webp")
        return "image/webp";
    return "image/svg+xml";
}

// The picture inside an <svg> of its size: a use of its symbol or, for a picture the file
// carries, an image of the file's bytes (an SVG shown as an image runs no script). The page's
// script gives that image its bytes from the exercise's data block, which holds them already.
std::string picture_content(const Exercise &exercise, std::u16string_view picture,
                            const exercise::Rect &rect)
{
    const std::string name = exercise::utf8(picture);
    if (!exercise.pictureFiles.contains(picture)) {
        std::string_view symbol = name;
        if (symbol.ends_with(".svg"))
            symbol.remove_suffix(4);
        return "<use href=\"#picture-" + html_escaped(symbol) + "\"/>";
    }
    return "<image width=\"" + std::to_string(rect.width) + "\" height=\""
           + std::to_string(rect.height) + R"(" preserveAspectRatio="xMinYMin meet" data-picture=")"
           + html_escaped(name) + "\" data-type=\"" + media_type(name) + "\"/>";
}

std::string view_box(const exercise::Rect &rect)
{
    return "viewBox=\"0 0 " + std::to_string(rect.width) + " " + std::to_string(rect.height) + "\"";
}

// As the desktop draws them: a level or upright line covers exactly its end pixels, the line
// width wide; a slanted one is smoothed and reaches half a pixel past its end pixels' centres.
std::string line_path(const Element &element, int pen)
{
    const auto [x1, y1] = element.from;
    const auto [x2, y2] = element.to;
    if (x1 == x2 || y1 == y2) {
        const int width = y1 == y2 ? std::abs(x2 - x1) + 1 : pen;
        const int height = x1 == x2 ? std::abs(y2 - y1) + 1 : pen;
        return "<path d=\"M" + std::to_string(std::min(x1, x2)) + " "
               + std::to_string(std::min(y1, y2)) + "h" + std::to_string(width) + "v"
               + std::to_string(height) + "h" + std::to_string(-width) + "z\"/>";
    }
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double dx = (x2 - x1) / length * 0.5;
    const double dy = (y2 - y1) / length * 0.5;
    return "<path d=\"M" + number(x1 + 0.5 - dx) + " " + number(y1 + 0.5 - dy) + "L"
           + number(x2 + 0.5 + dx) + " " + number(y2 + 0.5 + dy)
           + R"(" stroke="#000" stroke-width=")" + std::to_string(pen) + "\"/>";
}

// Each of its directions' pictures, all but the one it shows hidden, and the description of
// where it points now.
std::string arrow(const Exercise &exercise, const Element &element, std::size_t arrowNumber)
{
    const rules::ArrowKey &key = exercise.scoring.arrows[arrowNumber];
    const std::string description = "direction-" + std::to_string(arrowNumber);
    // A neutral name: naming the vessel would give an answer away.
    std::string markup = R"(<button type="button" class="arrow" aria-label=")"
                         + text(element.spokenName) + "\" aria-describedby=\"" + description
                         + "\">";
    for (std::size_t direction = 0; direction < key.directions.size(); ++direction)
        markup += "<svg " + view_box(element.rect) + R"( aria-hidden="true" focusable="false")"
                  + (direction == key.initial ? "" : " hidden") + ">"
                  + picture_content(exercise, key.directions[direction].picture, element.rect)
                  + "</svg>";
    return markup + "<span id=\"" + description + "\" hidden>"
           + text(key.directions[key.initial].description) + "</span></button>";
}

// An answer box's or an arrow's number, from its element's.
std::size_t number_of(const std::vector<std::size_t> &elements, std::size_t element)
{
    return std::size_t(std::find(elements.begin(), elements.end(), element) - elements.begin());
}

bool has_caption_font(const Element &element)
{
    return (element.kind == Kind::Label || element.kind == Kind::Button) && element.fontSize;
}

// The element's start tag (without its id, added after) and the rest of it.
std::string element_markup(const Exercise &exercise, std::size_t index)
{
    const Element &element = exercise.elements[index];
    const std::string caption = has_caption_font(element) ? " caption" : "";
    switch (element.kind) {
    case Kind::Picture: {
        const std::string spoken =
            element.spokenName.empty()
                ? std::string("aria-hidden=\"true\"")
                : R"(role="img" aria-label=")" + text(element.spokenName) + "\"";
        return "<svg class=\"picture\" " + view_box(element.rect) + " " + spoken + ">"
               + picture_content(exercise, element.picture, element.rect) + "</svg>";
    }
    case Kind::Arrow:
        return arrow(exercise, element, number_of(exercise.arrowElements, index));
    case Kind::Line:
        return R"(<svg class="line" aria-hidden="true" width=")" + std::to_string(exercise.width)
               + "\" height=\"" + std::to_string(exercise.height) + "\">"
               + line_path(element, exercise.lineWidth) + "</svg>";
    case Kind::Label: {
        std::string classes = "label";
        if (element.wordWrap)
            classes += " wrap";
        if (element.centred)
            classes += " centred";
        // The captions the marking writes are read out when they change.
        const bool spoken = element.role == exercise::Role::PointsCaption
                            || element.role == exercise::Role::MarkCaption;
        return "<div class=\"" + classes + caption + "\""
               + (spoken ? R"( role="status" aria-atomic="true")" : "") + ">"
               + text(exercise.shown_text(element)) + "</div>";
    }
    case Kind::AnswerBox: {
        // Its result, said with it once marked.
        const std::string result =
            "result-" + std::to_string(number_of(exercise.boxElements, index));
        // Turned off: they would change answers or hint at them.
        return "<textarea aria-label=\"" + text(element.spokenName) + "\" aria-describedby=\""
               + result
               + "\" autocomplete=\"off\" autocorrect=\"off\" autocapitalize=\"off\" "
                 "spellcheck=\"false\"></textarea><span id=\""
               + result + "\" hidden></span>";
    }
    case Kind::Button: {
        // The buttons of what follows the marking show once it is marked.
        const bool afterMarking = element.role == exercise::Role::CorrectionButton
                                  || element.role == exercise::Role::TryAgainButton;
        return R"(<button type="button" class="command)" + caption + "\""
               + (element.role == exercise::Role::CorrectionButton ? R"( aria-pressed="false")"
                                                                   : "")
               + (afterMarking ? " hidden" : "") + ">" + text(element.text) + "</button>";
    }
    }
    return {};
}

// The element with its id after its tag's name: <div id="e3" class=…>.
std::string with_id(std::string markup, std::size_t index)
{
    const std::size_t nameEnd = markup.find_first_of(" >");
    markup.insert(nameEnd, " id=\"e" + std::to_string(index) + "\"");
    return markup;
}

std::string element_rule(const Element &element, std::size_t index)
{
    std::string rule = "#e" + std::to_string(index) + "{";
    if (element.kind == Kind::Line) {
        rule += "left:0;top:0;";
    } else {
        rule += "left:" + std::to_string(element.rect.left)
                + "px;top:" + std::to_string(element.rect.top) + "px;";
        if (!element.sizes_itself())
            rule += "width:" + std::to_string(element.rect.width)
                    + "px;height:" + std::to_string(element.rect.height) + "px;";
    }
    rule += "z-index:" + std::to_string(index) + ";";
    if (element.kind == Kind::Label || element.kind == Kind::Button) {
        if (element.fontSize)
            rule += "font-size:" + number(*element.fontSize) + "pt;";
        rule += "color:" + colour(element.colour) + ";";
        if (element.background)
            rule += "background-color:" + colour(*element.background) + ";";
    }
    rule.back() = '}';
    return rule;
}

std::string place_rule(const std::string &id, const exercise::Rect &place, std::size_t layer)
{
    return "#" + id + "{left:" + std::to_string(place.left) + "px;top:" + std::to_string(place.top)
           + "px;width:" + std::to_string(place.width) + "px;height:" + std::to_string(place.height)
           + "px;z-index:" + std::to_string(layer) + "}";
}

// A note is as high as its text, at most its place's height, and grows from the side of its box.
std::string note_rule(const std::string &id, const exercise::Rect &place, const exercise::Rect &box,
                      const Exercise &exercise, std::size_t layer)
{
    const bool above = place.top + place.height <= box.top;
    return "#" + id + "{left:" + std::to_string(place.left) + "px;"
           + (above ? "bottom:" + std::to_string(exercise.height - place.top - place.height)
                    : "top:" + std::to_string(place.top))
           + "px;width:" + std::to_string(place.width) + "px;max-height:"
           + std::to_string(place.height) + "px;z-index:" + std::to_string(layer) + "}";
}

// What follows the marking, over every element, all hidden until then: the marks, the notes
// (each box's correction and tip, read with the box, which names them) and each arrow's right
// direction. The exercise's script shows them.
void add_feedback(const Exercise &exercise, PageMarkup &markup)
{
    const exercise::FeedbackPlaces places = exercise::feedback_places(exercise);
    const std::size_t layer = exercise.elements.size();
    const auto add = [&](const std::string &id, const exercise::Rect &place, std::size_t above,
                         const std::string &element) {
        markup.layout += place_rule(id, place, layer + above);
        markup.stage += element;
    };
    const exercise::AfterMarking &after = exercise.afterMarking;
    // A mark's three shapes, which need no colour to be read: a tick, a half disc, a cross, white
    // on dark or dark on white.
    if (after.marks)
        markup.stage +=
            R"(<svg class="pictures" aria-hidden="true"><symbol id="mark-full" viewBox="0 0 20 20">)"
            R"(<circle cx="10" cy="10" r="10" fill="#1b5e20"/><path d="M5 10.5l3.2 3.2L15 6.5" )"
            R"(fill="none" stroke="#fff" stroke-width="2.6"/></symbol><symbol id="mark-half" )"
            R"(viewBox="0 0 20 20"><circle cx="10" cy="10" r="8.7" fill="#fff" stroke="#0d3c8c" )"
            R"(stroke-width="2.6"/><path d="M10 1v18a9 9 0 0 1 0-18z" fill="#0d3c8c"/></symbol>)"
            R"(<symbol id="mark-none" viewBox="0 0 20 20"><circle cx="10" cy="10" r="10" )"
            R"(fill="#a3161a"/><path d="M6.3 6.3l7.4 7.4M13.7 6.3l-7.4 7.4" stroke="#fff" )"
            R"(stroke-width="2.6"/></symbol></svg>)";
    for (std::size_t box = 0; box < exercise.boxElements.size(); ++box) {
        const std::string number = std::to_string(box);
        const std::u16string &tip = box < exercise.tips.size() ? exercise.tips[box] : u"";
        if (after.correction || !tip.empty()) {
            std::string note =
                "<div id=\"note-" + number + R"(" class="note" aria-hidden="true" hidden>)";
            if (after.correction)
                note +=
                    "<p id=\"correction-" + number + R"(" class="correction" hidden>)"
                    + text(rules::spoken_correction(rules::correction(exercise.scoring.boxes[box])))
                    + "</p>";
            if (!tip.empty())
                note += "<p id=\"tip-" + number + R"(" class="tip" hidden>)" + text(tip) + "</p>";
            markup.layout +=
                note_rule("note-" + number, places.notes[box],
                          exercise.elements[exercise.boxElements[box]].rect, exercise, layer);
            markup.stage += note + "</div>";
        }
        if (after.marks)
            add("mark-box-" + number, places.boxMarks[box], 2,
                "<svg id=\"mark-box-" + number
                    + R"(" class="mark" aria-hidden="true" hidden><use/></svg>)");
    }
    for (std::size_t arrow = 0; arrow < exercise.arrowElements.size(); ++arrow) {
        const std::string number = std::to_string(arrow);
        const Element &element = exercise.elements[exercise.arrowElements[arrow]];
        const rules::ArrowKey &key = exercise.scoring.arrows[arrow];
        const rules::Direction &right = key.directions[key.scoring];
        if (after.correction) {
            std::string shown = "<div id=\"arrow-correction-" + number;
            shown += R"(" class="arrow-correction" aria-hidden="true" hidden><svg )";
            shown += view_box(element.rect);
            shown += R"( focusable="false">)";
            shown += picture_content(exercise, right.picture, element.rect);
            shown += "</svg><span id=\"arrow-said-" + number + "\">";
            shown += text(rules::spoken_correction(right.description));
            shown += "</span></div>";
            add("arrow-correction-" + number, places.arrowCorrections[arrow], 1, shown);
        }
        if (after.marks)
            add("mark-arrow-" + number, places.arrowMarks[arrow], 2,
                "<svg id=\"mark-arrow-" + number
                    + R"(" class="mark" aria-hidden="true" hidden><use/></svg>)");
    }
}

} // namespace

PageMarkup page_markup(const Exercise &exercise)
{
    PageMarkup markup;
    markup.layout =
        ":root{--font-family:" + css_string(exercise.fontFamily) + ";--font-size:"
        + number(exercise.fontSize) + "pt;--line-height:" + std::to_string(exercise.lineHeight)
        + "px;--background:" + colour(exercise.background) + "}.stage{width:"
        + std::to_string(exercise.width) + "px;height:" + std::to_string(exercise.height) + "px}";

    const auto &order = exercise.tabOrder;
    for (std::size_t index = 0; index < exercise.elements.size(); ++index) {
        markup.layout += element_rule(exercise.elements[index], index);
        if (std::find(order.begin(), order.end(), index) == order.end())
            markup.stage += with_id(element_markup(exercise, index), index);
    }
    for (const std::size_t index : order)
        markup.stage += with_id(element_markup(exercise, index), index);
    add_feedback(exercise, markup);

    markup.instructionsTitle = text(exercise.instructionsTitle);
    for (const std::u16string &line : exercise.instructions) {
        if (!markup.instructionsText.empty())
            markup.instructionsText += '\n';
        markup.instructionsText += text(line);
    }
    return markup;
}

} // namespace writer
