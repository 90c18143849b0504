#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace writer {

// The SHA-256 digest of some bytes (FIPS 180-4).
std::array<std::uint8_t, 32> sha256(std::string_view bytes);

} // namespace writer
