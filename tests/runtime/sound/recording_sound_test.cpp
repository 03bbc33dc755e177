/*
 * Checks the sound backend that logs requests instead of playing them. Each play, stop or
 * effective volume change adds an entry with a rising sequence number, while a separate record of
 * what each channel holds answers isPlaying(), playing() and volume(). The two can differ: a play
 * of an undefined name is logged but leaves its channel alone.
 */
#include "runtime/sound/recording_sound.h"

#include <gtest/gtest.h>

namespace qm::sound {
namespace {

using Kind = SoundEntry::Kind;

TEST(RecordingSound, RecordsRequestsInOrderAndClears) {
  RecordingSound s;
  s.play("click", uiChannel("click"), 0.5f, false);
  s.play("theme", std::string(kMusicChannel), 2.0f, true);  // clamped
  s.stopChannel(std::string(kMusicChannel));
  s.stopAll();

  const auto& e = s.entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].kind, Kind::Play);
  EXPECT_EQ(e[0].className, "click");
  EXPECT_EQ(e[0].channel, "ui:click");
  EXPECT_FLOAT_EQ(e[0].volume, 0.5f);
  EXPECT_FALSE(e[0].loop);
  EXPECT_TRUE(e[1].loop);
  EXPECT_FLOAT_EQ(e[1].volume, 1.0f);
  EXPECT_EQ(e[2].kind, Kind::Stop);
  EXPECT_EQ(e[2].channel, "music");
  EXPECT_EQ(e[3].kind, Kind::StopAll);
  for (size_t i = 1; i < e.size(); ++i) EXPECT_LT(e[i - 1].seq, e[i].seq);

  s.clear();
  EXPECT_TRUE(s.entries().empty());
  s.play("x", "a", 1, false);
  // Numbers start at 0, so the four requests above took 0 to 3, and clear() drops the entries
  // without resetting the counter.
  EXPECT_EQ(s.entries()[0].seq, 4u) << "order keeps counting across clear()";
}

TEST(RecordingSound, ChannelPlaysUntilStoppedOrReplaced) {
  RecordingSound s;
  s.play("door", "effects", 1, false);
  // The sound doesn't loop, yet it counts as playing until something replaces or stops it.
  EXPECT_TRUE(s.isPlaying("effects"));
  s.play("key", "effects", 1, false);  // a new cue replaces the previous one
  EXPECT_EQ(s.playing("effects"), "key");
  s.play("theme", "music", 1, true);
  s.stopChannel("effects");
  EXPECT_FALSE(s.isPlaying("effects"));
  EXPECT_EQ(s.playingChannels(), std::vector<std::string>{"music"});
  s.stopAll();
  EXPECT_FALSE(s.isPlaying("music"));
}

TEST(RecordingSound, UndefinedNamePlaysNothingAndLeavesChannel) {
  RecordingSound s;
  s.setResolver([](const std::string& name) -> std::optional<SoundAsset> {
    // An empty asset means a defined name without a file, while nullopt below means the name is
    // unknown; the two are treated differently.
    if (name == "silent") return SoundAsset{};
    if (name == "door") return SoundAsset{{1, 2, 3}};
    return std::nullopt;
  });
  s.play("door", "effects", 1, false);
  s.play("nobody", "effects", 1, false);
  ASSERT_EQ(s.entries().size(), 2u);
  // The request stays in the log, marked as undefined, so a test can spot a wrong name.
  EXPECT_FALSE(s.entries()[1].defined);
  EXPECT_EQ(s.playing("effects"), "door");
  // A defined sound without a file still takes the channel.
  s.play("silent", "effects", 1, false);
  EXPECT_EQ(s.playing("effects"), "silent");
}

TEST(RecordingSound, VolumeChangesOfAPlayingSoundAreRecordedOnce) {
  RecordingSound s;
  const std::string music(kMusicChannel);
  s.setVolume(music, 0.3f);  // nothing playing: nothing to change
  EXPECT_TRUE(s.entries().empty());
  s.play("theme", music, 1, true);
  s.play("door", "fx1", 1, false);
  for (int tick = 0; tick < 30; ++tick) s.setVolume(music, 0.3f);  // as a caller does every tick
  s.setVolume(music, 1);
  // Two plays and two volume changes: of the thirty equal calls only the first changes anything,
  // and the return to 1 is the second change.
  ASSERT_EQ(s.entries().size(), 4u);
  EXPECT_EQ(s.entries()[2].kind, Kind::Volume);
  EXPECT_EQ(s.entries()[2].className, "theme");
  EXPECT_FLOAT_EQ(s.entries()[2].volume, 0.3f);
  EXPECT_FLOAT_EQ(s.entries()[3].volume, 1.0f);
  EXPECT_EQ(s.volume(music), 1.0f);
  EXPECT_EQ(s.volume("fx1"), 1.0f) << "other channels keep theirs";
  s.setVolume(music, 0.3f);
  s.play("theme", music, 0.8f, true);  // a new play sets its own volume
  EXPECT_EQ(s.volume(music), 0.8f);
  // Counts play requests for the name, including the one that replaced the same sound on its
  // channel.
  EXPECT_EQ(s.plays("theme"), 2);
  s.stopChannel(music);
  // A stopped channel has no volume at all, rather than 0 or its last value.
  EXPECT_FALSE(s.volume(music));
}

}  // namespace
}  // namespace qm::sound
