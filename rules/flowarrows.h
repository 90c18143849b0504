#pragma once

#include <array>
#include <string_view>

namespace rules {

// The four flow arrows, in the order the marking scores them.
enum class FlowArrow { Image2, Image3, Image4, Image5 };

inline constexpr int FlowArrowCount = 4;
inline constexpr std::array<FlowArrow, FlowArrowCount> AllFlowArrows{
    FlowArrow::Image2, FlowArrow::Image3, FlowArrow::Image4, FlowArrow::Image5};

// Direction keywords, compared exactly and case-sensitively.
namespace keyword {
inline constexpr std::u16string_view Up = u"up";
inline constexpr std::u16string_view Down = u"down";
inline constexpr std::u16string_view Left = u"left";
inline constexpr std::u16string_view Right = u"right";
inline constexpr std::u16string_view Up2 = u"up2";
inline constexpr std::u16string_view Down2 = u"down2";
} // namespace keyword

struct FlowArrowRule {
    std::u16string_view keywordA;
    std::u16string_view keywordB;
    std::u16string_view initial;
    std::u16string_view scoring; // the direction the blood flows in the arrow's vessel
};

const FlowArrowRule &flow_arrow_rule(FlowArrow arrow);

// A when the current keyword is anything but A, otherwise B.
std::u16string_view flip(FlowArrow arrow, std::u16string_view current);

bool is_correct(FlowArrow arrow, std::u16string_view keyword);

} // namespace rules
