/*
 * Text is converted between UTF-8 and UTF-16, and raw bytes to and from base64, by free functions
 * that keep no state between calls. The Unicode conversions always return text, putting U+FFFD
 * where the input is malformed, while base64 decoding rejects the whole input at the first fault.
 */
#include "model/textcodec.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace exercise {

// The JSON parser has checked the file's texts already; utfcpp checks again for the texts that
// come from elsewhere (the parser's own messages, which quote the bytes last read).
std::u16string utf16(std::string_view utf8)
{
    std::string wellFormed;
    wellFormed.reserve(utf8.size());
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(wellFormed), 0xFFFD);
    std::u16string text;
    text.reserve(wellFormed.size());
    // The unchecked conversion does no bounds or validity tests, so it must run on the repaired
    // copy: a sequence cut off at the end of the raw input would make it read past the end.
    utf8::unchecked::utf8to16(wellFormed.begin(), wellFormed.end(), std::back_inserter(text));
    return text;
}

std::string utf8(std::u16string_view text)
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t code = text[at];
        if (code >= 0xD800 && code <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00
            && text[at + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate here, so the loop does not meet it again as
            // a lone one. D83C DF38 gives 0x10000 + 0xF000 + 0x338 = U+1F338.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++at] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            bytes += char(code);
        } else if (code < 0x800) {
            bytes += char(0xC0 | (code >> 6));
            bytes += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += char(0xE0 | (code >> 12));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        } else {
            bytes += char(0xF0 | (code >> 18));
            bytes += char(0x80 | ((code >> 12) & 0x3F));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        }
    }
    return bytes;
}

std::optional<std::string> from_base64(std::string_view text)
{
    // Empty text passes this test and decodes to an empty string, not to nullopt.
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding counts only in the last group; an equals sign elsewhere reaches value(), which
        // gives -1. "TQ==" has padding 2, so two sextets, 19 and 16, make the group 0x4D0000 and
        // one byte, 0x4D, comes out.
        const int padding = last ? (text[at + 3] == '=') + (text[at + 2] == '=') : 0;
        if (padding == 1 && text[at + 2] == '=')
            return std::nullopt;
        std::uint32_t group = 0;
        for (int i = 0; i < 4 - padding; ++i) {
            const int sextet = value(text[at + std::size_t(i)]);
            if (sextet < 0)
                return std::nullopt;
            group |= std::uint32_t(sextet) << (18 - 6 * i);
        }
        bytes += char(group >> 16);
        if (padding < 2)
            bytes += char((group >> 8) & 0xFF);
        if (padding < 1)
            bytes += char(group & 0xFF);
    }
    return bytes;
}

std::string to_base64(std::string_view bytes)
{
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        // The cast keeps a negative char from sign-extending over the bytes already in the group.
        // Missing bytes count as zero.
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < count ? std::uint8_t(bytes[i + j]) : 0U);
        // A group of count bytes needs count + 1 sextets; the rest is padding.
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= count ? Alphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return text;
}

} // namespace exercise
