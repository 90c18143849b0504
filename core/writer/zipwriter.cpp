/*
 * Builds a zip archive from two growing buffers. Each added entry goes whole into one, header,
 * name and bytes, while a matching directory header goes into the other. Finishing joins the two
 * and appends the end record, so offsets taken from the first buffer hold in the archive.
 */
#include "writer/zipwriter.h"

#include <array>
#include <cstddef>

namespace writer {

namespace {

constexpr std::uint16_t VersionNeeded = 10; // 1.0: stored entries, no folders
// High byte 3 marks a Unix host, which makes readers take the upper half of the external
// attributes as a file mode.
constexpr std::uint16_t MadeByUnix = 3 << 8 | 20;
constexpr std::uint16_t Stored = 0;
constexpr std::uint16_t Time = 0;                       // 00:00:00
// Month and day count from 1, so an all-zero date would not be valid.
constexpr std::uint16_t Date = (0 << 9) | (1 << 5) | 1; // 1980-01-01
constexpr std::uint32_t PlainFile = 0100644U << 16;     // S_IFREG | rw-r--r--

void put16(std::string &out, std::uint16_t value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

// Low half first: 0x04034b50 comes out as 50 4B 03 04, whatever the host's byte order.
void put32(std::string &out, std::uint32_t value)
{
    put16(out, std::uint16_t(value & 0xFFFF));
    put16(out, std::uint16_t(value >> 16));
}

constexpr std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) != 0 ? 0xEDB88320U ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

} // namespace

std::uint32_t crc32(std::string_view bytes)
{
    static constexpr std::array<std::uint32_t, 256> Table = crcTable();
    std::uint32_t crc = 0xFFFFFFFFU;
    // Empty input skips the loop, and the final inversion then gives 0.
    for (const char byte : bytes)
        crc = Table[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

void ZipWriter::add(std::string_view name, std::string_view bytes)
{
    // Must be read before anything is appended, as it is where this entry's header starts. After a
    // first entry with a 5-byte name and 10 bytes, it is 30 + 5 + 10 = 45.
    const auto offset = std::uint32_t(m_entries.size());
    const std::uint32_t crc = crc32(bytes);
    const auto size = std::uint32_t(bytes.size());
    const auto nameSize = std::uint16_t(name.size());

    put32(m_entries, 0x04034b50); // a local file header
    put16(m_entries, VersionNeeded);
    put16(m_entries, 0); // flags
    put16(m_entries, Stored);
    put16(m_entries, Time);
    put16(m_entries, Date);
    put32(m_entries, crc);
    put32(m_entries, size); // compressed
    put32(m_entries, size);
    put16(m_entries, nameSize);
    put16(m_entries, 0); // no extra field
    m_entries += name;
    m_entries += bytes;

    put32(m_directory, 0x02014b50); // its central directory header
    put16(m_directory, MadeByUnix);
    put16(m_directory, VersionNeeded);
    put16(m_directory, 0);
    put16(m_directory, Stored);
    put16(m_directory, Time);
    put16(m_directory, Date);
    put32(m_directory, crc);
    put32(m_directory, size);
    put32(m_directory, size);
    put16(m_directory, nameSize);
    put16(m_directory, 0); // extra field
    put16(m_directory, 0); // comment
    put16(m_directory, 0); // disk
    put16(m_directory, 0); // internal attributes
    put32(m_directory, PlainFile);
    put32(m_directory, offset);
    m_directory += name;
    ++m_count;
}

std::string ZipWriter::finish() const
{
    // Works on a copy, so more entries can be added and the archive finished again.
    std::string archive = m_entries + m_directory;
    put32(archive, 0x06054b50); // the end of the central directory
    put16(archive, 0);          // this disk
    put16(archive, 0);          // the directory's disk
    put16(archive, m_count);
    put16(archive, m_count);
    put32(archive, std::uint32_t(m_directory.size()));
    // The directory's offset, equal to the size of the entries before it.
    put32(archive, std::uint32_t(m_entries.size()));
    put16(archive, 0); // no comment
    return archive;
}

} // namespace writer
