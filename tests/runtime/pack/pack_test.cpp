/*
 * Tests the signed pack format by building packs, damaging them in controlled ways and opening
 * them again. Most refusal cases take a good pack apart with unzipAll(), change one thing, re-sign
 * the manifest where the signature is not the point, and write it back with zipAll(); the altered
 * pack thus passes the earlier checks and meets the one under test. openPack() and verifyPack()
 * are expected to agree on the refusals in that table. Other tests cover round trips, keys, asset
 * lifetime, declared sizes and what buildPack() itself rejects.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <zip.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"
#include "runtime/pack/zip_layout.h"

namespace qm::pack {
namespace {

using Bytes = std::vector<uint8_t>;
using Entries = std::map<std::string, Bytes>;
using json = nlohmann::json;

Bytes bytesOf(std::string_view s) {
  return Bytes(s.begin(), s.end());
}
std::string textOf(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// Returns lowercase hex, the form in which the manifest lists hashes. The buffer is 65 long: two
// digits for each of 32 bytes and the terminating zero.
std::string sha256(const Bytes& b) {
  unsigned char d[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(d, b.data(), b.size());
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, d, sizeof d);
  return hex;
}

// Raw zip helpers, so tests can build packs the builder never would.
Entries unzipAll(const Bytes& pack) {
  Entries out;
  zip_error_t err;
  zip_source_t* src = zip_source_buffer_create(pack.data(), pack.size(), 0, &err);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!za) {
    // Not fatal, since the function has to return a value; the empty map then makes the caller's
    // test fail too.
    ADD_FAILURE() << "cannot unzip the test pack";
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, i, 0, &st);
    // Sized from the directory's uncompressed length, so the single read below takes in the whole
    // entry.
    Bytes data(st.size);
    zip_file_t* f = zip_fopen_index(za, i, 0);
    zip_fread(f, data.data(), data.size());
    zip_fclose(f);
    out[st.name] = data;
  }
  zip_discard(za);
  return out;
}

// The same layout the builder writes, so a test's change is the only difference.
Bytes zipAll(const Entries& entries) {
  std::vector<detail::ZipEntry> layout;
  // The map iterates in name order, so the same entries give the same layout.
  for (const auto& [name, data] : entries) layout.push_back({name, data});
  return detail::writeStoredZip(layout);
}

// An ordinary zip tool's output: same entries, deflated (or only those named), its own metadata.
Bytes zipWithLibzip(const Entries& entries, const std::set<std::string>& deflated = {}) {
  zip_error_t err;
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  // Closing the archive drops its reference to the source. The extra one taken here keeps the
  // written bytes readable afterwards and is given back by zip_source_free() at the end.
  zip_source_keep(out);
  for (const auto& [name, data] : entries) {
    zip_int64_t i =
        zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
    // An empty set means that everything is deflated, not that nothing is.
    const bool deflate = deflated.empty() || deflated.count(name);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(i),
                             deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  // The archive is written out to the source at this point; before it there is nothing to read
  // back.
  zip_close(za);
  zip_source_open(out);
  zip_source_seek(out, 0, SEEK_END);
  // The position after seeking to the end is the size of the output.
  Bytes result(static_cast<size_t>(zip_source_tell(out)));
  zip_source_seek(out, 0, SEEK_SET);
  zip_source_read(out, result.data(), result.size());
  zip_source_close(out);
  zip_source_free(out);
  return result;
}

// A small valid module with a class that is bound to code, a plain class placed as its child, and
// a sound that needs an asset. The refusal cases depend on its names and on Room1's three states,
// so changing them means changing the expected messages too.
content::ContentSet demoContent() {
  content::ContentSet s;
  s.module = "QL_1";
  s.version = 2;
  content::ClassDef room;
  room.name = "Room1";
  room.binds = "Room1";
  room.stateCount = 3;
  room.states = {{3, {"end"}, {{"stop", ""}}, std::nullopt, {}}};
  content::ChildPlacement door;
  door.name = "door";
  door.className = "Door";
  room.children = {door};
  content::ClassDef doorClass;
  doorClass.name = "Door";
  content::ClassDef creak;
  creak.name = "Creak";
  creak.kind = "sound";
  creak.sound = "assets/sounds/creak.mp3";
  s.classes = {room, doorClass, creak};
  // The source path is set on each class but takes no part in what a pack is expected to hold.
  for (auto& c : s.classes) c.sourceFile = "content/QL_1/classes/room.json";
  return s;
}

class PackTest : public ::testing::Test {
 protected:
  // Two independent pairs: key is the one the tests open packs with, and otherKey yields
  // signatures or checks that must not match.
  KeyPair key = generateKeyPair();
  KeyPair otherKey = generateKeyPair();
  Entries assets = {{"assets/sounds/creak.mp3", bytesOf("ID3 creak")},
                    {"assets/images/Door/1.png", bytesOf("\x89PNG door")}};

  // On failure records the error and returns empty bytes, so the calling test goes on to fail by
  // its own checks.
  Bytes build(const content::ContentSet& set, const SecretKey& k) {
    auto r = buildPack(set, assets, k);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : Bytes{};
  }
  Bytes good() { return build(demoContent(), key.secretKey); }

  // Re-signs the manifest with our key after a test changed it.
  void sign(Entries& e) {
    // The reference stays valid when manifest.sig is inserted below, because a std::map does not
    // move its elements.
    const Bytes& m = e["manifest.json"];
    Bytes sig(crypto_sign_BYTES);
    crypto_sign_detached(sig.data(), nullptr, m.data(), m.size(), key.secretKey.bytes.data());
    e["manifest.sig"] = sig;
  }
  // Parses, edits and writes the manifest anew. The text may be formatted differently afterwards,
  // which is harmless because the signature is made over the new bytes.
  void editManifest(Entries& e, const std::function<void(json&)>& edit) {
    json m = json::parse(textOf(e["manifest.json"]));
    edit(m);
    e["manifest.json"] = bytesOf(m.dump());
    sign(e);
  }
  // Replaces an entry and lists it with its hash in a re-signed manifest.
  void putListed(Entries& e, const std::string& name, const Bytes& data) {
    e[name] = data;
    // With hash and signature both right, the entry can be refused only for its name, its content
    // or how it is stored.
    editManifest(e, [&](json& m) { m["entries"][name] = sha256(data); });
  }
};

TEST_F(PackTest, RoundTrip) {
  const Bytes pack = good();
  auto loaded = openPack(pack, "QL_1", key.publicKey);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->manifest.module, "QL_1");
  EXPECT_EQ(loaded->manifest.version, 2);
  // Maps each class to the code it binds; Door and Creak bind none and so carry an empty string.
  EXPECT_EQ(loaded->manifest.classes,
            (std::map<std::string, std::string>{{"Creak", ""}, {"Door", ""}, {"Room1", "Room1"}}));
  Entries opened;
  for (const auto& [name, data] : loaded->assets) opened[name] = data.copy();
  EXPECT_EQ(opened, assets);
  content::ContentSet expected = demoContent();
  // The set passed to the builder lists no assets; the opened one names those found in the pack,
  // so they are added here before comparing.
  expected.assets = {"assets/images/Door/1.png", "assets/sounds/creak.mp3"};
  EXPECT_EQ(content::toNormalized(loaded->content), content::toNormalized(expected));
  EXPECT_TRUE(verifyPack(pack, "QL_1", key.publicKey));
  // Same input, same bytes: rebuilding an unchanged module changes nothing.
  EXPECT_EQ(good(), pack);
}

// The assets are views into the file as read, not copies of it, and keep its bytes alive after
// the pack and every other holder of the file are gone.
TEST_F(PackTest, AssetsAreViewsIntoTheFileThatKeepItAlive) {
  SharedBytes file(good());
  SharedBytes creak;
  {
    auto loaded = openPack(file, "QL_1", key.publicKey);
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(loaded->assets.size(), 2u);
    for (const auto& [name, data] : loaded->assets) {
      // Strictly inside on both sides: a view has the entry's local header before it and the zip
      // directory after it. A copy would lie outside the file's range altogether.
      EXPECT_TRUE(data.begin() > file.begin() && data.end() < file.end()) << name;
      EXPECT_EQ(data.copy(), assets.at(name)) << name;
    }
    creak = loaded->assets.at("assets/sounds/creak.mp3");
  }
  // Drops the test's own hold on the file. The loaded pack is already gone with its block, so the
  // creak view is now the sole owner left.
  file = SharedBytes();
  EXPECT_EQ(creak.copy(), bytesOf("ID3 creak"));
}

TEST_F(PackTest, KeysRoundTripThroughHex) {
  // A trailing line break is accepted, as when a key is read from a text file.
  auto pub = publicKeyFromHex(toHex(key.publicKey) + "\n");
  ASSERT_TRUE(pub);
  EXPECT_EQ(pub->bytes, key.publicKey.bytes);
  auto sec = secretKeyFromHex(toHex(key.secretKey));
  ASSERT_TRUE(sec);
  EXPECT_EQ(publicKeyOf(*sec).bytes, key.publicKey.bytes);
  EXPECT_FALSE(publicKeyFromHex("abcd"));
  // The right length, 64 digits, but g is not a hex digit; the case before it has valid digits and
  // the wrong length.
  EXPECT_FALSE(publicKeyFromHex(std::string(64, 'g')));
  std::string damaged = toHex(key.secretKey);
  // Digit 100 belongs to byte 50. An Ed25519 secret key in libsodium's form keeps the public key
  // in bytes 32 to 63, so the two halves no longer fit together and the damage can be detected.
  damaged[100] = damaged[100] == '0' ? '1' : '0';
  auto bad = secretKeyFromHex(damaged);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("damaged"), std::string::npos);
}

TEST_F(PackTest, RefusesEveryChangedByte) {
  const Bytes pack = good();
  // Every byte position, each flipped alone: none may load, none may crash.
  for (size_t i = 0; i < pack.size(); ++i) {
    Bytes bad = pack;
    bad[i] ^= 0x01;
    auto r = openPack(bad, "QL_1", key.publicKey);
    EXPECT_FALSE(r) << "byte " << i << " changed and the pack still opened";
    if (!r) {
      // rfind() with position 0 tests for a prefix: the refusal has to start with this text,
      // whichever check raised it.
      EXPECT_EQ(r.error().rfind("pack refused: ", 0), 0u) << r.error();
    }
  }
}

// Entries are read in place, so nothing may stand before, between or after them: bytes around a
// signed pack (which a zip reader would skip or take as a prefix) make it refused.
TEST_F(PackTest, BytesAroundTheEntriesAreRefused) {
  const Bytes pack = good();
  const Bytes junk = bytesOf("junk");
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes appended = pack;
  appended.insert(appended.end(), junk.begin(), junk.end());
  Bytes prepended = junk;
  prepended.insert(prepended.end(), pack.begin(), pack.end());
  // Two complete copies: the second one's directory is intact, so a reader that looks from the end
  // backwards would find a usable archive.
  Bytes twice = pack;
  twice.insert(twice.end(), pack.begin(), pack.end());
  const Case cases[] = {{"appended", appended}, {"prepended", prepended}, {"twice", twice}};
  for (const auto& c : cases) {
    auto r = openPack(c.bytes, "QL_1", key.publicKey);
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.error().rfind("pack refused: ", 0), 0u) << c.what << ": " << r.error();
  }
}

TEST_F(PackTest, RefusalTable) {
  // make is a function, so a pack is built only when its row is reached. module is the name to
  // open the pack as, and just the wrong-name row changes it.
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    std::string expected;
    std::string module = "QL_1";
  };
  const Case cases[] = {
      {"signed with another key", [&] { return build(demoContent(), otherKey.secretKey); },
       "bad signature"},
      {"signed with another key, an asset damaged too",  // the signature is checked first
       [&] {
         Bytes b = build(demoContent(), otherKey.secretKey);
         const std::string data = "ID3 creak";
         // The asset's text can be found in the pack because entries are stored as they are. Index
         // 4 is the c of creak.
         auto at = std::search(b.begin(), b.end(), data.begin(), data.end());
         *(at + 4) = 'C';  // its checksum no longer matches
         return b;
       },
       "bad signature"},
      {"another module's name", [&] { return good(); }, R"(holds module "QL_1", expected "QL_2")",
       "QL_2"},
      {"not a zip", [&] { return bytesOf("PK\x03\x04 but nothing more"); }, "not a valid zip"},
      {"empty file", [&] { return Bytes{}; }, "not a valid zip"},
      {"truncated",
       [&] {
         Bytes b = good();
         // The zip directory sits at the end of the file, so cutting off half loses it.
         b.resize(b.size() / 2);
         return b;
       },
       "not a valid zip"},
      {"rewritten by another zip tool", [&] { return zipWithLibzip(unzipAll(good())); },
       "not laid out as a pack"},
      // 32 MB of zeros in a few kilobytes: refused from the directory, never inflated.
      {"a compressed entry (a zip bomb)",
       [&] {
         Entries e = unzipAll(good());
         // Listed with the right hash and signed, so that the way it is stored is the only thing
         // wrong with the pack.
         putListed(e, "assets/zeros.bin", Bytes(32u << 20, 0));
         // Just this entry is deflated and the others stay stored, so the message has to name this
         // one.
         return zipWithLibzip(e, {"assets/zeros.bin"});
       },
       R"(not laid out as a pack: entry "assets/zeros.bin" is compressed)"},
      {"unsigned",
       [&] {
         Entries e = unzipAll(good());
         // The manifest is still correct; it merely has no signature next to it.
         e.erase("manifest.sig");
         return zipAll(e);
       },
       "no manifest.sig"},
      {"changed asset, hashes left alone",
       [&] {
         Entries e = unzipAll(good());
         // The same nine bytes in length, so sizes still agree and it takes the signed hash to
         // notice the change.
         e["assets/sounds/creak.mp3"] = bytesOf("ID3 CREAK");
         return zipAll(e);
       },
       R"(entry "assets/sounds/creak.mp3" does not match its hash)"},
      {"manifest edited, not re-signed",
       [&] {
         Entries e = unzipAll(good());
         // A trailing space leaves the JSON's meaning alone, but the signature covers the exact
         // bytes.
         e["manifest.json"].push_back(' ');
         return zipAll(e);
       },
       "bad signature"},
      {"manifest not JSON",
       [&] {
         Entries e = unzipAll(good());
         e["manifest.json"] = bytesOf("{\"format\": 1,");
         // Signed after the damage; otherwise the case would end at the signature and not reach
         // the parser.
         sign(e);
         return zipAll(e);
       },
       "manifest.json is not valid JSON"},
      {"manifest without module",
       [&] {
         Entries e = unzipAll(good());
         editManifest(e, [](json& m) { m.erase("module"); });
         return zipAll(e);
       },
       R"(manifest: "module" must be a name)"},
      {"manifest format 2",
       [&] {
         Entries e = unzipAll(good());
         editManifest(e, [](json& m) { m["format"] = 2; });
         return zipAll(e);
       },
       "unsupported format 2"},
      {"entries of the wrong type",
       [&] {
         Entries e = unzipAll(good());
         // A number where a hash string belongs: a wrong type has to give a refusal, not an
         // exception from the JSON library.
         editManifest(e, [](json& m) { m["entries"]["content.json"] = 5; });
         return zipAll(e);
       },
       R"("entries" must map entry names to hashes)"},
      {"listed entry missing",
       [&] {
         Entries e = unzipAll(good());
         // The manifest still lists the image, so the check has to run from the list to the
         // archive. The next case covers the opposite direction.
         e.erase("assets/images/Door/1.png");
         return zipAll(e);
       },
       R"(listed entry "assets/images/Door/1.png" is missing)"},
      {"entry not listed",
       [&] {
         Entries e = unzipAll(good());
         // The manifest is unchanged and its signature holds, so only a comparison of the archive
         // with the list reveals the extra entry.
         e["assets/extra.bin"] = bytesOf("smuggled");
         return zipAll(e);
       },
       R"(entry "assets/extra.bin" is not listed)"},
      {"parent-directory entry name",
       [&] {
         Entries e = unzipAll(good());
         // The path starts with assets/ and then climbs out of it, so looking at the prefix alone
         // would not be enough.
         putListed(e, "assets/../../evil.sh", bytesOf("#!/bin/sh"));
         return zipAll(e);
       },
       R"(unsafe entry name "assets/../../evil.sh")"},
      {"absolute entry name",
       [&] {
         Entries e = unzipAll(good());
         putListed(e, "/etc/evil", bytesOf("x"));
         return zipAll(e);
       },
       R"(unsafe entry name "/etc/evil")"},
      {"manifest classes differ from content",
       [&] {
         Entries e = unzipAll(good());
         // A valid manifest in itself; the contradiction shows only when content.json is read as
         // well.
         editManifest(e, [](json& m) { m["classes"]["Room1"] = "SomethingElse"; });
         return zipAll(e);
       },
       "the manifest's classes do not match content.json's"},
      {"content fails validation",
       [&] {
         Entries e = unzipAll(good());
         std::string c = textOf(e["content.json"]);
         // Relies on content.json being written with a space after the colon. If that changed,
         // find() would give npos and replace() would throw, so the case cannot pass unnoticed
         // with unchanged content.
         const std::string from = "\"toState\": 1";
         c.replace(c.find(from), from.size(), "\"toState\": 9");
         putListed(e, "content.json", bytesOf(c));
         return zipAll(e);
       },
       R"(class "Room1", child "door": state range 1-9 is outside 1..3)"},
      {"content for another module",
       [&] {
         content::ContentSet other = demoContent();
         // Only the module name differs. The foreign content is valid and correctly listed, so the
         // comparison with the manifest is what must catch it.
         other.module = "QL_9";
         Entries e = unzipAll(good());
         Entries o = unzipAll(build(other, key.secretKey));
         putListed(e, "content.json", o["content.json"]);
         return zipAll(e);
       },
       "content.json is for QL_9 v2, the manifest for QL_1 v2"},
  };
  for (const auto& tc : cases) {
    const Bytes pack = tc.make();
    auto r = openPack(pack, tc.module, key.publicKey);
    ASSERT_FALSE(r) << tc.what;
    // A row has to fail for its own reason; a refusal by some other check would not count.
    EXPECT_NE(r.error().find(tc.expected), std::string::npos)
        << tc.what << "\n  expected: " << tc.expected << "\n  got: " << r.error();
    EXPECT_FALSE(verifyPack(pack, tc.module, key.publicKey)) << tc.what;
  }
}

TEST_F(PackTest, WrongPublicKeyRefused) {
  // The reverse of the wrong-signer row above: the pack is good and the reader holds the wrong
  // key.
  auto r = openPack(good(), "QL_1", otherKey.publicKey);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("bad signature"), std::string::npos) << r.error();
}

// Patches an entry's uncompressed size in both the local header and the central directory, so
// the archive stays self-consistent and only the size speaks.
Bytes withDeclaredSize(Bytes zip, const std::string& name, uint32_t size) {
  auto put32 = [&](size_t at) {
    // Zip numbers are little-endian, so the lowest byte goes first: 0xFFFFFF00 becomes 00 FF FF
    // FF.
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<uint8_t>(size >> (8 * i));
  };
  auto le16 = [&](size_t at) { return zip[at] | (zip[at + 1] << 8); };
  // 46 is the length of a central directory header without its name, so the fixed fields read
  // below stay inside the buffer.
  for (size_t i = 0; i + 46 < zip.size(); ++i) {
    const bool local = zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4;
    const bool central = zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2;
    // In a local header the name's length is at 26, the name at 30 and the uncompressed size at
    // 22. The central directory's header has them at 28, 46 and 24.
    if (local && std::string(zip.begin() + i + 30, zip.begin() + i + 30 + le16(i + 26)) == name)
      put32(i + 22);
    if (central && std::string(zip.begin() + i + 46, zip.begin() + i + 46 + le16(i + 28)) == name)
      put32(i + 24);
  }
  return zip;
}

TEST_F(PackTest, DeclaredSizesAreCappedAndChecked) {
  const Bytes pack = good();
  // Close to 4 GB is declared for nine bytes. The refusal must name the size limit, which shows
  // that the declared size itself was looked at.
  auto huge = openPack(withDeclaredSize(pack, "assets/sounds/creak.mp3", 0xFFFFFF00u), "QL_1",
                       key.publicKey);
  ASSERT_FALSE(huge);
  EXPECT_NE(huge.error().find("size limit"), std::string::npos) << huge.error();
  // A directory that understates an entry must not let extra bytes through.
  EXPECT_FALSE(
      openPack(withDeclaredSize(pack, "assets/sounds/creak.mp3", 3), "QL_1", key.publicKey));
}

TEST_F(PackTest, BuildRefusesInvalidContentAndAssetNames) {
  content::ContentSet bad = demoContent();
  // Points the door at a class the module does not have, so the builder has to validate the
  // content before packing it.
  bad.classes[0].children[0].className = "Nowhere";
  auto r = buildPack(bad, assets, key.secretKey);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find(R"(class "Nowhere" is not in module "QL_1")"), std::string::npos);

  Entries strange = assets;
  // A name that climbs out of the asset folder is stopped when building, not just when opening.
  strange["../outside.png"] = bytesOf("x");
  auto r2 = buildPack(demoContent(), strange, key.secretKey);
  ASSERT_FALSE(r2);
  EXPECT_NE(r2.error().find("must be a relative path under assets/"), std::string::npos);

  // The sound's file must be packed with it.
  Entries noSound = assets;
  noSound.erase("assets/sounds/creak.mp3");
  EXPECT_FALSE(buildPack(demoContent(), noSound, key.secretKey));
}

// Takes no key and so proves nothing about who made the pack; the result is good for reading a
// name, not for deciding to load.
TEST_F(PackTest, ManifestReadsWithoutKey) {
  auto m = readManifestUnverified(good());
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->module, "QL_1");
  // content.json and the two assets. The manifest and its signature do not list themselves.
  EXPECT_EQ(m->entries.size(), 3u);
  EXPECT_EQ(m->entries.count("content.json"), 1u);
}

}  // namespace
}  // namespace qm::pack
