/*
 * Creates Ed25519 signing keys and converts them to and from hexadecimal text. Text from a string
 * or a file goes through fromHex(), which trims outer whitespace and then wants the exact digit
 * count. Secret keys are also checked for halves that agree, and their bytes are wiped on
 * destruction.
 */
#include <sodium.h>

#include <cctype>
#include <fstream>

#include "runtime/pack/pack.h"
#include "runtime/pack/sodium_ready.h"

namespace qm::pack {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <size_t N>
bool fromHex(std::string_view hex, std::array<uint8_t, N>& out) {
  hex = trim(hex);
  if (hex.size() != 2 * N) return false;
  size_t len = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium_hex2bin may stop at a character that is not a hex digit and still
  // return 0, so len and end must show that all the digits were used.
  return sodium_hex2bin(out.data(), N, hex.data(), hex.size(), nullptr, &len, &end) == 0 &&
         len == N && end == hex.data() + hex.size();
}

template <size_t N>
std::string hexOf(const std::array<uint8_t, N>& bytes) {
  // sodium_bin2hex also writes a terminating zero, so N = 32 needs 65 characters, and pop_back()
  // drops the last.
  std::string s(2 * N + 1, '\0');
  sodium_bin2hex(s.data(), s.size(), bytes.data(), N);
  s.pop_back();
  return s;
}

}  // namespace

SecretKey::~SecretKey() {
  // A plain memset just before the object dies could be optimised away; sodium_memzero is not.
  sodium_memzero(bytes.data(), bytes.size());
}

KeyPair generateKeyPair() {
  static_assert(crypto_sign_PUBLICKEYBYTES == 32 && crypto_sign_SECRETKEYBYTES == 64);
  detail::sodiumReady();
  KeyPair kp;
  crypto_sign_keypair(kp.publicKey.bytes.data(), kp.secretKey.bytes.data());
  return kp;
}

std::string toHex(const PublicKey& key) {
  return hexOf(key.bytes);
}
std::string toHex(const SecretKey& key) {
  return hexOf(key.bytes);
}

Result<PublicKey> publicKeyFromHex(std::string_view hex) {
  PublicKey k;
  if (!fromHex(hex, k.bytes))
    return Result<PublicKey>::fail("a public key is 64 hexadecimal digits");
  return k;
}

Result<SecretKey> secretKeyFromHex(std::string_view hex) {
  detail::sodiumReady();
  SecretKey k;
  if (!fromHex(hex, k.bytes))
    return Result<SecretKey>::fail("a secret key is 128 hexadecimal digits");
  // The key holds its seed and its public half; a damaged file shows as a mismatch.
  std::array<uint8_t, 32> pk{};
  SecretKey check;
  // Reads the first 32 bytes of k as the seed and rebuilds all 64, so a changed digit in either
  // half fails the comparison.
  crypto_sign_seed_keypair(pk.data(), check.bytes.data(), k.bytes.data());
  if (sodium_memcmp(check.bytes.data(), k.bytes.data(), k.bytes.size()) != 0)
    return Result<SecretKey>::fail("the secret key is damaged (its halves do not match)");
  return k;
}

PublicKey publicKeyOf(const SecretKey& key) {
  PublicKey p;
  // Extracts the public half stored in the key instead of deriving it from the seed, so it relies
  // on the halves matching.
  crypto_sign_ed25519_sk_to_pk(p.bytes.data(), key.bytes.data());
  return p;
}

Result<PublicKey> publicKeyFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<PublicKey>::fail("cannot read \"" + path + "\"");
  // A key is 64 digits; anything much longer is not a key file.
  std::string text(256, '\0');
  // A short read is the normal case, and gcount() gives the real length. A file of 256 bytes still
  // passes the peek() test below; one of 257 does not.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.peek() != std::char_traits<char>::eof())
    return Result<PublicKey>::fail("\"" + path + "\" is too long for a key file");
  auto key = publicKeyFromHex(text);
  if (!key) return Result<PublicKey>::fail("\"" + path + "\": " + key.error());
  return key;
}

}  // namespace qm::pack
