#include "runtime/sound/mixer_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "tests/runtime/sound/test_sounds.h"

// With a display present, SDL's audio start-up opens the system's D-Bus library, which keeps an
// allocation for the life of the process. Only that library's leaks are let through, so leaks in
// our own sound code still fail these tests with and without DISPLAY.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace qm::sound {
namespace {

using testing::tinyOgg;
using testing::tinyWav;

SoundResolver library() {
  return [](const std::string& name) -> std::optional<SoundAsset> {
    if (name == "beep") return SoundAsset{tinyWav()};
    if (name == "long") return SoundAsset{tinyWav(80000)};  // ten seconds
    if (name == "song") return SoundAsset{tinyOgg(8820)};   // 0.4 s, decoded as it plays
    if (name == "cue") return SoundAsset{tinyOgg(2205)};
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

// Waits up to three seconds of real time (the drivers play in real time) for done().
template <typename F>
bool eventually(F done) {
  for (int waited = 0; waited < 3000; waited += 5) {
    if (done()) return true;
    SDL_Delay(5);
  }
  return done();
}

TEST_P(MixerSoundTest, ASoundAskedForBeforeItIsDecodedPlaysFromItsStartOnceReady) {
  MixerSound s;
  s.setResolver(library());
  s.holdDecoding(true);
  s.play("song", "music", 1, true);
  s.play("cue", "fx", 1, false);
  EXPECT_TRUE(s.isPlaying("music"));
  SDL_Delay(100);
  EXPECT_EQ(s.position("music"), 0u) << "waits at its start rather than skipping";
  EXPECT_EQ(s.position("fx"), 0u);
  s.holdDecoding(false);
  EXPECT_TRUE(eventually([&] { return !s.isPlaying("fx"); })) << "the cue plays to its end";
  // The loop is decoded a little ahead of itself as it plays, and goes round.
  std::size_t furthest = 0;
  EXPECT_TRUE(eventually([&] {
    const std::size_t at = s.position("music").value_or(0);
    furthest = std::max(furthest, at);
    return at + 2000 < furthest;
  }));
  EXPECT_GT(furthest, 6000u);
  EXPECT_TRUE(s.isPlaying("music"));
}

TEST_P(MixerSoundTest, ASoundStoppedPartWayPlaysToItsEndWhenStartedAgain) {
  MixerSound::Options options;
  options.decodeAhead = 0.1;  // the song is four lookaheads long
  MixerSound s(options);
  s.setResolver(library());
  s.play("song", "music", 1, false);
  EXPECT_TRUE(eventually([&] { return s.position("music").value_or(0) > 0; }));
  s.stopChannel("music");
  SDL_Delay(300);  // the worker has nothing playing to keep ahead of
  s.play("song", "again", 1, false);
  EXPECT_TRUE(eventually([&] { return !s.isPlaying("again"); })) << "starved part way";
}

TEST_P(MixerSoundTest, StoppingOrDroppingSoundsWhileTheyDecodeIsSafe) {
  for (int round = 0; round < 3; ++round) {
    MixerSound::Options options;
    options.decodeAhead = 0.05;
    MixerSound s(options);
    s.setResolver(library());
    s.play("song", "music", 1, true);
    s.play("cue", "fx", 1, false);
    if (round == 0) s.stopAll();
    if (round == 1) s.setResolver(library());  // the cache, and what it was decoding, dropped
    s.play("song", "music", 0.5f, true);
    EXPECT_TRUE(s.isPlaying("music"));
    SDL_Delay(round * 20);
  }  // destroyed mid-decode: the worker stops and nothing is left behind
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
