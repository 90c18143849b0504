#pragma once

// How a typed answer is compared with a box's accepted answers.

#include <string>
#include <string_view>

namespace rules {

enum class Credit { None, Half, Full };

// The text without its leading and trailing U+0020 spaces; other blanks stay.
std::u16string_view strip_spaces(std::u16string_view raw);

// Removes leading and trailing U+0020 only (tabs and line breaks stay), then upper-cases
// every letter, accented ones included, without any Unicode normalisation.
std::u16string normalise(std::u16string_view raw);

} // namespace rules
