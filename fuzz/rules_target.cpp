// Fuzz target over the exercise's rules, with the heart's key from its exercise file:
// normalise, classify, flip and mark_exercise.
//
// Input layout: fuzzinput.h (the one place that reads it). Qt serves only as a second opinion:
// the rules must upper-case as Qt's QString::toUpper does.
#include "fuzzinput.h"
#include "model/exerciseloader.h"
#include "rules/numbertext.h"
#include "rules/scoring.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QString qs(std::u16string_view text)
{
    // Unit for unit: QString::fromUtf16 would take a leading U+FEFF for a byte order mark.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

[[noreturn]] void fail(const char *what, std::u16string_view detail = {})
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "  %s\n", qPrintable(qs(detail.substr(0, 200))));
    std::abort();
}

void check(bool holds, const char *what, std::u16string_view detail = {})
{
    if (!holds)
        fail(what, detail);
}

std::size_t g_longestField = 0;

// The heart's nine boxes and four arrows, as the input's fields give them.
constexpr std::size_t BoxCount = 9;
constexpr std::size_t ArrowCount = 4;

const rules::Scoring &heart_key()
{
    static const exercise::Loaded loaded = exercise::load_exercise_file(HEART_EXERCISE_FILE);
    if (!loaded.exercise || loaded.exercise->scoring.boxes.size() != BoxCount
        || loaded.exercise->scoring.arrows.size() != ArrowCount) {
        for (const exercise::LoadError &error : loaded.errors)
            std::fprintf(stderr, "%s\n", error.text().c_str());
        fail("the heart's exercise file loads, with nine boxes and four arrows");
    }
    return loaded.exercise->scoring;
}

// Compares unit by unit, without the lists' own lookup.
bool isEntryOf(const std::vector<std::u16string> &list, std::u16string_view answer)
{
    return std::any_of(list.begin(), list.end(), [&](std::u16string_view entry) {
        return entry.size() == answer.size()
               && std::equal(entry.begin(), entry.end(), answer.begin());
    });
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

void checkFlowArrows(const std::array<std::u16string_view, ArrowCount> &keywords)
{
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const rules::ArrowKey &arrow = heart_key().arrows[i];
        const std::u16string_view once = rules::flip(arrow, keywords[i]);
        check(std::any_of(
                  arrow.directions.begin(), arrow.directions.end(),
                  [&](const rules::Direction &direction) { return direction.keyword == once; }),
              "flip gives one of the arrow's keywords", keywords[i]);
        // The heart's arrows have two directions each.
        check(rules::flip(arrow, rules::flip(arrow, once)) == once, "two flips come back", once);
        check(rules::is_correct(arrow, keywords[i])
                  == (keywords[i] == arrow.directions[arrow.scoring].keyword),
              "is_correct is the exact comparison with the scoring keyword", keywords[i]);
    }
}

} // namespace

std::size_t fuzz_longest_field()
{
    return g_longestField;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzzinput::Exercise exercise = fuzzinput::read_exercise(data, size);
    const std::u16string separator = fuzzinput::decimal_separator(exercise.options.locale);
    if (exercise.options.longField < exercise.fields.size())
        g_longestField =
            std::max(g_longestField, exercise.fields[exercise.options.longField].size());

    const rules::Scoring &key = heart_key();
    std::array<std::u16string_view, BoxCount> answers;
    std::copy_n(exercise.fields.begin(), BoxCount, answers.begin());
    std::array<std::u16string_view, ArrowCount> keywords;
    std::copy_n(exercise.fields.begin() + BoxCount, ArrowCount, keywords.begin());

    checkFlowArrows(keywords);

    // The points worked out again box by box, from normalise and classify alone.
    int halfPoints = 0;
    for (std::size_t i = 0; i < keywords.size(); ++i)
        halfPoints += rules::is_correct(key.arrows[i], keywords[i]) ? 2 : 0;
    std::vector<int> fullBoxes;
    for (std::size_t box = 0; box < BoxCount; ++box) {
        const std::u16string_view raw = answers[box];
        const std::u16string normalised = rules::normalise(raw);
        check(rules::normalise(normalised) == normalised, "normalise is idempotent", raw);
        // Qt upper-cases letters that grow by inserting into the whole text, quadratic on long
        // texts of them: it is asked only about shorter ones.
        if (raw.size() <= 16384)
            check(qs(normalised) == qs(rules::strip_spaces(raw)).toUpper(),
                  "normalise upper-cases as Qt does", raw);
        check(normalised.empty() || (normalised.front() != u' ' && normalised.back() != u' '),
              "normalise leaves no end space", raw);
        const rules::BoxKey &accepted = key.boxes[box];
        switch (rules::classify(accepted, normalised)) {
        case rules::Credit::Full:
            check(isEntryOf(accepted.full, normalised), "a full answer is a full-credit entry",
                  raw);
            halfPoints += 2;
            fullBoxes.push_back(int(box));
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

    const rules::MarkingResult result = rules::mark_exercise(key, answers, keywords, separator);

    check(result.points >= 0 && result.points <= 13, "points between 0 and 13");
    check(std::floor(result.points * 2) == result.points * 2, "points are a multiple of 0.5");
    check(result.points * 2 == halfPoints, "points agree with classify box by box");
    check(result.fullyCorrect == fullBoxes, "the green boxes are the full-credit ones");

    const int hundredths = halfPoints * 1000 / 28; // floor(points * 10 / 14 * 100), exactly
    check(result.mark == hundredths / 100.0, "mark is the floor formula");
    check(result.mark == rules::mark_out_of(key.scheme, result.points), "mark_out_of agrees");

    check(result.pointsCaption == rules::number_text(result.points, separator) + u" points sur 14",
          "points caption is the number text and its literal", result.pointsCaption);
    check(qs(result.pointsCaption)
              == expectedPointsText(halfPoints, qs(separator)) + QStringLiteral(" points sur 14"),
          "points caption is written in plain decimals", result.pointsCaption);
    check(result.markCaption == rules::number_text(result.mark, separator) + u" / 10",
          "mark caption is the number text and its literal", result.markCaption);
    check(qs(result.markCaption)
              == expectedMarkText(hundredths, qs(separator)) + QStringLiteral(" / 10"),
          "mark caption is written in plain decimals", result.markCaption);

    // Pressing the button again on the same frozen texts gives the same results.
    const rules::MarkingResult again = rules::mark_exercise(key, answers, keywords, separator);
    check(again.points == result.points && again.pointsCaption == result.pointsCaption
              && again.markCaption == result.markCaption
              && again.fullyCorrect == result.fullyCorrect,
          "marking twice gives the same result");
    return 0;
}
