// Every sound class in the built packs has real audio: a file that decodes, is not silent, and
// is not another cue's file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "runtime/pack/pack.h"
#include "runtime/sound/decoded_sound.h"
#include "runtime/sound/mixer_sound.h"

namespace fs = std::filesystem;

namespace qm::pack {
namespace {

std::vector<std::uint8_t> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PackSounds, EverySoundClassDecodesToAudibleDistinctSound) {
  const fs::path packs = QM_PACK_DIR;
  std::string keyHex;
  {
    std::ifstream in(packs / "signing.pub");
    std::getline(in, keyHex);
  }
  auto key = publicKeyFromHex(keyHex);
  ASSERT_TRUE(key) << key.error();
  const int rate = sound::MixerSound::Options{}.frequency;

  std::map<std::vector<std::uint8_t>, std::string> seen;  // file -> the class that has it
  std::map<std::string, double> seconds;
  for (const auto& e : fs::directory_iterator(packs)) {
    if (e.path().extension() != ".qpk") continue;
    const std::string module = e.path().stem().string();
    auto bytes = slurp(e.path());
    auto pack = openPack(bytes, module, *key);
    ASSERT_TRUE(pack) << module << ": " << pack.error();
    for (const auto& c : pack->content.classes) {
      if (c.kind != "sound") continue;
      SCOPED_TRACE(module + "." + c.name);
      ASSERT_FALSE(c.sound.empty()) << "a silent sound";
      auto it = pack->assets.find(c.sound);
      ASSERT_NE(it, pack->assets.end());
      auto [other, fresh] = seen.emplace(it->second.copy(), c.name);
      EXPECT_TRUE(fresh) << "the same file as " << other->second;

      // Decoded as the game's mixer decodes it.
      auto decoded = sound::DecodedSound::open(it->second.copy(), rate);
      ASSERT_TRUE(decoded) << "does not decode";
      const bool ogg =
          it->second.size() > 4 && std::equal(it->second.begin(), it->second.begin() + 4, "OggS");
      if (ogg) {
        EXPECT_FALSE(decoded->complete()) << "not at the mixer's rate: decoded whole";
      }
      decoded->decodeAll();
      const std::int16_t* s = decoded->samples();
      const std::size_t n = decoded->ready() * static_cast<std::size_t>(decoded->channels());
      int peak = 0;
      for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{s[i]}));
      seconds[c.name] = static_cast<double>(decoded->ready()) / rate;
      EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
      EXPECT_GE(seconds[c.name], 0.02) << "too short to hear";
    }
  }
  // The shell's cues are among them, and the title music is a loop of a few seconds.
  for (const char* cue :
       {"bgSnd", "arrowsnd", "panelpop", "thunder", "flash", "swoosh", "coincollect"})
    EXPECT_TRUE(seconds.count(cue)) << cue;
  EXPECT_GE(seconds["bgSnd"], 2.0);
}

}  // namespace
}  // namespace qm::pack
