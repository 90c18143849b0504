#pragma once

// The fuzz target's input layout, read without Qt, so the same inputs drive the native rules,
// the WebAssembly build of them and the recorded results of earlier versions.
//
//   - thirteen fields, nine box texts then the keywords of Image2 to Image5, each ended by a
//     backslash followed by any other byte; a doubled backslash stands for one backslash;
//   - the last four bytes (little endian) are option bits, read from the end of the input:
//       bits 0-1   locale: French, English, C, Arabic (another decimal separator)
//       bits 2-14  field i is read as raw UTF-16 (lone surrogates, NUL...) instead of UTF-8
//                  (decoded as the loader decodes it, malformed sequences as U+FFFD)
//       bits 15-19 which field becomes a very long line (13 to 31: none)
//       bits 20-23 how long: 2^n copies of the field for n up to 14, and for n = 15 about a
//                  million characters (rare, since such an input costs a thousand short ones)
//       bit  24    pad the field with that many spaces on both sides instead of repeating it

#include "model/textcodec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzinput {

inline constexpr int FieldCount = 13; // nine boxes, four arrows
inline constexpr std::size_t LongLineLimit = std::size_t(1) << 20;

struct Options {
    std::uint32_t locale = 0;    // bits 0-1
    std::uint32_t utf16Mask = 0; // bits 2-14, bit i for field i
    std::size_t longField = 31;  // bits 15-19
    int exponent = 0;            // bits 20-23
    bool pad = false;            // bit 24
};

inline Options decode_options(std::uint32_t bits)
{
    Options options;
    options.locale = bits & 0x3U;
    options.utf16Mask = (bits >> 2) & 0x1FFFU;
    options.longField = (bits >> 15) & 0x1FU;
    options.exponent = int((bits >> 20) & 0xFU);
    options.pad = ((bits >> 24) & 0x1U) != 0;
    return options;
}

// The decimal separator of each locale the options choose from.
inline std::u16string decimal_separator(std::uint32_t locale)
{
    switch (locale) {
    case 0:
        return u",";
    case 3:
        return u"\u066B"; // Arabic (Egypt)
    default:
        return u".";
    }
}

// Raw little-endian code units, copied as they are: nothing repairs a lone surrogate.
inline std::u16string from_raw_utf16(const std::string &bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = char16_t(low | (high << 8));
    }
    return text;
}

inline std::u16string lengthen(const std::u16string &text, int exponent, bool pad)
{
    const std::size_t copies = exponent == 15 ? LongLineLimit : std::size_t(1) << exponent;
    if (pad) {
        const std::u16string spaces(std::min(copies, LongLineLimit), u' ');
        return spaces + text + spaces;
    }
    if (text.empty())
        return text;
    const std::size_t wanted = std::min(copies, LongLineLimit / text.size() + 1);
    std::u16string repeated;
    repeated.reserve(std::min(wanted * text.size(), LongLineLimit));
    for (std::size_t i = 0; i < wanted && repeated.size() < LongLineLimit; ++i)
        repeated += text;
    if (repeated.size() > LongLineLimit)
        repeated.resize(LongLineLimit);
    return repeated;
}

// One whole exercise read from a fuzz input.
struct Exercise {
    std::array<std::u16string, FieldCount> fields; // nine box texts, then four keywords
    Options options;
};

inline Exercise read_exercise(const std::uint8_t *data, std::size_t size)
{
    Exercise exercise;
    const std::size_t optionBytes = std::min<std::size_t>(4, size);
    size -= optionBytes;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < optionBytes; ++i)
        bits |= std::uint32_t(data[size + i]) << (8 * i);
    exercise.options = decode_options(bits);

    std::size_t position = 0;
    for (int i = 0; i < FieldCount; ++i) {
        std::string field;
        while (position < size) {
            const char c = static_cast<char>(data[position++]);
            if (c == '\\' && position < size) {
                const char next = static_cast<char>(data[position++]);
                if (next != '\\')
                    break;
            }
            field.push_back(c);
        }
        const bool utf16 = ((exercise.options.utf16Mask >> i) & 1U) != 0;
        exercise.fields[std::size_t(i)] = utf16 ? from_raw_utf16(field) : exercise::utf16(field);
    }
    if (exercise.options.longField < exercise.fields.size()) {
        std::u16string &field = exercise.fields[exercise.options.longField];
        field = lengthen(field, exercise.options.exponent, exercise.options.pad);
    }
    return exercise;
}

} // namespace fuzzinput
