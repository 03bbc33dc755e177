#include <openssl/evp.h>
#include <simdjson.h>
#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"
#include "runtime/pack/sodium_ready.h"
#include "runtime/pack/zip_layout.h"

namespace qm::pack {

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

constexpr const char* kManifest = "manifest.json";
constexpr const char* kSignature = "manifest.sig";
constexpr const char* kContent = "content.json";
constexpr int kFormat = 1;
// Headers and directory around the capped entries.
constexpr uint64_t kMaxLayoutBytes = 16ull * 1024 * 1024;

template <typename T>
Result<T> refuse(const std::string& why) {
  return Result<T>::fail("pack refused: " + why);
}

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where it has them: a
// pack's every byte is hashed at each load. Ed25519 stays with libsodium.
using Digest = std::array<uint8_t, 32>;

const EVP_MD* sha256() {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md;
}

std::string hexOf(const Digest& d) {
  char hex[2 * 32 + 1];
  sodium_bin2hex(hex, sizeof hex, d.data(), d.size());
  return hex;
}

// The SHA-256 of one entry and, when asked, its zip CRC-32 in the same pass, a cache-sized piece
// at a time.
struct EntrySums {
  Digest sha{};
  uint32_t crc = 0;
  bool ok = false;
};

EntrySums sumsOf(std::span<const uint8_t> data, bool withCrc = true) {
  EntrySums out;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx || !sha256() || EVP_DigestInit_ex(ctx, sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(ctx);
    return out;
  }
  constexpr size_t kPiece = 32 * 1024;
  bool ok = true;
  uint32_t crc = 0;
  bool first = true;
  for (size_t at = 0; at < data.size() || first; at += kPiece) {
    first = false;
    const auto piece = data.subspan(at, std::min(kPiece, data.size() - at));
    ok = ok && EVP_DigestUpdate(ctx, piece.data(), piece.size()) == 1;
    if (withCrc) crc = detail::crc32Continue(crc, piece);
  }
  unsigned int len = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, out.sha.data(), &len) == 1 && len == out.sha.size();
  EVP_MD_CTX_free(ctx);
  out.crc = crc;
  out.ok = ok;
  return out;
}

std::string sha256Hex(std::span<const uint8_t> data) {
  EntrySums s = sumsOf(data);
  return s.ok ? hexOf(s.sha) : std::string();
}

bool isSha256Hex(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Relative, forward-slash names only: nothing that could point outside the pack when unpacked.
bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.size() > 1024) return false;
  if (name.front() == '/' || name.back() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// An opened archive whose directory has been checked: every entry is stored (never inflated),
// safe to name, listed once, and all of them together fit in the file and under the cap. Entries
// are read only after that, and only by name.
struct Archive {
  struct Item {
    zip_uint64_t index;
    uint64_t size;
    uint32_t crc;  // as the central directory gives it
  };
  ZipPtr zip;
  std::map<std::string, Item> items;
  std::vector<std::string> order;  // as stored
};

// `checkLocalHeaders` has libzip compare each entry's local header with the directory (it reads
// entries through them).
Result<Archive> openArchive(std::span<const uint8_t> bytes, bool checkLocalHeaders) {
  if (bytes.empty()) return refuse<Archive>("not a valid zip archive: the file is empty");
  if (bytes.size() > kMaxPackBytes + kMaxLayoutBytes)
    return refuse<Archive>("the file exceeds the size limit");
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    std::string msg = zip_error_strerror(&err);
    zip_error_fini(&err);
    return refuse<Archive>("not a readable archive: " + msg);
  }
  Archive a;
  a.zip.reset(
      zip_open_from_source(src, ZIP_RDONLY | (checkLocalHeaders ? ZIP_CHECKCONS : 0), &err));
  if (!a.zip) {
    std::string msg = zip_error_strerror(&err);
    zip_source_free(src);
    zip_error_fini(&err);
    return refuse<Archive>("not a valid zip archive: " + msg);
  }
  zip_error_fini(&err);

  zip_int64_t count = zip_get_num_entries(a.zip.get(), 0);
  if (count < 0 || static_cast<uint64_t>(count) > kMaxEntries)
    return refuse<Archive>("too many entries");

  const std::string notLaidOut = "the archive is not laid out as a pack: ";
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if (zip_stat_index(a.zip.get(), i, 0, &st) != 0 || (st.valid & kNeeded) != kNeeded)
      return refuse<Archive>("unreadable entry #" + std::to_string(i));
    std::string name = st.name;
    if (!isSafeEntryName(name)) return refuse<Archive>("unsafe entry name " + inQuotes(name));
    if (a.items.count(name)) return refuse<Archive>("entry " + inQuotes(name) + " twice");
    if (st.size > kMaxPackBytes || total + st.size > kMaxPackBytes)
      return refuse<Archive>("entries exceed the size limit of " + std::to_string(kMaxPackBytes) +
                             " bytes");
    // A pack stores its entries as they are: anything compressed or encrypted is refused before
    // a byte of it is inflated.
    if (st.comp_method != ZIP_CM_STORE)
      return refuse<Archive>(notLaidOut + "entry " + inQuotes(name) + " is compressed");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return refuse<Archive>(notLaidOut + "entry " + inQuotes(name) + " is encrypted");
    if (st.comp_size != st.size)
      return refuse<Archive>(notLaidOut + "entry " + inQuotes(name) +
                             " does not have its declared size");
    total += st.size;
    // Stored entries cannot hold more than the file does; entries sharing bytes would.
    if (total > bytes.size())
      return refuse<Archive>(notLaidOut + "its entries claim more bytes than the file holds");
    a.items.emplace(name, Archive::Item{static_cast<zip_uint64_t>(i), st.size, st.crc});
    a.order.push_back(name);
  }
  return a;
}

Result<Bytes> readEntry(const Archive& a, const std::string& name) {
  auto it = a.items.find(name);
  if (it == a.items.end()) return refuse<Bytes>("no entry " + inQuotes(name));
  const Archive::Item& item = it->second;
  zip_file_t* f = zip_fopen_index(a.zip.get(), item.index, 0);
  if (!f) return refuse<Bytes>("cannot open entry " + inQuotes(name));
  // One byte more than declared tells a lying directory apart from a short read.
  Bytes data(item.size + 1);
  uint64_t got = 0;
  bool failed = false;
  while (got < data.size()) {
    zip_int64_t n = zip_fread(f, data.data() + got, data.size() - got);
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
  }
  std::string why = failed ? zip_error_strerror(zip_file_get_error(f)) : "";
  zip_fclose(f);
  if (failed) return refuse<Bytes>("entry " + inQuotes(name) + " is damaged: " + why);
  if (got != item.size)
    return refuse<Bytes>("entry " + inQuotes(name) + " does not have its declared size");
  data.resize(item.size);
  return data;
}

std::string_view asText(std::span<const uint8_t> b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// simdjson reads the manifest (a pack's lists every entry: hundreds of them); nlohmann writes it.
Result<Manifest> parseManifest(std::span<const uint8_t> bytes) {
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (auto err = parser.parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()).get(doc);
      err != simdjson::SUCCESS)
    return refuse<Manifest>("manifest.json is not valid JSON: " +
                            std::string(simdjson::error_message(err)));
  simdjson::dom::object top;
  if (doc.get(top) != simdjson::SUCCESS) return refuse<Manifest>("manifest.json is not an object");
  Manifest m;
  auto intField = [&](const char* key, int& out) {
    int64_t v = 0;
    if (top[key].get(v) != simdjson::SUCCESS || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
  };
  if (!intField("format", m.format)) return refuse<Manifest>("manifest: \"format\" is missing");
  if (m.format != kFormat)
    return refuse<Manifest>("manifest: unsupported format " + std::to_string(m.format));
  std::string_view module;
  if (top["module"].get(module) != simdjson::SUCCESS || module.empty())
    return refuse<Manifest>("manifest: \"module\" must be a name");
  m.module = module;
  if (!intField("version", m.version)) return refuse<Manifest>("manifest: bad \"version\"");
  auto stringMap = [&](const char* key, std::map<std::string, std::string>& out) {
    simdjson::dom::object o;
    if (top[key].get(o) != simdjson::SUCCESS) return false;
    for (auto [k, v] : o) {
      std::string_view text;
      if (v.get(text) != simdjson::SUCCESS) return false;
      out.insert_or_assign(std::string(k), std::string(text));  // the last of a repeated name
    }
    return true;
  };
  if (!stringMap("classes", m.classes))
    return refuse<Manifest>("manifest: \"classes\" must map class names to strings");
  if (!stringMap("entries", m.entries))
    return refuse<Manifest>("manifest: \"entries\" must map entry names to hashes");
  for (const auto& [name, hash] : m.entries) {
    if (!isSafeEntryName(name))
      return refuse<Manifest>("manifest: unsafe entry name " + inQuotes(name));
    if (name == kManifest || name == kSignature)
      return refuse<Manifest>("manifest: lists " + inQuotes(name));
    if (!isSha256Hex(hash))
      return refuse<Manifest>("manifest: hash of " + inQuotes(name) + " is not SHA-256 hex");
  }
  return m;
}

std::string manifestJson(const Manifest& m) {
  json doc = {{"format", m.format},
              {"module", m.module},
              {"version", m.version},
              {"classes", m.classes},
              {"entries", m.entries}};
  return doc.dump(1);
}

}  // namespace

Result<std::vector<uint8_t>> buildPack(const content::ContentSet& set,
                                       const std::map<std::string, Bytes>& assets,
                                       const SecretKey& key) {
  using R = Result<Bytes>;
  if (!detail::sodiumReady()) return R::fail("libsodium could not start");
  content::ContentSet packed = set;
  packed.assets.clear();
  uint64_t total = 0;
  for (const auto& [name, data] : assets) {
    if (!isSafeEntryName(name) || name.rfind("assets/", 0) != 0)
      return R::fail("asset name " + inQuotes(name) + " must be a relative path under assets/");
    total += data.size();
    packed.assets.push_back(name);
  }
  const bool imports = !packed.imports.empty();
  auto errors = content::validate(packed, [imports](std::string_view) { return imports; });
  if (!errors.empty()) {
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    return R::fail(all);
  }

  const std::string contentText = content::toNormalized(packed);
  const std::span<const uint8_t> contentBytes(reinterpret_cast<const uint8_t*>(contentText.data()),
                                              contentText.size());
  Manifest m;
  m.module = packed.module;
  m.version = packed.version;
  for (const auto& c : packed.classes) m.classes[c.name] = c.binds;
  m.entries[kContent] = sha256Hex(contentBytes);
  for (const auto& [name, data] : assets) m.entries[name] = sha256Hex(data);
  const std::string manifestText = manifestJson(m);
  total += contentText.size() + manifestText.size() + crypto_sign_BYTES;
  if (total > kMaxPackBytes || assets.size() + 3 > kMaxEntries)
    return R::fail("pack would exceed the size limit");

  std::array<uint8_t, crypto_sign_BYTES> sig{};
  crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const uint8_t*>(manifestText.data()),
                       manifestText.size(), key.bytes.data());

  std::vector<detail::ZipEntry> zipEntries = {
      {kManifest, {reinterpret_cast<const uint8_t*>(manifestText.data()), manifestText.size()}},
      {kSignature, sig},
      {kContent, contentBytes}};
  for (const auto& [name, data] : assets) zipEntries.push_back({name, data});
  return detail::writeStoredZip(zipEntries);
}

namespace {

// The checks of openPack over `bytes`; the assets are made as views into `file` (whose bytes
// `bytes` are) when it is given, else left out.
Result<LoadedPack> openIn(std::span<const uint8_t> bytes, const SharedBytes* file,
                          std::string_view expectedModule, const PublicKey& key) {
  if (!detail::sodiumReady()) return Result<LoadedPack>::fail("libsodium could not start");
  // The local headers are not compared with the directory here: the layout check below compares
  // every byte of them with what the directory's names and sizes make.
  auto archive = openArchive(bytes, false);
  if (!archive) return Result<LoadedPack>::fail(archive.error());

  if (!archive->items.count(kManifest)) return refuse<LoadedPack>("no manifest.json");
  if (!archive->items.count(kSignature))
    return refuse<LoadedPack>("no manifest.sig (the pack is unsigned)");

  std::vector<std::pair<std::string, uint64_t>> layout;
  for (const auto& name : archive->order) layout.emplace_back(name, archive->items[name].size);
  std::map<std::string, size_t> at;  // entry name -> index in `layout`
  for (size_t i = 0; i < layout.size(); ++i) at.emplace(layout[i].first, i);
  const auto notLaidOut = [] {
    return refuse<LoadedPack>("the archive is not laid out as a pack (changed or rewritten)");
  };

  // The signature first: nothing else is taken from a pack its key did not sign. The manifest
  // and its signature are found where the pack layout puts them.
  auto placedAt = [&](const std::string& name) -> std::optional<std::span<const uint8_t>> {
    uint64_t offset = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
      const uint64_t header = detail::kLocalHeaderBytes + layout[i].first.size();
      if (offset + header + layout[i].second > bytes.size()) return std::nullopt;
      if (layout[i].first == name) return bytes.subspan(offset + header, layout[i].second);
      offset += header + layout[i].second;
    }
    return std::nullopt;
  };
  const auto manifestBytes = placedAt(kManifest);
  const auto sig = placedAt(kSignature);
  if (!manifestBytes || !sig) return notLaidOut();
  if (sig->size() != crypto_sign_BYTES ||
      crypto_sign_verify_detached(sig->data(), manifestBytes->data(), manifestBytes->size(),
                                  key.bytes.data()) != 0)
    return refuse<LoadedPack>("bad signature (changed manifest or another signing key)");

  // Then one pass over the file: every entry read in place and hashed, and every byte around the
  // entries what the pack layout makes of them. The signed hashes are the one check of the data:
  // the CRC-32 fields, which nothing reads, must agree between each local header and the central
  // directory but are not recomputed (a second pass over every byte of a pack of megabytes).
  std::vector<EntrySums> sums;
  bool summed = true;
  std::vector<detail::PlacedEntry> placed;
  size_t next = 0;
  const bool laidOut = detail::matchStoredZip(
      bytes, layout,
      [&](std::span<const uint8_t> data) {
        sums.push_back(sumsOf(data, false));
        summed = summed && sums.back().ok;
        return archive->items[layout[next++].first].crc;
      },
      placed);
  if (!summed) return Result<LoadedPack>::fail("pack refused: SHA-256 is not available");
  if (!laidOut) return notLaidOut();
  auto entry = [&](const std::string& name) { return placed[at.at(name)].data; };

  auto manifest = parseManifest(*manifestBytes);
  if (!manifest) return Result<LoadedPack>::fail(manifest.error());
  const Manifest& m = *manifest;
  if (m.module != expectedModule)
    return refuse<LoadedPack>("it holds module " + inQuotes(m.module) + ", expected " +
                              inQuotes(expectedModule));

  for (const auto& [name, hash] : m.entries) {
    auto it = at.find(name);
    if (it == at.end()) return refuse<LoadedPack>("listed entry " + inQuotes(name) + " is missing");
    if (hexOf(sums[it->second].sha) != hash)
      return refuse<LoadedPack>("entry " + inQuotes(name) + " does not match its hash");
  }
  for (const auto& [name, index] : at)
    if (name != kManifest && name != kSignature && !m.entries.count(name))
      return refuse<LoadedPack>("entry " + inQuotes(name) + " is not listed in the manifest");
  if (!m.entries.count(kContent)) return refuse<LoadedPack>("no content.json");
  for (const auto& [name, hash] : m.entries)
    if (name != kContent && name.rfind("assets/", 0) != 0)
      return refuse<LoadedPack>("entry " + inQuotes(name) + " is neither content nor an asset");

  auto parsed = content::parseNormalized(asText(entry(kContent)), kContent);
  if (!parsed) return refuse<LoadedPack>("content.json fails validation:\n" + parsed.error());
  content::ContentSet& set = *parsed;
  if (set.module != m.module || set.version != m.version)
    return refuse<LoadedPack>("content.json is for " + set.module + " v" +
                              std::to_string(set.version) + ", the manifest for " + m.module +
                              " v" + std::to_string(m.version));
  std::map<std::string, std::string> classes;
  for (const auto& c : set.classes) classes[c.name] = c.binds;
  if (classes != m.classes)
    return refuse<LoadedPack>("the manifest's classes do not match content.json's");

  LoadedPack pack;
  std::vector<std::string> assetNames;
  for (const auto& [name, index] : at) {
    if (name.rfind("assets/", 0) != 0) continue;
    assetNames.push_back(name);
    if (!file) continue;
    // A view into the file as read and checked: the bytes are not copied.
    const auto offset = static_cast<size_t>(placed[index].data.data() - bytes.data());
    pack.assets.emplace_hint(pack.assets.end(), name,
                             file->view(offset, placed[index].data.size()));
  }
  std::vector<std::string> listed = set.assets;
  std::sort(listed.begin(), listed.end());
  if (listed != assetNames)
    return refuse<LoadedPack>("content.json's asset list does not match the pack's assets");

  pack.manifest = std::move(*manifest);
  pack.content = std::move(set);
  return pack;
}

}  // namespace

Result<LoadedPack> openPack(const SharedBytes& file, std::string_view expectedModule,
                            const PublicKey& key) {
  return openIn(file.span(), &file, expectedModule, key);
}

Status verifyPack(std::span<const uint8_t> bytes, std::string_view expectedModule,
                  const PublicKey& key) {
  auto pack = openIn(bytes, nullptr, expectedModule, key);
  if (!pack) return Status::fail(pack.error());
  return okStatus();
}

Result<Manifest> readManifestUnverified(std::span<const uint8_t> bytes) {
  auto archive = openArchive(bytes, true);
  if (!archive) return Result<Manifest>::fail(archive.error());
  if (!archive->items.count(kManifest)) return refuse<Manifest>("no manifest.json");
  auto manifest = readEntry(*archive, kManifest);
  if (!manifest) return Result<Manifest>::fail(manifest.error());
  return parseManifest(*manifest);
}

}  // namespace qm::pack
