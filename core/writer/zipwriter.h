#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace writer {

// The CRC-32 of some bytes, as zip and PNG use it (the reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::string_view bytes);

// A zip archive built in memory, one entry after another. Every entry is stored as it is: the
// browser's build has no zlib, and a compressor of our own would be more code to trust than the
// few kilobytes it would save. Every entry has the same time (the earliest a zip can hold,
// 1980-01-01 00:00) and the same Unix permissions (a plain file, rw-r--r--), so the same
// entries always give the same bytes. Names are plain ASCII paths; sizes stay far under the
// 4 GiB past which zip needs its 64-bit records.
class ZipWriter
{
public:
    void add(std::string_view name, std::string_view bytes);
    // The archive: the entries, their central directory, its end record.
    std::string finish() const;

private:
    std::string m_entries;
    std::string m_directory;
    std::uint16_t m_count = 0;
};

} // namespace writer
