#pragma once
// Signed module packs. A pack is a zip of manifest.json, manifest.sig (Ed25519 over the exact
// manifest bytes), content.json (the normalized content) and assets. The manifest lists every
// entry with its SHA-256, so one signature covers every byte; opening refuses anything else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/content/class_def.h"
#include "runtime/core/result.h"
#include "runtime/core/shared_bytes.h"

namespace qm::pack {

// Uncompressed total of all entries; checked against the zip directory before inflating and
// again while inflating.
inline constexpr uint64_t kMaxPackBytes = 256ull * 1024 * 1024;
inline constexpr uint64_t kMaxEntries = 65535;

struct PublicKey {
  std::array<uint8_t, 32> bytes{};
};

// Wiped when destroyed.
struct SecretKey {
  std::array<uint8_t, 64> bytes{};
  SecretKey() = default;
  SecretKey(const SecretKey&) = default;
  SecretKey& operator=(const SecretKey&) = default;
  ~SecretKey();
};

struct KeyPair {
  PublicKey publicKey;
  SecretKey secretKey;
};

KeyPair generateKeyPair();
std::string toHex(const PublicKey& key);
std::string toHex(const SecretKey& key);
// Surrounding whitespace is ignored, so key files may end in a newline.
Result<PublicKey> publicKeyFromHex(std::string_view hex);
Result<SecretKey> secretKeyFromHex(std::string_view hex);
PublicKey publicKeyOf(const SecretKey& key);
// A key file as `qpack keygen` writes it (hex, perhaps with a final newline).
Result<PublicKey> publicKeyFromFile(const std::string& path);

struct Manifest {
  int format = 1;
  std::string module;
  int version = 1;
  std::map<std::string, std::string> classes;  // class name -> bound C++ class or ""
  std::map<std::string, std::string> entries;  // entry name -> SHA-256 hex
};

struct LoadedPack {
  Manifest manifest;
  content::ContentSet content;
  // By entry name ("assets/..."): views into the file the pack was opened from, which they keep
  // alive.
  AssetMap assets;
};

// Validates the content (with the pack's assets as its asset list) and writes a signed pack.
// Asset names must start with "assets/".
Result<std::vector<uint8_t>> buildPack(const content::ContentSet& set,
                                       const std::map<std::string, std::vector<uint8_t>>& assets,
                                       const SecretKey& key);

// Checks the whole file (signature, layout, every entry's hash) before anything of it is used.
// The assets are views into `file`, so its bytes must not change while it is shared: a file read
// into memory, never one mapped from disk.
Result<LoadedPack> openPack(const SharedBytes& file, std::string_view expectedModule,
                            const PublicKey& key);

// What a downloader calls before storing a pack: the same checks, keeping nothing.
Status verifyPack(std::span<const uint8_t> bytes, std::string_view expectedModule,
                  const PublicKey& key);

// The manifest without any signature or hash check: for showing what a file claims to be.
Result<Manifest> readManifestUnverified(std::span<const uint8_t> bytes);

}  // namespace qm::pack
