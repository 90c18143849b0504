#pragma once

#include <string>
#include <string_view>

namespace rules {

// Plain decimal text with the given decimal separator: digits 0 to 9, no grouping, no exponent,
// no trailing zeros, and no separator at all for a whole value ("7", "6,5", "0.35").
// Meant for the exercise's points and marks: at most two decimals are kept.
std::u16string number_text(double value, std::u16string_view decimalSeparator);

} // namespace rules
