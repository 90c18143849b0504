#include "flowarrows.h"

namespace rules {

namespace {

// Vena cava and aorta share a pair but score on opposite keywords.
constexpr std::array<FlowArrowRule, FlowArrowCount> Rules{{
    {keyword::Up, keyword::Down, keyword::Up, keyword::Down},      // vena cava
    {keyword::Left, keyword::Right, keyword::Left, keyword::Left}, // pulmonary veins
    {keyword::Up2, keyword::Down2, keyword::Down2, keyword::Up2},  // pulmonary artery
    {keyword::Up, keyword::Down, keyword::Up, keyword::Up},        // aorta
}};

} // namespace

const FlowArrowRule &flow_arrow_rule(FlowArrow arrow)
{
    return Rules[static_cast<std::size_t>(arrow)];
}

std::u16string_view flip(FlowArrow arrow, std::u16string_view current)
{
    const FlowArrowRule &rule = flow_arrow_rule(arrow);
    return current == rule.keywordA ? rule.keywordB : rule.keywordA;
}

bool is_correct(FlowArrow arrow, std::u16string_view keyword)
{
    return keyword == flow_arrow_rule(arrow).scoring;
}

} // namespace rules
