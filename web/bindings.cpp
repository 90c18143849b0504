// The exercise's rules and design for the browser page: a plain C interface that core-api.js
// wraps into JavaScript functions. Texts cross as UTF-16 code units with their length, so a lone
// surrogate or a NUL in an answer reaches the rules exactly as typed; results that are more than
// one text cross as JSON.
#include "design.h"
#include "jsonnumber.h"
#include "marking.h"

#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The last result, which core_result() points to until the next call.
std::u16string g_result;

// The texts of the next marking: nine answers, four keywords, the decimal separator.
constexpr std::size_t SeparatorSlot = rules::BoxCount + rules::FlowArrowCount;
std::array<std::u16string, SeparatorSlot + 1> g_marking;

std::u16string_view text_of(const char16_t *units, int length)
{
    return length > 0 ? std::u16string_view(units, std::size_t(length)) : std::u16string_view();
}

int result(std::u16string text)
{
    g_result = std::move(text);
    return int(g_result.size());
}

bool is_arrow(int arrow)
{
    return arrow >= 0 && arrow < rules::FlowArrowCount;
}

class Json
{
public:
    Json &raw(std::u16string_view text)
    {
        m_text += text;
        return *this;
    }

    Json &text(std::u16string_view text)
    {
        static constexpr char16_t hex[] = u"0123456789abcdef";
        m_text += u'"';
        for (const char16_t unit : text) {
            if (unit == u'"' || unit == u'\\') {
                m_text += u'\\';
                m_text += unit;
            } else if (unit < 0x20) {
                m_text += u"\\u00";
                m_text += hex[unit >> 4];
                m_text += hex[unit & 0xF];
            } else {
                m_text += unit;
            }
        }
        m_text += u'"';
        return *this;
    }

    // A number the page would receive changed stops the module, loudly, in the page's console
    // and in the tests.
    Json &number(double value)
    {
        if (const std::optional<std::u16string> text = web::exact_json_number(value))
            m_text += *text;
        else
            emscripten_throw_string("core: a number with more than two decimals for the page");
        return *this;
    }

    Json &boolean(bool value) { return raw(value ? u"true" : u"false"); }

    // "name": as the start of an object member.
    Json &key(std::u16string_view name)
    {
        if (!m_text.empty() && m_text.back() != u'{' && m_text.back() != u'[')
            m_text += u',';
        text(name);
        m_text += u':';
        return *this;
    }

    Json &comma()
    {
        if (!m_text.empty() && m_text.back() != u'{' && m_text.back() != u'[')
            m_text += u',';
        return *this;
    }

    std::u16string take() { return std::move(m_text); }

private:
    std::u16string m_text;
};

std::u16string_view kind_name(design::Kind kind)
{
    switch (kind) {
    case design::Kind::Picture:
        return u"picture";
    case design::Kind::Arrow:
        return u"arrow";
    case design::Kind::Line:
        return u"line";
    case design::Kind::Label:
        return u"label";
    case design::Kind::AutoSizeLabel:
        return u"autoSizeLabel";
    case design::Kind::AnswerBox:
        return u"answerBox";
    case design::Kind::Button:
        return u"button";
    }
    return u"";
}

void write_element(Json &json, const design::Element &element)
{
    const bool arrow = element.kind == design::Kind::Arrow;
    json.comma().raw(u"{");
    json.key(u"name").text(element.name);
    json.key(u"kind").text(kind_name(element.kind));
    json.key(u"left").number(element.rect.left);
    json.key(u"top").number(element.rect.top);
    json.key(u"width").number(element.rect.width);
    json.key(u"height").number(element.rect.height);
    json.key(u"x1").number(element.line.x1);
    json.key(u"y1").number(element.line.y1);
    json.key(u"x2").number(element.line.x2);
    json.key(u"y2").number(element.line.y2);
    json.key(u"text").text(element.kind == design::Kind::Picture ? u"" : element.text);
    json.key(u"spokenName").text(design::spoken_name(element));
    json.key(u"pointSize").number(element.pointSize);
    json.key(u"textColour").number(element.textColour);
    json.key(u"backColour").number(element.backColour);
    json.key(u"centred").boolean(element.centred);
    json.key(u"wordWrap").boolean(element.wordWrap);
    json.key(u"number").number(element.number);
    json.key(u"picture").text(design::first_picture(element));
    json.key(u"keyword")
        .text(arrow ? rules::flow_arrow_rule(design::flow_arrow(element)).initial : u"");
    json.raw(u"}");
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char16_t *core_result()
{
    return g_result.data();
}

EMSCRIPTEN_KEEPALIVE int core_normalise(const char16_t *raw, int length)
{
    return result(rules::normalise(text_of(raw, length)));
}

EMSCRIPTEN_KEEPALIVE int core_classify(int box, const char16_t *normalised, int length)
{
    return int(rules::classify(box, text_of(normalised, length)));
}

EMSCRIPTEN_KEEPALIVE int core_flip(int arrow, const char16_t *keyword, int length)
{
    if (!is_arrow(arrow))
        return result({});
    return result(std::u16string(
        rules::flip(rules::AllFlowArrows[std::size_t(arrow)], text_of(keyword, length))));
}

EMSCRIPTEN_KEEPALIVE int core_is_correct(int arrow, const char16_t *keyword, int length)
{
    return is_arrow(arrow)
           && rules::is_correct(rules::AllFlowArrows[std::size_t(arrow)], text_of(keyword, length));
}

// Slot 0 to 8: an answer; 9 to 12: the keyword of Image2 to Image5; 13: the decimal separator.
EMSCRIPTEN_KEEPALIVE void core_set_marking_text(int slot, const char16_t *text, int length)
{
    if (slot >= 0 && std::size_t(slot) < g_marking.size())
        g_marking[std::size_t(slot)].assign(text_of(text, length));
}

// The marking of the texts set, as JSON: points, mark, fullyCorrect, pointsCaption, markCaption.
EMSCRIPTEN_KEEPALIVE int core_mark()
{
    std::array<std::u16string_view, rules::BoxCount> answers;
    for (std::size_t box = 0; box < answers.size(); ++box)
        answers[box] = g_marking[box];
    std::array<std::u16string_view, rules::FlowArrowCount> keywords;
    for (std::size_t arrow = 0; arrow < keywords.size(); ++arrow)
        keywords[arrow] = g_marking[rules::BoxCount + arrow];
    const rules::MarkingResult marked =
        rules::mark_exercise(answers, keywords, g_marking[SeparatorSlot]);

    Json json;
    json.raw(u"{");
    json.key(u"points").number(marked.points);
    json.key(u"mark").number(marked.mark);
    json.key(u"fullyCorrect").raw(u"[");
    for (int box : marked.fullyCorrect)
        json.comma().number(box);
    json.raw(u"]");
    json.key(u"pointsCaption").text(marked.pointsCaption);
    json.key(u"markCaption").text(marked.markCaption);
    json.raw(u"}");
    return result(json.take());
}

// The window's design, as JSON.
EMSCRIPTEN_KEEPALIVE int core_design()
{
    Json json;
    json.raw(u"{");
    json.key(u"width").number(design::Width);
    json.key(u"height").number(design::Height);
    json.key(u"title").text(design::WindowTitle);
    json.key(u"instructionsTitle").text(design::InstructionsTitle);
    json.key(u"instructions").raw(u"[");
    json.comma().text(design::Instruction1).comma().text(design::Instruction2);
    json.raw(u"]");
    json.key(u"fontFamily").text(design::FontFamily);
    json.key(u"defaultPointSize").number(design::DefaultPointSize);
    json.key(u"defaultLineHeight").number(design::DefaultLineHeight);
    json.key(u"leaderLineWidth").number(design::LeaderLineWidth);
    json.key(u"background").number(design::Background);
    json.key(u"highlightColour").number(rules::HighlightColour);
    json.key(u"pointsScale").number(rules::PointsScale);
    json.key(u"elements").raw(u"[");
    for (const design::Element &element : design::elements())
        write_element(json, element);
    json.raw(u"]");
    json.key(u"tabStops").raw(u"[");
    for (const std::u16string_view name : design::tab_stops())
        json.comma().text(name);
    json.raw(u"]");
    json.key(u"directions").raw(u"[");
    for (const design::Direction &direction : design::directions()) {
        json.comma().raw(u"{");
        json.key(u"keyword").text(direction.keyword);
        json.key(u"picture").text(direction.picture);
        json.key(u"description").text(direction.description);
        json.raw(u"}");
    }
    json.raw(u"]");
    json.raw(u"}");
    return result(json.take());
}

} // extern "C"
