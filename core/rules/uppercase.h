#pragma once

#include <string>
#include <string_view>

namespace rules {

// Appends the upper case of one code point: usually one code point, sometimes several ("ß"
// becomes "SS", "ŉ" "ʼN"); a code point with no upper case of its own is appended unchanged.
void append_upper_case(char32_t code, std::u16string &to);

// Every letter in upper case, each character on its own, with no locale's special rules and no
// Unicode normalisation, exactly as Qt 6.4's QString::toUpper: a NUL passes through; a lone
// surrogate too, unless a character before it changed, which mostly makes it U+FFFD.
std::u16string to_upper(std::u16string_view text);

} // namespace rules
