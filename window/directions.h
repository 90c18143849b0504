#pragma once

#include <QPoint>
#include <QString>

#include <array>

// What the window knows of each direction keyword of the flow arrows: the picture that shows it,
// which is also the name of the picture store's control that holds it, where that control sits
// in the store, and what a screen reader says of an arrow pointing that way.
struct Direction {
    QString keyword;
    QString picture;
    QPoint storePosition;
    QString description;
};

inline constexpr int DirectionCount = 6;

// The six directions, in the order of the picture store's controls.
const std::array<Direction, DirectionCount> &directions();

// The direction of a keyword, or nullptr for a text that is none of the six.
const Direction *find_direction(const QString &keyword);
