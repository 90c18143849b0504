#include "flowarrows.h"

namespace rules {

const FlowArrowRule &flow_arrow_rule(FlowArrow arrow)
{
    // Vena cava and aorta share a pair but score on opposite keywords.
    static const std::array<FlowArrowRule, FlowArrowCount> rules{{
        {keyword::Up, keyword::Down, keyword::Up, keyword::Down},      // vena cava
        {keyword::Left, keyword::Right, keyword::Left, keyword::Left}, // pulmonary veins
        {keyword::Up2, keyword::Down2, keyword::Down2, keyword::Up2},  // pulmonary artery
        {keyword::Up, keyword::Down, keyword::Up, keyword::Up},        // aorta
    }};
    return rules[static_cast<std::size_t>(arrow)];
}

QString flip(FlowArrow arrow, const QString &current)
{
    const FlowArrowRule &rule = flow_arrow_rule(arrow);
    return current == rule.keywordA ? rule.keywordB : rule.keywordA;
}

bool is_correct(FlowArrow arrow, const QString &keyword)
{
    return keyword == flow_arrow_rule(arrow).scoring;
}

} // namespace rules
