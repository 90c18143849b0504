#include "marking.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {

// Upper-casing turns each character into at least one UTF-16 unit, so a text longer than
// twice the longest entry can never match one: a huge paste is not upper-cased at all.
bool could_match_an_entry(const QString &raw)
{
    static const qsizetype longestEntry = [] {
        qsizetype longest = 0;
        for (int box = 0; box < BoxCount; ++box) {
            const AcceptedAnswers &accepted = accepted_answers(box);
            for (const QStringList *list : {&accepted.full, &accepted.half})
                for (const QString &entry : *list)
                    longest = std::max(longest, entry.size());
        }
        return longest;
    }();
    return raw.size() <= 2 * longestEntry || strip_spaces(raw).size() <= 2 * longestEntry;
}

} // namespace

double mark_out_of_ten(double points)
{
    return std::floor(points * 10.0 / PointsScale * 100.0) / 100.0;
}

MarkingResult mark_exercise(const std::array<QString, BoxCount> &answers,
                            const std::array<QString, FlowArrowCount> &keywords,
                            const QLocale &locale)
{
    MarkingResult result;
    int halfPoints = 0;

    for (int i = 0; i < FlowArrowCount; ++i) {
        if (is_correct(AllFlowArrows[static_cast<std::size_t>(i)],
                       keywords[static_cast<std::size_t>(i)]))
            halfPoints += 2;
    }

    for (int box = 0; box < BoxCount; ++box) {
        const QString &raw = answers[static_cast<std::size_t>(box)];
        if (!could_match_an_entry(raw))
            continue;
        // The two lists of a box never share an entry, so one lookup answers both tests.
        switch (classify(box, normalise(raw))) {
        case Credit::Full:
            halfPoints += 2;
            result.fullyCorrect.append(box);
            break;
        case Credit::Half:
            halfPoints += 1;
            break;
        case Credit::None:
            break;
        }
    }

    result.points = halfPoints / 2.0;
    result.mark = mark_out_of_ten(result.points);
    result.pointsCaption = number_text(result.points, locale) + QStringLiteral(" points sur 14");
    result.markCaption = number_text(result.mark, locale) + QStringLiteral(" / 10");
    return result;
}

} // namespace rules
