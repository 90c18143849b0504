#include "marking.h"

#include "scoring.h"

#include <utility>

namespace rules {

namespace {

std::vector<std::u16string> texts_of(std::span<const std::u16string_view> list)
{
    return {list.begin(), list.end()};
}

std::size_t index_of(const FlowArrowRule &rule, std::u16string_view keyword)
{
    return keyword == rule.keywordA ? 0 : 1;
}

// The heart's tables as a key, for the rules that work on any exercise's.
const Scoring &heart_scoring()
{
    static const Scoring scoring = [] {
        Scoring heart;
        for (int box = 0; box < BoxCount; ++box) {
            const AcceptedAnswers accepted = accepted_answers(box);
            heart.boxes.push_back({texts_of(accepted.full), texts_of(accepted.half)});
        }
        for (const FlowArrow arrow : AllFlowArrows) {
            const FlowArrowRule &rule = flow_arrow_rule(arrow);
            ArrowKey key;
            key.directions = {{std::u16string(rule.keywordA), {}, {}},
                              {std::u16string(rule.keywordB), {}, {}}};
            key.initial = index_of(rule, rule.initial);
            key.scoring = index_of(rule, rule.scoring);
            heart.arrows.push_back(std::move(key));
        }
        heart.scheme = {PointsScale, 10, u"{points} points sur {scale}", u"{mark} / {outOf}"};
        return heart;
    }();
    return scoring;
}

} // namespace

double mark_out_of_ten(double points)
{
    return mark_out_of(heart_scoring().scheme, points);
}

MarkingResult mark_exercise(const std::array<std::u16string_view, BoxCount> &answers,
                            const std::array<std::u16string_view, FlowArrowCount> &keywords,
                            std::u16string_view decimalSeparator)
{
    return mark_exercise(heart_scoring(), answers, keywords, decimalSeparator);
}

} // namespace rules
