// The exercise's rules for the browser page: a plain C interface that core-api.js wraps into
// JavaScript functions. The page hands over its exercise file, which the loader checks; the
// rules then run over that exercise's key. Answers and keywords cross as UTF-16 code units with
// their length, so a lone surrogate or a NUL in an answer reaches the rules exactly as typed;
// the file crosses as its UTF-8 bytes, and results that are more than one text cross as JSON.
#include "exerciseloader.h"
#include "jsonnumber.h"
#include "scoring.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The last result, which core_result() (or core_result_utf8()) points to until the next call.
std::u16string g_result;
std::string g_result_utf8;

// The exercise loaded last; none until a file loads whole.
std::optional<exercise::Exercise> g_exercise;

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

const rules::BoxKey *box_key(int box)
{
    if (!g_exercise || box < 0 || std::size_t(box) >= g_exercise->scoring.boxes.size())
        return nullptr;
    return &g_exercise->scoring.boxes[std::size_t(box)];
}

const rules::ArrowKey *arrow_key(int arrow)
{
    if (!g_exercise || arrow < 0 || std::size_t(arrow) >= g_exercise->scoring.arrows.size())
        return nullptr;
    return &g_exercise->scoring.arrows[std::size_t(arrow)];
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

EMSCRIPTEN_KEEPALIVE const char *core_result_utf8()
{
    return g_result_utf8.data();
}

// Loads an exercise from its file's UTF-8 text. Gives the number of faults: with none, the
// exercise is loaded; otherwise none is, and core_result_utf8() holds the faults, a line each.
EMSCRIPTEN_KEEPALIVE int core_load(const char *json, int length)
{
    exercise::Loaded loaded =
        exercise::load_exercise(length > 0 ? std::string_view(json, std::size_t(length)) : "");
    g_exercise = std::move(loaded.exercise);
    g_marking.clear();
    g_result_utf8.clear();
    for (const exercise::LoadError &error : loaded.errors)
        g_result_utf8 += error.text() + '\n';
    if (g_exercise)
        g_marking.resize(g_exercise->scoring.boxes.size() + g_exercise->scoring.arrows.size() + 1);
    return int(loaded.errors.size());
}

EMSCRIPTEN_KEEPALIVE int core_result_utf8_length()
{
    return int(g_result_utf8.size());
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

// The marking of the texts set, as JSON: points, mark, fullyCorrect, pointsCaption, markCaption.
EMSCRIPTEN_KEEPALIVE int core_mark()
{
    if (!g_exercise)
        return result({});
    const rules::Scoring &scoring = g_exercise->scoring;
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
    json.key(u"pointsCaption").text(marked.pointsCaption);
    json.key(u"markCaption").text(marked.markCaption);
    json.raw(u"}");
    return result(json.take());
}

} // extern "C"
