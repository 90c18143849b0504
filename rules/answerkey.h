#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rules {

inline constexpr int BoxCount = 9;

enum class Credit { None, Half, Full };

struct AcceptedAnswers {
    std::span<const std::u16string_view> full;
    std::span<const std::u16string_view> half;
};

// The accepted answers of answer box 0 to 8, upper case, exactly as the key lists them; no
// entry for a number outside 0 to 8.
AcceptedAnswers accepted_answers(int box);

// The text without its leading and trailing U+0020 spaces; other blanks stay.
std::u16string_view strip_spaces(std::u16string_view raw);

// Removes leading and trailing U+0020 only (tabs and line breaks stay), then upper-cases
// every letter, accented ones included, without any Unicode normalisation.
std::u16string normalise(std::u16string_view raw);

// Exact, case-sensitive comparison with the box's lists; a box number outside 0 to 8 gives None.
Credit classify(int box, std::u16string_view normalised);

} // namespace rules
