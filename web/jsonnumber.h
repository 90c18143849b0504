#pragma once

#include "rules/numbertext.h"

#include <cmath>
#include <optional>
#include <string>

namespace web {

// A number as JSON text that parses back to the very same double, written by the rules' own
// number text: the C library's printf would weigh more than the rest of the module. That text
// holds at most two decimals, which is enough for the points and the mark (truncated to
// hundredths); any other number gives nothing rather than a rounded text.
inline std::optional<std::u16string> exact_json_number(double value)
{
    const double magnitude = std::fabs(value);
    // Beyond this, the hundredths no longer fit the number text's whole numbers.
    constexpr double Largest = 1e15;
    if (!(magnitude <= Largest) || std::round(magnitude * 100) / 100 != magnitude)
        return std::nullopt;
    std::u16string text = rules::number_text(magnitude, u".");
    if (value < 0 && text != u"0")
        text.insert(text.begin(), u'-');
    return text;
}

} // namespace web
