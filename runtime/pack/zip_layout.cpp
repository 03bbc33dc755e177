#include "runtime/pack/zip_layout.h"

#include <array>

namespace qm::pack::detail {

namespace {

constexpr uint16_t kVersion = 20;            // 2.0: plain stored entries
constexpr uint16_t kMadeBy = (3 << 8) | 20;  // unix, 2.0
constexpr uint16_t kFlags = 0x0800;          // names are UTF-8
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01
constexpr uint32_t kFileMode = 0100644u << 16;

uint32_t crc32(std::span<const uint8_t> data) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

struct Out {
  std::vector<uint8_t> b;
  void u16(uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void bytes(std::span<const uint8_t> s) { b.insert(b.end(), s.begin(), s.end()); }
  void text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
};

}  // namespace

// Sizes fit 32 bits: callers cap packs far below 4 GiB and 65535 entries.
std::vector<uint8_t> writeStoredZip(const std::vector<ZipEntry>& entries) {
  Out o;
  std::vector<uint32_t> offsets, crcs;
  for (const auto& e : entries) {
    offsets.push_back(static_cast<uint32_t>(o.b.size()));
    crcs.push_back(crc32(e.data));
    o.u32(0x04034b50);
    o.u16(kVersion);
    o.u16(kFlags);
    o.u16(0);  // stored
    o.u16(kDosTime);
    o.u16(kDosDate);
    o.u32(crcs.back());
    o.u32(static_cast<uint32_t>(e.data.size()));
    o.u32(static_cast<uint32_t>(e.data.size()));
    o.u16(static_cast<uint16_t>(e.name.size()));
    o.u16(0);  // no extra field
    o.text(e.name);
    o.bytes(e.data);
  }
  const uint32_t directory = static_cast<uint32_t>(o.b.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    o.u32(0x02014b50);
    o.u16(kMadeBy);
    o.u16(kVersion);
    o.u16(kFlags);
    o.u16(0);
    o.u16(kDosTime);
    o.u16(kDosDate);
    o.u32(crcs[i]);
    o.u32(static_cast<uint32_t>(e.data.size()));
    o.u32(static_cast<uint32_t>(e.data.size()));
    o.u16(static_cast<uint16_t>(e.name.size()));
    o.u16(0);  // extra
    o.u16(0);  // comment
    o.u16(0);  // disk
    o.u16(0);  // internal attributes
    o.u32(kFileMode);
    o.u32(offsets[i]);
    o.text(e.name);
  }
  const uint32_t directorySize = static_cast<uint32_t>(o.b.size()) - directory;
  o.u32(0x06054b50);
  o.u16(0);
  o.u16(0);
  o.u16(static_cast<uint16_t>(entries.size()));
  o.u16(static_cast<uint16_t>(entries.size()));
  o.u32(directorySize);
  o.u32(directory);
  o.u16(0);  // no archive comment
  return std::move(o.b);
}

}  // namespace qm::pack::detail
