/*
 * Builds a zip in memory: each entry's local header and data, then the central directory, then the
 * end record. Nothing but the names, data and order of the entries feeds the output, so equal
 * input gives equal bytes. matchStoredZip compares files with what these same header functions
 * append, so changing a field here changes both what is written and which existing packs still
 * open.
 */
#include "runtime/pack/zip_layout.h"

#include <zlib.h>

namespace qm::pack::detail {

namespace {

constexpr uint16_t kVersion = 20;            // 2.0: plain stored entries
constexpr uint16_t kMadeBy = (3 << 8) | 20;  // unix, 2.0
constexpr uint16_t kFlags = 0x0800;          // names are UTF-8
constexpr uint16_t kDosTime = 0;
// Bits 0-4 hold the day, 5-8 the month and 9-15 the years since 1980, which stay zero here.
constexpr uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01
constexpr uint32_t kFileMode = 0100644u << 16;

void u16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, as zip is little-endian: 0x04034b50 becomes the bytes 50 4b 03 04.
void u32(std::vector<uint8_t>& b, uint32_t v) {
  u16(b, static_cast<uint16_t>(v));
  u16(b, static_cast<uint16_t>(v >> 16));
}
void text(std::vector<uint8_t>& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

}  // namespace

// zlib's, which is many times faster than a byte-wise table.
uint32_t crc32Continue(uint32_t crc, std::span<const uint8_t> data) {
  uLong c = crc;
  while (!data.empty()) {
    // zlib takes the length as a uInt, which can be narrower than size_t, so long data goes in
    // pieces of at most 1 GiB.
    const size_t n = std::min<size_t>(data.size(), 1u << 30);
    c = crc32(c, data.data(), static_cast<uInt>(n));
    data = data.subspan(n);
  }
  return static_cast<uint32_t>(c);
}

uint32_t crc32Of(std::span<const uint8_t> data) {
  return crc32Continue(0, data);
}

// The fields before the name must add up to kLocalHeaderBytes, because the matcher uses that
// constant to find an entry's data before it builds the header.
void appendLocalHeader(std::vector<uint8_t>& b, const std::string& name, uint32_t size,
                       uint32_t crc) {
  u32(b, 0x04034b50);
  u16(b, kVersion);
  u16(b, kFlags);
  u16(b, 0);  // stored
  u16(b, kDosTime);
  u16(b, kDosDate);
  u32(b, crc);
  u32(b, size);
  u32(b, size);
  u16(b, static_cast<uint16_t>(name.size()));
  u16(b, 0);  // no extra field
  text(b, name);
}

void appendCentralHeader(std::vector<uint8_t>& b, const std::string& name, uint32_t size,
                         uint32_t crc, uint32_t offset) {
  u32(b, 0x02014b50);
  u16(b, kMadeBy);
  u16(b, kVersion);
  u16(b, kFlags);
  u16(b, 0);
  u16(b, kDosTime);
  u16(b, kDosDate);
  u32(b, crc);
  u32(b, size);
  u32(b, size);
  u16(b, static_cast<uint16_t>(name.size()));
  u16(b, 0);  // extra
  u16(b, 0);  // comment
  u16(b, 0);  // disk
  u16(b, 0);  // internal attributes
  u32(b, kFileMode);
  u32(b, offset);
  text(b, name);
}

void appendEndRecord(std::vector<uint8_t>& b, uint16_t count, uint32_t directorySize,
                     uint32_t directory) {
  u32(b, 0x06054b50);
  u16(b, 0);
  u16(b, 0);
  u16(b, count);
  u16(b, count);
  u32(b, directorySize);
  u32(b, directory);
  u16(b, 0);  // no archive comment
}

// Sizes fit 32 bits: callers cap packs far below 4 GiB and 65535 entries.
std::vector<uint8_t> writeStoredZip(const std::vector<ZipEntry>& entries) {
  std::vector<uint8_t> b;
  std::vector<uint32_t> offsets, crcs;
  for (const auto& e : entries) {
    // Taken before the header is appended, since the central directory must point at the local
    // header and not at the data.
    offsets.push_back(static_cast<uint32_t>(b.size()));
    crcs.push_back(crc32Of(e.data));
    appendLocalHeader(b, e.name, static_cast<uint32_t>(e.data.size()), crcs.back());
    b.insert(b.end(), e.data.begin(), e.data.end());
  }
  // One entry "a" of 5 bytes puts the directory at 30 + 1 + 5 = 36.
  const uint32_t directory = static_cast<uint32_t>(b.size());
  for (size_t i = 0; i < entries.size(); ++i)
    appendCentralHeader(b, entries[i].name, static_cast<uint32_t>(entries[i].data.size()), crcs[i],
                        offsets[i]);
  appendEndRecord(b, static_cast<uint16_t>(entries.size()),
                  static_cast<uint32_t>(b.size()) - directory, directory);
  return b;
}

}  // namespace qm::pack::detail
