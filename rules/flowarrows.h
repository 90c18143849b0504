#pragma once

#include <QString>

#include <array>

namespace rules {

// The four flow arrows, in the order the marking scores them.
enum class FlowArrow { Image2, Image3, Image4, Image5 };

inline constexpr int FlowArrowCount = 4;
inline constexpr std::array<FlowArrow, FlowArrowCount> AllFlowArrows{
    FlowArrow::Image2, FlowArrow::Image3, FlowArrow::Image4, FlowArrow::Image5};

// Direction keywords, compared exactly and case-sensitively.
namespace keyword {
inline const QString Up = QStringLiteral("up");
inline const QString Down = QStringLiteral("down");
inline const QString Left = QStringLiteral("left");
inline const QString Right = QStringLiteral("right");
inline const QString Up2 = QStringLiteral("up2");
inline const QString Down2 = QStringLiteral("down2");
} // namespace keyword

struct FlowArrowRule {
    QString keywordA;
    QString keywordB;
    QString initial;
    QString scoring; // the direction the blood flows in the arrow's vessel
};

const FlowArrowRule &flow_arrow_rule(FlowArrow arrow);

// A when the current keyword is anything but A, otherwise B.
QString flip(FlowArrow arrow, const QString &current);

bool is_correct(FlowArrow arrow, const QString &keyword);

} // namespace rules
