#include "marking.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {

std::size_t longest_entry()
{
    std::size_t longest = 0;
    for (int box = 0; box < BoxCount; ++box) {
        const AcceptedAnswers accepted = accepted_answers(box);
        for (const auto list : {accepted.full, accepted.half})
            for (const std::u16string_view entry : list)
                longest = std::max(longest, entry.size());
    }
    return longest;
}

// Upper-casing turns each character into at least one UTF-16 unit, so a text longer than
// twice the longest entry can never match one: a huge paste is not upper-cased at all.
bool could_match_an_entry(std::u16string_view raw)
{
    static const std::size_t limit = 2 * longest_entry();
    return raw.size() <= limit || strip_spaces(raw).size() <= limit;
}

} // namespace

double mark_out_of_ten(double points)
{
    return std::floor(points * 10.0 / PointsScale * 100.0) / 100.0;
}

MarkingResult mark_exercise(const std::array<std::u16string_view, BoxCount> &answers,
                            const std::array<std::u16string_view, FlowArrowCount> &keywords,
                            std::u16string_view decimalSeparator)
{
    MarkingResult result;
    int halfPoints = 0;

    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (is_correct(AllFlowArrows[i], keywords[i]))
            halfPoints += 2;
    }

    for (int box = 0; box < BoxCount; ++box) {
        const std::u16string_view raw = answers[static_cast<std::size_t>(box)];
        if (!could_match_an_entry(raw))
            continue;
        // The two lists of a box never share an entry, so one lookup answers both tests.
        switch (classify(box, normalise(raw))) {
        case Credit::Full:
            halfPoints += 2;
            result.fullyCorrect.push_back(box);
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
    result.pointsCaption = number_text(result.points, decimalSeparator) + u" points sur "
                           + number_text(PointsScale, decimalSeparator);
    result.markCaption = number_text(result.mark, decimalSeparator) + u" / 10";
    return result;
}

} // namespace rules
