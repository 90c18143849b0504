#include "rules/numbertext.h"

#include <cmath>

namespace rules {

namespace {

std::u16string digits_of(long long value)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

} // namespace

std::u16string number_text(double value, std::u16string_view decimalSeparator)
{
    // Whole hundredths, worked out without the C library's formatting, which would follow the
    // process's numeric locale.
    const long long hundredths = std::llround(std::fabs(value) * 100.0);
    std::u16string text = digits_of(hundredths / 100);
    int decimals = int(hundredths % 100);
    if (decimals == 0)
        return text;
    text += decimalSeparator;
    text += char16_t(u'0' + decimals / 10);
    if (decimals % 10 != 0)
        text += char16_t(u'0' + decimals % 10);
    return text;
}

} // namespace rules
