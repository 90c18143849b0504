#pragma once

#include "answerkey.h"
#include "flowarrows.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

inline constexpr int PointsScale = 14;

// The light green of a fully correct box, as 0xRRGGBB.
inline constexpr unsigned HighlightColour = 0xC0FFC0;

struct MarkingResult {
    double points = 0;             // a multiple of 0.5, from 0 to 13
    double mark = 0;               // points rescaled to 10, truncated to hundredths
    std::vector<int> fullyCorrect; // box numbers, in increasing order
    std::u16string pointsCaption;  // e.g. "6,5 points sur 14"
    std::u16string markCaption;    // e.g. "4,64 / 10"
};

// The nine raw box texts by box number, the keywords of Image2 to Image5, and the decimal
// separator of the pupil's regional settings.
MarkingResult mark_exercise(const std::array<std::u16string_view, BoxCount> &answers,
                            const std::array<std::u16string_view, FlowArrowCount> &keywords,
                            std::u16string_view decimalSeparator);

// floor(points * 10 / 14 * 100) / 100, in double precision.
double mark_out_of_ten(double points);

} // namespace rules
