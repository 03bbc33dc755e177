// The shell's effect cues: overlapping effects, the effects switch and soundStop.
#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

using Kind = sound::SoundEntry::Kind;

// Setup runs past the intro, which plays cues of its own, and then clears the record, so each test
// sees only the entries it causes.
struct SoundCues : ::testing::Test {
  ShellFixture f;
  void SetUp() override {
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    f.sound().clear();
  }
  shell::AppShell& sh() { return f.shell(); }
  // Channels of the effects played since the last clear, in order.
  std::vector<std::string> effectChannels() {
    // The channel name is not checked, so the result is effects only as long as nothing else
    // records a Play after the clear.
    std::vector<std::string> out;
    for (const auto& e : f.sound().entries())
      if (e.kind == Kind::Play) out.push_back(e.channel);
    return out;
  }
};

TEST_F(SoundCues, EveryEarlierEffectPlaysOnAndSoundStopEndsOnlyTheLatest) {
  const std::vector<std::string> cues = {"arrowsnd", "panelpop",    "thunder",  "flash",
                                         "swoosh",   "coincollect", "arrowsnd", "panelpop",
                                         "thunder",  "flash",       "swoosh",   "arrowsnd"};
  for (const auto& c : cues) sh().Playsound(c);
  std::vector<std::string> channels = effectChannels();
  ASSERT_EQ(channels.size(), cues.size());
  // A channel taken over by a different cue would show here: if the ninth cue reused the first
  // one's channel, it would report "thunder" instead of "arrowsnd".
  for (size_t i = 0; i < channels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.sound().playing(channels[i]), cues[i]) << "no later cue cuts this one";
  }
  for (const auto& e : f.sound().entries()) EXPECT_EQ(e.kind, Kind::Play);

  sh().soundStop();
  EXPECT_FALSE(f.sound().isPlaying(channels.back()));
  // The bound leaves out the last channel, so with twelve cues indexes 0 to 10 must still be
  // playing.
  for (size_t i = 0; i + 1 < channels.size(); ++i) EXPECT_TRUE(f.sound().isPlaying(channels[i]));
  EXPECT_EQ(f.sound().entries().back().kind, Kind::Stop);
}

TEST_F(SoundCues, EffectsOffSilencesTheCuesButNotTheMusic) {
  sh().bgsoundon = true;
  sh().gamesound1();
  // Clearing drops the logged entries but not what is playing, so the log can be expected empty
  // while the music channel still reports "bgSnd".
  f.sound().clear();
  sh().effctsound = false;
  sh().ClickSound();
  sh().panelSoundFun();
  sh().Playsound("thunder");
  EXPECT_TRUE(f.sound().entries().empty());
  EXPECT_EQ(f.sound().playing(std::string(sound::kMusicChannel)), "bgSnd");
}

TEST(SoundCuesAtStart, SoundStopBeforeAnyEffectDoesNothing) {
  ShellFixture f;
  f.launch();
  f.shell().effctsound = false;  // the intro plays none
  f.sound().clear();
  f.shell().soundStop();
  EXPECT_TRUE(f.sound().entries().empty());
}

}  // namespace
}  // namespace qm::testing
