// Fuzz target over the exercise's rules: normalise, classify and mark_exercise.
//
// Input layout (stable under mutation, readable in the seed corpus):
//   - thirteen fields, nine box texts then the keywords of Image2 to Image5, each ended by a
//     backslash followed by any other byte; a doubled backslash stands for one backslash;
//   - the last four bytes (little endian) are option bits, read from the end of the input
//     (decode_options below, the one place that reads them):
//       bits 0-1   locale: French, English, C, Arabic (another decimal separator)
//       bits 2-14  field i is read as raw UTF-16 (lone surrogates, NUL...) instead of UTF-8
//       bits 15-19 which field becomes a very long line (13 to 31: none)
//       bits 20-23 how long: 2^n copies of the field for n up to 14, and for n = 15 about a
//                  million characters (rare, since such an input costs a thousand short ones)
//       bit  24    pad the field with that many spaces on both sides instead of repeating it
#include "answerkey.h"
#include "flowarrows.h"
#include "marking.h"
#include "numbertext.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int FieldCount = rules::BoxCount + rules::FlowArrowCount;
constexpr qsizetype LongLineLimit = qsizetype(1) << 20;

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", qPrintable(detail.left(200)));
    std::abort();
}

void check(bool holds, const char *what, const QString &detail = {})
{
    if (!holds)
        fail(what, detail);
}

struct Options {
    std::uint32_t locale = 0;    // bits 0-1
    std::uint32_t utf16Mask = 0; // bits 2-14, bit i for field i
    std::size_t longField = 31;  // bits 15-19
    int exponent = 0;            // bits 20-23
    bool pad = false;            // bit 24
};

Options decode_options(std::uint32_t bits)
{
    Options options;
    options.locale = bits & 0x3U;
    options.utf16Mask = (bits >> 2) & 0x1FFFU;
    options.longField = (bits >> 15) & 0x1FU;
    options.exponent = int((bits >> 20) & 0xFU);
    options.pad = ((bits >> 24) & 0x1U) != 0;
    return options;
}

qsizetype g_longestField = 0;

class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    // The last four bytes, little endian (an input shorter than that gives its bytes alone).
    std::uint32_t takeOptionsFromEnd()
    {
        const std::size_t count = std::min<std::size_t>(4, m_size);
        m_size -= count;
        std::uint32_t options = 0;
        for (std::size_t i = 0; i < count; ++i)
            options |= std::uint32_t(m_data[m_size + i]) << (8 * i);
        return options;
    }

    std::string takeField()
    {
        std::string field;
        while (m_pos < m_size) {
            const char c = static_cast<char>(m_data[m_pos++]);
            if (c == '\\' && m_pos < m_size) {
                const char next = static_cast<char>(m_data[m_pos++]);
                if (next != '\\')
                    break;
            }
            field.push_back(c);
        }
        return field;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

QString decode(const std::string &bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
    // Raw little-endian code units, copied as they are: nothing repairs a lone surrogate.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[std::size_t(2 * i)]);
        const auto high = static_cast<unsigned char>(bytes[std::size_t(2 * i + 1)]);
        text[i] = QChar(char16_t(low | (high << 8)));
    }
    return text;
}

QString lengthen(const QString &text, int exponent, bool pad)
{
    const qsizetype copies = exponent == 15 ? LongLineLimit : qsizetype(1) << exponent;
    if (pad) {
        const QString spaces(std::min(copies, LongLineLimit), u' ');
        return spaces + text + spaces;
    }
    if (text.isEmpty())
        return text;
    return text.repeated(std::min(copies, LongLineLimit / text.size() + 1)).left(LongLineLimit);
}

QLocale localeFor(std::uint32_t choice)
{
    switch (choice) {
    case 0:
        return QLocale(QLocale::French, QLocale::France);
    case 1:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2:
        return QLocale::c();
    default:
        return QLocale(QLocale::Arabic, QLocale::Egypt);
    }
}

bool sameUnits(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Compares unit by unit, without the lists' own lookup.
bool isEntryOf(const QStringList &list, const QString &answer)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const QString &entry) { return sameUnits(entry, answer); });
}

// The number texts worked out from whole numbers of half points and hundredths only.
QString expectedPointsText(int halfPoints, const QString &separator)
{
    QString text = QString::number(halfPoints / 2);
    if (halfPoints % 2 != 0)
        text += separator + QStringLiteral("5");
    return text;
}

QString expectedMarkText(int hundredths, const QString &separator)
{
    QString text = QString::number(hundredths / 100);
    if (hundredths % 100 == 0)
        return text;
    QString digits = QString::number(hundredths % 100).rightJustified(2, u'0');
    if (digits.endsWith(u'0'))
        digits.chop(1);
    return text + separator + digits;
}

void checkFlowArrows(const std::array<QString, rules::FlowArrowCount> &keywords)
{
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const rules::FlowArrow arrow = rules::AllFlowArrows[i];
        const rules::FlowArrowRule &rule = rules::flow_arrow_rule(arrow);
        const QString once = rules::flip(arrow, keywords[i]);
        check(once == rule.keywordA || once == rule.keywordB, "flip gives a keyword of the pair",
              keywords[i]);
        check(rules::flip(arrow, rules::flip(arrow, once)) == once, "two flips come back", once);
        check(rules::is_correct(arrow, keywords[i]) == (keywords[i] == rule.scoring),
              "is_correct is the exact comparison with the scoring keyword", keywords[i]);
    }
}

} // namespace

qsizetype fuzz_longest_field()
{
    return g_longestField;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(data, size);
    const Options options = decode_options(input.takeOptionsFromEnd());
    const QLocale locale = localeFor(options.locale);

    std::array<QString, FieldCount> fields;
    for (int i = 0; i < FieldCount; ++i)
        fields[std::size_t(i)] = decode(input.takeField(), ((options.utf16Mask >> i) & 1U) != 0);
    if (options.longField < fields.size()) {
        QString &field = fields[options.longField];
        field = lengthen(field, options.exponent, options.pad);
        g_longestField = std::max(g_longestField, field.size());
    }

    std::array<QString, rules::BoxCount> answers;
    std::copy_n(fields.begin(), rules::BoxCount, answers.begin());
    std::array<QString, rules::FlowArrowCount> keywords;
    std::copy_n(fields.begin() + rules::BoxCount, rules::FlowArrowCount, keywords.begin());

    checkFlowArrows(keywords);

    // The points worked out again box by box, from normalise and classify alone.
    int halfPoints = 0;
    for (std::size_t i = 0; i < keywords.size(); ++i)
        halfPoints += rules::is_correct(rules::AllFlowArrows[i], keywords[i]) ? 2 : 0;
    QList<int> fullBoxes;
    for (int box = 0; box < rules::BoxCount; ++box) {
        const QString &raw = answers[std::size_t(box)];
        const QString normalised = rules::normalise(raw);
        check(rules::normalise(normalised) == normalised, "normalise is idempotent", raw);
        // Long texts are upper-cased piece by piece; up to a few pieces, Qt's upper-casing of
        // the whole text (quadratic on letters that grow, so not on longer ones) must agree.
        if (raw.size() <= 16384)
            check(normalised == rules::strip_spaces(raw).toString().toUpper(),
                  "normalise upper-cases as Qt does on the whole text", raw);
        check(!normalised.startsWith(u' ') && !normalised.endsWith(u' '),
              "normalise leaves no end space", raw);
        const rules::AcceptedAnswers &accepted = rules::accepted_answers(box);
        switch (rules::classify(box, normalised)) {
        case rules::Credit::Full:
            check(isEntryOf(accepted.full, normalised), "a full answer is a full-credit entry",
                  raw);
            halfPoints += 2;
            fullBoxes.append(box);
            break;
        case rules::Credit::Half:
            check(isEntryOf(accepted.half, normalised), "a half answer is a half-credit entry",
                  raw);
            halfPoints += 1;
            break;
        case rules::Credit::None:
            check(!isEntryOf(accepted.full, normalised) && !isEntryOf(accepted.half, normalised),
                  "an answer that is an entry is not classified none", raw);
            break;
        }
    }

    const rules::MarkingResult result = rules::mark_exercise(answers, keywords, locale);

    check(result.points >= 0 && result.points <= 13, "points between 0 and 13",
          QString::number(result.points));
    check(std::floor(result.points * 2) == result.points * 2, "points are a multiple of 0.5",
          QString::number(result.points, 'g', 17));
    check(result.points * 2 == halfPoints, "points agree with classify box by box",
          QString::number(result.points));
    check(result.fullyCorrect == fullBoxes, "the green boxes are the full-credit ones");

    const int hundredths = halfPoints * 1000 / 28; // floor(points * 10 / 14 * 100), exactly
    check(result.mark == hundredths / 100.0, "mark is the floor formula",
          QString::number(result.mark, 'g', 17));
    check(result.mark == rules::mark_out_of_ten(result.points), "mark_out_of_ten agrees");

    const QString separator = locale.decimalPoint();
    check(result.pointsCaption
              == rules::number_text(result.points, locale) + QStringLiteral(" points sur 14"),
          "points caption is the number text and its literal", result.pointsCaption);
    check(result.pointsCaption
              == expectedPointsText(halfPoints, separator) + QStringLiteral(" points sur 14"),
          "points caption is written in plain decimals", result.pointsCaption);
    check(result.markCaption == rules::number_text(result.mark, locale) + QStringLiteral(" / 10"),
          "mark caption is the number text and its literal", result.markCaption);
    check(result.markCaption == expectedMarkText(hundredths, separator) + QStringLiteral(" / 10"),
          "mark caption is written in plain decimals", result.markCaption);

    // Pressing the button again on the same frozen texts gives the same results.
    const rules::MarkingResult again = rules::mark_exercise(answers, keywords, locale);
    check(again.points == result.points && again.pointsCaption == result.pointsCaption
              && again.markCaption == result.markCaption
              && again.fullyCorrect == result.fullyCorrect,
          "marking twice gives the same result");
    return 0;
}
