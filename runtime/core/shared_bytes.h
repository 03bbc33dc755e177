#pragma once
// Read-only bytes that may be part of a larger buffer they keep alive. A module's assets are
// views into its pack file as it was read: the file's bytes are held once, shared by every view,
// and freed with the last of them. Copying a SharedBytes copies a reference, never the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qm {

class SharedBytes {
 public:
  SharedBytes() = default;
  // Bytes of their own (made at run time, or by a test); the vector is moved, not copied, when
  // it is given as a temporary.
  SharedBytes(std::vector<uint8_t> bytes)  // NOLINT(google-explicit-constructor)
  {
    auto held = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    bytes_ = *held;
    owner_ = std::move(held);
  }
  SharedBytes(std::initializer_list<uint8_t> bytes) : SharedBytes(std::vector<uint8_t>(bytes)) {}
  // `size` bytes at `buffer`, which this keeps alive.
  SharedBytes(std::shared_ptr<const uint8_t[]> buffer, size_t size)
      : bytes_(buffer.get(), size), owner_(std::move(buffer)) {}

  // Bytes [offset, offset + count) of these (clamped to them), sharing their buffer.
  SharedBytes view(size_t offset, size_t count) const {
    SharedBytes v;
    offset = std::min(offset, bytes_.size());
    v.bytes_ = bytes_.subspan(offset, std::min(count, bytes_.size() - offset));
    v.owner_ = owner_;
    return v;
  }

  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const uint8_t* begin() const { return bytes_.data(); }
  const uint8_t* end() const { return bytes_.data() + bytes_.size(); }
  uint8_t operator[](size_t i) const { return bytes_[i]; }
  std::span<const uint8_t> span() const { return bytes_; }
  operator std::span<const uint8_t>() const { return bytes_; }  // NOLINT
  std::vector<uint8_t> copy() const { return {begin(), end()}; }

  // The same bytes, wherever each is held.
  friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::span<const uint8_t> bytes_;
  std::shared_ptr<const void> owner_;
};

// Assets by entry name, found by any string-like name without building a string.
using AssetMap = std::map<std::string, SharedBytes, std::less<>>;

}  // namespace qm
