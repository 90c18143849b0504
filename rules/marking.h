#pragma once

#include "answerkey.h"
#include "flowarrows.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <array>

namespace rules {

inline constexpr int PointsScale = 14;

struct MarkingResult {
    double points = 0;       // a multiple of 0.5, from 0 to 13
    double mark = 0;         // points rescaled to 10, truncated to hundredths
    QList<int> fullyCorrect; // box numbers, in increasing order
    QString pointsCaption;   // e.g. "6,5 points sur 14"
    QString markCaption;     // e.g. "4,64 / 10"
};

// The nine raw box texts by box number, and the keywords of Image2 to Image5.
MarkingResult mark_exercise(const std::array<QString, BoxCount> &answers,
                            const std::array<QString, FlowArrowCount> &keywords,
                            const QLocale &locale = QLocale());

// floor(points * 10 / 14 * 100) / 100, in double precision.
double mark_out_of_ten(double points);

} // namespace rules
