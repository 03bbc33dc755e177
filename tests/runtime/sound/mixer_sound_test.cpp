#include "runtime/sound/mixer_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <SDL.h>

// With a display present, SDL's audio start-up opens the system's D-Bus library, which keeps an
// allocation for the life of the process. Only that library's leaks are let through, so leaks in
// our own sound code still fail these tests with and without DISPLAY.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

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
    if (name == "long") return SoundAsset{tinyWav(80000)};  // ten seconds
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

TEST_P(MixerSoundTest, LaterSoundsNeverCutAnEarlierOneAndEndedOnesFreeTheirChannel) {
  MixerSound s;
  s.setResolver(library());
  s.play("long", "fx0", 1, false);
  const int first = 40;
  for (int i = 1; i <= first; ++i) s.play("long", "fx" + std::to_string(i), 1, false);
  EXPECT_TRUE(s.isPlaying("fx0")) << "the earliest effect plays on";
  EXPECT_TRUE(s.isPlaying("fx" + std::to_string(first)));
  const int grown = s.mixerChannels();
  EXPECT_GT(grown, first);

  // A name whose sound has ended holds no mixer channel: fresh names reuse the silent ones.
  s.stopAll();
  for (int i = 0; i < 500; ++i) s.play("silent", "once" + std::to_string(i), 1, false);
  for (int i = 0; i < 500; ++i) s.play("long", "again" + std::to_string(i % 8), 1, false);
  EXPECT_EQ(s.mixerChannels(), grown);
  EXPECT_TRUE(s.isPlaying("again7"));

  // A short sound ends by itself and lets its name go.
  s.stopAll();
  s.play("beep", "short", 1, false);
  for (int waited = 0; s.isPlaying("short") && waited < 3000; waited += 10) SDL_Delay(10);
  EXPECT_FALSE(s.isPlaying("short"));
  s.stopChannel("short");  // harmless once ended
}

TEST_P(MixerSoundTest, VolumeOfAPlayingSoundChangesUntilTheNextPlay) {
  MixerSound s;
  s.setResolver(library());
  s.setVolume("music", 0.3f);  // before the device opens: nothing
  s.play("long", "music", 1, true);
  s.play("long", "fx", 0.5f, false);
  EXPECT_NEAR(*s.volume("music"), 1.0f, 0.01f);
  s.setVolume("music", 0.3f);
  EXPECT_NEAR(*s.volume("music"), 0.3f, 0.01f);
  EXPECT_NEAR(*s.volume("fx"), 0.5f, 0.01f) << "other channels keep theirs";
  s.setVolume("music", 7.0f);  // clamped
  EXPECT_NEAR(*s.volume("music"), 1.0f, 0.01f);
  s.setVolume("music", 0.3f);
  s.play("long", "music", 0.8f, true);  // a new play sets its own volume
  EXPECT_NEAR(*s.volume("music"), 0.8f, 0.01f);
  s.stopChannel("music");
  s.setVolume("music", 0.3f);  // silent channel: nothing
  EXPECT_FALSE(s.volume("music"));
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
