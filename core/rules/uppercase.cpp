#include "rules/uppercase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace rules {

namespace {

struct UpperCaseRun {
    char32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

struct UpperCaseExpansion {
    char32_t code;
    char32_t upper[3]; // ended by 0 when shorter
};

#include "uppercasetable.inc"

void append_code_point(char32_t code, std::u16string &to)
{
    if (code < 0x10000) {
        to.push_back(char16_t(code));
        return;
    }
    code -= 0x10000;
    to.push_back(char16_t(0xD800 + (code >> 10)));
    to.push_back(char16_t(0xDC00 + (code & 0x3FF)));
}

bool is_high_surrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The upper case of one code point into upper, and how many code points it is.
std::size_t upper_case_of(char32_t code, std::array<char32_t, 3> &upper)
{
    const auto *expansion = std::lower_bound(
        std::begin(UpperCaseExpansions), std::end(UpperCaseExpansions), code,
        [](const UpperCaseExpansion &entry, char32_t wanted) { return entry.code < wanted; });
    if (expansion != std::end(UpperCaseExpansions) && expansion->code == code) {
        std::size_t count = 0;
        for (char32_t point : expansion->upper)
            if (point != 0)
                upper[count++] = point;
        return count;
    }
    upper[0] = code;
    // The last run that starts at or before the code point.
    const auto *after = std::upper_bound(
        std::begin(UpperCaseRuns), std::end(UpperCaseRuns), code,
        [](char32_t wanted, const UpperCaseRun &run) { return wanted < run.first; });
    if (after != std::begin(UpperCaseRuns)) {
        const UpperCaseRun &run = *std::prev(after);
        const char32_t offset = code - run.first;
        if (offset % run.stride == 0 && offset / run.stride < run.count)
            upper[0] = char32_t(std::int32_t(code) + run.delta);
    }
    return 1;
}

bool changes(char32_t code)
{
    if (code < 0x80)
        return code >= U'a' && code <= U'z';
    std::array<char32_t, 3> upper{};
    return upper_case_of(code, upper) != 1 || upper[0] != code;
}

// The code point at a position and how many units it takes; a lone surrogate reads as U+FFFD.
std::pair<char32_t, std::size_t> code_point_at(std::u16string_view text, std::size_t i)
{
    const char16_t unit = text[i];
    if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1]))
        return {0x10000 + (char32_t(unit - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2};
    if (is_high_surrogate(unit) || is_low_surrogate(unit))
        return {0xFFFD, 1};
    return {unit, 1};
}

} // namespace

void append_upper_case(char32_t code, std::u16string &to)
{
    std::array<char32_t, 3> upper{};
    const std::size_t count = upper_case_of(code, upper);
    for (std::size_t i = 0; i < count; ++i)
        append_code_point(upper[i], to);
}

std::u16string to_upper(std::u16string_view text)
{
    // Exactly as Qt 6.4's QString::toUpper on a text it may change in place, as the desktop
    // edition marked with, down to its lone surrogates. It looks for the first character that
    // changes, leaving out high surrogates at the very end; a text with none is returned
    // unchanged. From that character on, each character is replaced by its upper case, and a
    // lone surrogate becomes U+FFFD; the high surrogates at the very end stay as they are, unless
    // a character upper-cased into more units came before them.
    std::size_t end = text.size();
    while (end > 0 && is_high_surrogate(text[end - 1]))
        --end;
    std::size_t i = 0;
    while (i < end) {
        const auto [code, length] = code_point_at(text, i);
        if (changes(code))
            break;
        i += length;
    }
    std::u16string upper(text.substr(0, i));
    if (i == end) {
        upper += text.substr(end);
        return upper;
    }
    upper.reserve(text.size());
    while (i < end) {
        const auto [code, length] = code_point_at(text, i);
        if (code < 0x80) {
            upper.push_back(code >= U'a' && code <= U'z' ? char16_t(code - 32) : char16_t(code));
        } else {
            const std::size_t before = upper.size();
            append_upper_case(code, upper);
            if (upper.size() - before > length)
                end = text.size();
        }
        i += length;
    }
    upper += text.substr(end);
    return upper;
}

} // namespace rules
