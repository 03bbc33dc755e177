// Every sound class in the built packs has real audio: a file that decodes, is not silent, and
// is not another cue's file.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "runtime/pack/pack.h"

// With a display present, SDL's audio start-up opens the system's D-Bus library, which keeps an
// allocation for the life of the process; only that library's leaks are let through.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace fs = std::filesystem;

namespace qm::pack {
namespace {

std::vector<std::uint8_t> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Mixer {
  Mixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  ~Mixer() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool ok = false;
};

TEST(PackSounds, EverySoundClassDecodesToAudibleDistinctSound) {
  const fs::path packs = QM_PACK_DIR;
  std::string keyHex;
  {
    std::ifstream in(packs / "signing.pub");
    std::getline(in, keyHex);
  }
  auto key = publicKeyFromHex(keyHex);
  ASSERT_TRUE(key) << key.error();
  Mixer mixer;
  ASSERT_TRUE(mixer.ok) << SDL_GetError();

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

      SDL_RWops* rw = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
      Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
      if (rw) SDL_RWclose(rw);
      ASSERT_TRUE(chunk) << Mix_GetError();
      // 16-bit stereo at 44.1 kHz after loading.
      const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
      const std::size_t n = chunk->alen / 2;
      int peak = 0;
      for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{s[i]}));
      seconds[c.name] = static_cast<double>(n) / 2 / 44100;
      Mix_FreeChunk(chunk);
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
