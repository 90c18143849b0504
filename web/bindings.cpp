// The exercise's rules for the browser page: a plain C interface that core-api.js wraps into
// JavaScript functions. The page's exercise file was checked when the page was built, so the
// page reads it with the browser's JSON.parse and hands over its key piece by piece; the rules
// then run over that key. No JSON is read here, which keeps the module small. Answers and
// keywords cross as UTF-16 code units with their length, so a lone surrogate or a NUL in an
// answer reaches the rules exactly as typed; results that are more than one text cross as JSON.
#include "jsonnumber.h"
#include "rules/answers.h"
#include "rules/feedback.h"
#include "rules/scoring.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The last result, which core_result() points to until the next call.
std::u16string g_result;

// The key handed over last; none until core_new_key().
std::optional<rules::Scoring> g_key;

// The texts of the next marking: one answer a box, one keyword an arrow, the decimal separator.
std::vector<std::u16string> g_marking;

std::u16string_view text_of(const char16_t *units, int length)
{
    return length > 0 ? std::u16string_view(units, std::size_t(length)) : std::u16string_view();
}

int result(std::u16string text)
{
    g_result = std::move(text);
    return int(g_result.size());
}

rules::BoxKey *box_key(int box)
{
    if (!g_key || box < 0 || std::size_t(box) >= g_key->boxes.size())
        return nullptr;
    return &g_key->boxes[std::size_t(box)];
}

rules::ArrowKey *arrow_key(int arrow)
{
    if (!g_key || arrow < 0 || std::size_t(arrow) >= g_key->arrows.size())
        return nullptr;
    return &g_key->arrows[std::size_t(arrow)];
}

// A direction's number, as the arrow lists them; 0 for none of them.
std::size_t direction_number(const rules::ArrowKey &arrow, int number)
{
    return number >= 0 && std::size_t(number) < arrow.directions.size() ? std::size_t(number) : 0;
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
        static constexpr char16_t HexDigits[] = u"0123456789abcdef";
        m_text += u'"';
        for (const char16_t unit : text) {
            if (unit == u'"' || unit == u'\\') {
                m_text += u'\\';
                m_text += unit;
            } else if (unit < 0x20) {
                m_text += u"\\u00";
                m_text += HexDigits[unit >> 4];
                m_text += HexDigits[unit & 0xF];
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

    // "name": as the start of an object member.
    Json &key(std::u16string_view name)
    {
        comma();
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

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char16_t *core_result()
{
    return g_result.data();
}

// Starts a new key: that many boxes, accepting nothing yet, and that many arrows, with no
// direction yet. The functions below fill it in.
EMSCRIPTEN_KEEPALIVE void core_new_key(int boxes, int arrows)
{
    g_key.emplace();
    g_key->boxes.resize(std::size_t(std::max(boxes, 0)));
    g_key->arrows.resize(std::size_t(std::max(arrows, 0)));
    g_marking.assign(g_key->boxes.size() + g_key->arrows.size() + 1, {});
}

// One of the box's accepted answers as the file writes it: it is normalised here, as the
// loader does, so the answer typed and the answer accepted compare alike.
EMSCRIPTEN_KEEPALIVE void core_add_answer(int box, int half, const char16_t *answer, int length)
{
    if (rules::BoxKey *key = box_key(box))
        (half ? key->half : key->full).push_back(rules::normalise(text_of(answer, length)));
}

// The arrow's next direction, in the order a click turns through them.
EMSCRIPTEN_KEEPALIVE void core_add_direction(int arrow, const char16_t *keyword, int length)
{
    if (rules::ArrowKey *key = arrow_key(arrow)) {
        rules::Direction direction;
        direction.keyword = text_of(keyword, length);
        key->directions.push_back(std::move(direction));
    }
}

// What a screen reader says of the arrow pointing its way number direction (from 0).
EMSCRIPTEN_KEEPALIVE void core_set_description(int arrow, int direction, const char16_t *text,
                                               int length)
{
    rules::ArrowKey *key = arrow_key(arrow);
    if (key && direction >= 0 && std::size_t(direction) < key->directions.size())
        key->directions[std::size_t(direction)].description.assign(text_of(text, length));
}

// The numbers, among the arrow's directions, of the one it starts at and of the one that scores.
EMSCRIPTEN_KEEPALIVE void core_set_arrow(int arrow, int initial, int scoring)
{
    if (rules::ArrowKey *key = arrow_key(arrow)) {
        key->initial = direction_number(*key, initial);
        key->scoring = direction_number(*key, scoring);
    }
}

EMSCRIPTEN_KEEPALIVE void core_set_scale(int scale, int outOf)
{
    if (g_key) {
        g_key->scheme.scale = scale;
        g_key->scheme.outOf = outOf;
    }
}

// The wording of the points' caption (caption 0) or of the mark's (caption 1).
EMSCRIPTEN_KEEPALIVE void core_set_caption(int caption, const char16_t *wording, int length)
{
    if (!g_key)
        return;
    rules::MarkingScheme &scheme = g_key->scheme;
    (caption == 0 ? scheme.pointsCaption : scheme.markCaption).assign(text_of(wording, length));
}

EMSCRIPTEN_KEEPALIVE int core_normalise(const char16_t *raw, int length)
{
    return result(rules::normalise(text_of(raw, length)));
}

EMSCRIPTEN_KEEPALIVE int core_classify(int box, const char16_t *normalised, int length)
{
    const rules::BoxKey *key = box_key(box);
    return int(key ? rules::classify(*key, text_of(normalised, length)) : rules::Credit::None);
}

EMSCRIPTEN_KEEPALIVE int core_flip(int arrow, const char16_t *keyword, int length)
{
    const rules::ArrowKey *key = arrow_key(arrow);
    return result(key ? std::u16string(rules::flip(*key, text_of(keyword, length)))
                      : std::u16string());
}

EMSCRIPTEN_KEEPALIVE int core_is_correct(int arrow, const char16_t *keyword, int length)
{
    const rules::ArrowKey *key = arrow_key(arrow);
    return key && rules::is_correct(*key, text_of(keyword, length));
}

// With n boxes and m arrows: slot 0 to n-1, an answer; n to n+m-1, an arrow's keyword; n+m,
// the decimal separator.
EMSCRIPTEN_KEEPALIVE void core_set_marking_text(int slot, const char16_t *text, int length)
{
    if (slot >= 0 && std::size_t(slot) < g_marking.size())
        g_marking[std::size_t(slot)].assign(text_of(text, length));
}

// The marking of the texts set, as JSON: points, mark, fullyCorrect, what each element earned
// (boxPoints, arrowPoints, and elementPoints for a fully correct one), pointsCaption, markCaption,
// and what the pupil learns of each answer: boxes (each box's credit, 0 none, 1 half, 2 full,
// what a screen reader says of it, and its correction, empty for a full-credit answer) and
// arrows (whether each points the right way, what is said of it, the right direction's number).
EMSCRIPTEN_KEEPALIVE int core_mark()
{
    if (!g_key)
        return result({});
    const rules::Scoring &scoring = *g_key;
    const std::vector<std::u16string_view> texts(g_marking.begin(), g_marking.end());
    const std::span<const std::u16string_view> all(texts);
    const rules::MarkingResult marked = rules::mark_exercise(
        scoring, all.first(scoring.boxes.size()),
        all.subspan(scoring.boxes.size(), scoring.arrows.size()), texts.back());

    Json json;
    json.raw(u"{");
    json.key(u"points").number(marked.points);
    json.key(u"mark").number(marked.mark);
    json.key(u"fullyCorrect").raw(u"[");
    for (int box : marked.fullyCorrect)
        json.comma().number(box);
    json.raw(u"]");
    // What each element earned and what a fully correct one earns, for the platform's report.
    for (const auto &[name, earned] : {std::pair{u"boxPoints", &marked.boxPoints},
                                       std::pair{u"arrowPoints", &marked.arrowPoints}}) {
        json.key(name).raw(u"[");
        for (const double points : *earned)
            json.comma().number(points);
        json.raw(u"]");
    }
    json.key(u"elementPoints").number(rules::ElementHalfPoints / 2.0);
    json.key(u"pointsCaption").text(marked.pointsCaption);
    json.key(u"markCaption").text(marked.markCaption);
    json.key(u"boxes").raw(u"[");
    for (std::size_t box = 0; box < scoring.boxes.size(); ++box) {
        const rules::Credit credit = marked.credits[box];
        json.comma().raw(u"{");
        json.key(u"credit").number(double(credit));
        json.key(u"said").text(rules::spoken_credit(credit));
        json.key(u"correction")
            .text(credit == rules::Credit::Full ? std::u16string_view()
                                                : rules::correction(scoring.boxes[box]));
        json.raw(u"}");
    }
    json.raw(u"]");
    json.key(u"arrows").raw(u"[");
    for (std::size_t arrow = 0; arrow < scoring.arrows.size(); ++arrow) {
        const rules::ArrowKey &key = scoring.arrows[arrow];
        const std::u16string_view keyword = texts[scoring.boxes.size() + arrow];
        const auto shown = std::find_if(
            key.directions.begin(), key.directions.end(),
            [&](const rules::Direction &direction) { return direction.keyword == keyword; });
        const bool right = marked.arrowsRight[arrow];
        json.comma().raw(u"{");
        json.key(u"right").raw(right ? u"true" : u"false");
        json.key(u"said").text(rules::marked_direction(
            shown == key.directions.end() ? std::u16string_view() : shown->description, right));
        json.key(u"rightDirection").number(double(key.scoring));
        json.raw(u"}");
    }
    json.raw(u"]");
    json.raw(u"}");
    return result(json.take());
}

} // extern "C"
