#pragma once

// The encodings an exercise file's texts come in: UTF-8 on disk, UTF-16 as the rules compare
// them, and base64 for the pictures a file carries.

#include <optional>
#include <string>
#include <string_view>

namespace exercise {

// The UTF-16 of UTF-8 text. A malformed sequence (a stray or missing continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF) becomes one U+FFFD, with the
// continuation bytes that follow it, rather than be read past.
std::u16string utf16(std::string_view utf8);

// The UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string utf8(std::u16string_view text);

// The bytes that base64 text (RFC 4648's alphabet, padded) stands for; nothing for any other text.
std::optional<std::string> from_base64(std::string_view text);

// Bytes as base64 text (RFC 4648's alphabet, padded).
std::string to_base64(std::string_view bytes);

} // namespace exercise
