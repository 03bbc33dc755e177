#pragma once
// Internal: the one zip layout packs use. Entries are stored uncompressed with fixed metadata,
// so every byte of a pack is either entry data (covered by the signed hashes) or follows from
// it; a reader checks the file against the layout its entries make.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qm::pack::detail {

struct ZipEntry {
  std::string name;
  std::span<const uint8_t> data;
};

std::vector<uint8_t> writeStoredZip(const std::vector<ZipEntry>& entries);
uint32_t crc32Of(std::span<const uint8_t> data);
// The CRC-32 of what came before (0 at the start) and then `data`.
uint32_t crc32Continue(uint32_t crc, std::span<const uint8_t> data);

// Entry data and the CRC-32 of each, as read in place from a file.
struct PlacedEntry {
  std::span<const uint8_t> data;
  uint32_t crc = 0;
};

// Whether `file` is byte for byte what writeStoredZip makes of entries with these names and
// sizes in this order, each entry's CRC-32 given by `crcOf` (called once per entry with its data
// in place, so the caller can hash it in the same pass). On success, the entries' data in `out`.
// Reads no byte outside the file and copies none.
template <typename CrcOf>
bool matchStoredZip(std::span<const uint8_t> file,
                    const std::vector<std::pair<std::string, uint64_t>>& entries, CrcOf&& crcOf,
                    std::vector<PlacedEntry>& out);

// The fixed headers, shared by the writer and the matcher.
void appendLocalHeader(std::vector<uint8_t>& b, const std::string& name, uint32_t size,
                       uint32_t crc);
void appendCentralHeader(std::vector<uint8_t>& b, const std::string& name, uint32_t size,
                         uint32_t crc, uint32_t offset);
void appendEndRecord(std::vector<uint8_t>& b, uint16_t count, uint32_t directorySize,
                     uint32_t directory);
inline constexpr size_t kLocalHeaderBytes = 30;

template <typename CrcOf>
bool matchStoredZip(std::span<const uint8_t> file,
                    const std::vector<std::pair<std::string, uint64_t>>& entries, CrcOf&& crcOf,
                    std::vector<PlacedEntry>& out) {
  out.clear();
  if (entries.size() > 0xFFFF) return false;
  std::vector<uint8_t> expected;
  std::vector<uint32_t> offsets;
  uint64_t at = 0;
  for (const auto& [name, size] : entries) {
    const uint64_t header = kLocalHeaderBytes + name.size();
    if (at + header + size > file.size() || at + header + size > 0xFFFFFFFFu) return false;
    const std::span<const uint8_t> data = file.subspan(at + header, size);
    const uint32_t crc = crcOf(data);
    expected.clear();
    appendLocalHeader(expected, name, static_cast<uint32_t>(size), crc);
    if (!std::equal(expected.begin(), expected.end(), file.begin() + static_cast<ptrdiff_t>(at)))
      return false;
    offsets.push_back(static_cast<uint32_t>(at));
    out.push_back({data, crc});
    at += header + size;
  }
  expected.clear();
  for (size_t i = 0; i < entries.size(); ++i)
    appendCentralHeader(expected, entries[i].first, static_cast<uint32_t>(entries[i].second),
                        out[i].crc, offsets[i]);
  appendEndRecord(expected, static_cast<uint16_t>(entries.size()),
                  static_cast<uint32_t>(expected.size()), static_cast<uint32_t>(at));
  return file.size() - at == expected.size() &&
         std::equal(expected.begin(), expected.end(), file.begin() + static_cast<ptrdiff_t>(at));
}

}  // namespace qm::pack::detail
