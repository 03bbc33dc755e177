#include "runtime/sound/mixer_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace qm::sound {
namespace {

// A tiny mono 16-bit PCM WAV of a square wave.
std::vector<std::uint8_t> tinyWav(int samples = 800) {
  auto put32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
  };
  auto put16 = [](std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
  };
  const std::uint32_t rate = 8000, dataBytes = static_cast<std::uint32_t>(samples) * 2;
  std::vector<std::uint8_t> v;
  for (char c : std::string("RIFF")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, 16);
  put16(v, 1);  // PCM
  put16(v, 1);  // mono
  put32(v, rate);
  put32(v, rate * 2);
  put16(v, 2);
  put16(v, 16);
  for (char c : std::string("data")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, dataBytes);
  for (int i = 0; i < samples; ++i) put16(v, (i / 20) % 2 ? 0x2000 : 0xE000);
  return v;
}

SoundResolver library() {
  return [](const std::string& name) -> std::optional<SoundAsset> {
    if (name == "beep") return SoundAsset{tinyWav()};
    if (name == "silent") return SoundAsset{};
    if (name == "broken") return SoundAsset{{'n', 'o', 't', 'a', 'w', 'a', 'v'}};
    return std::nullopt;
  };
}

class MixerSoundTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);  // the disk driver writes its output here
  }
};

TEST_P(MixerSoundTest, PlaysGeneratedWavOnHeadlessDriver) {
  MixerSound s;
  EXPECT_FALSE(s.audioOpen()) << "the device opens lazily";
  s.setResolver(library());
  s.play("beep", "music", 0.8f, true);
  ASSERT_TRUE(s.audioOpen());
  EXPECT_TRUE(s.isPlaying("music"));
  s.play("beep", "music", 0.8f, true);  // cached, replaces itself
  EXPECT_EQ(s.cachedSounds(), 1u);
  s.stopChannel("music");
  EXPECT_FALSE(s.isPlaying("music"));

  s.play("beep", "effects", 1, true);
  s.play("nobody", "effects", 1, false);  // unknown: nothing changes
  EXPECT_TRUE(s.isPlaying("effects"));
  s.play("silent", "effects", 1, false);  // defined silence replaces the cue
  EXPECT_FALSE(s.isPlaying("effects"));
  s.play("broken", "effects", 1, false);  // undecodable: silence, no crash
  EXPECT_FALSE(s.isPlaying("effects"));

  for (int i = 0; i < 40; ++i) s.play("beep", uiChannel(std::to_string(i)), 1, true);
  EXPECT_TRUE(s.isPlaying(uiChannel("39"))) << "channels grow past the first allocation";
  s.stopAll();
  EXPECT_FALSE(s.isPlaying(uiChannel("39")));
}

INSTANTIATE_TEST_SUITE_P(Drivers, MixerSoundTest, ::testing::Values("dummy", "disk"));

TEST(MixerSound, DegradesToSilenceWhenNoDeviceOpens) {
  setenv("SDL_AUDIODRIVER", "qm_no_such_driver", 1);
  MixerSound s;
  s.setResolver(library());
  s.play("beep", "music", 1, true);
  EXPECT_TRUE(s.silenced());
  EXPECT_FALSE(s.isPlaying("music"));
  s.stopChannel("music");
  s.stopAll();
}

TEST(MixerSound, WithoutResolverPlaysNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound s;
  s.play("beep", "music", 1, true);
  EXPECT_FALSE(s.isPlaying("music"));
  EXPECT_FALSE(s.audioOpen());
}

}  // namespace
}  // namespace qm::sound
