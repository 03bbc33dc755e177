#pragma once
// Internal: the one zip layout packs use. Entries are stored uncompressed with fixed metadata,
// so every byte of a pack is either entry data (covered by the signed hashes) or follows from
// it; a reader rebuilds the layout from the entries and compares.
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

}  // namespace qm::pack::detail
