/*
 * Checks how sound files become samples at the mixer's rate. An Ogg already at that rate opens
 * with nothing decoded and grows through decodeMore() or decodeAll(), while other formats are
 * converted in full by open(). Damaged files must either fail to open or reach complete() without
 * extra frames. The input is generated in memory, so lengths and loudness are known.
 */
#include "runtime/sound/decoded_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/runtime/sound/test_sounds.h"

namespace qm::sound {
namespace {

using testing::tinyOgg;
using testing::tinyWav;

int peakOf(const DecodedSound& s) {
  int peak = 0;
  // ready() counts frames, so 1000 stereo frames are 2000 samples.
  const std::size_t n = s.ready() * static_cast<std::size_t>(s.channels());
  for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{s.samples()[i]}));
  return peak;
}

TEST(DecodedSound, OggAtTheMixerRateIsDecodedOnlyAsFarAsAsked) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    auto s = DecodedSound::open(tinyOgg(22050, 22050, channels), 22050);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channels(), channels);
    EXPECT_FALSE(s->complete()) << "nothing is decoded when opened";
    EXPECT_EQ(s->ready(), 0u);
    // The result tells whether the sound is complete, not whether the call worked: 21050 frames
    // are still to come.
    EXPECT_FALSE(s->decodeMore(1000));
    EXPECT_EQ(s->ready(), 1000u);
    s->reached(600);
    // Frames ready minus the furthest position reached: 1000 - 600 = 400.
    EXPECT_EQ(s->ahead(), 400u);
    s->reached(100);  // a voice behind another does not move the furthest back
    EXPECT_EQ(s->ahead(), 400u);
    s->decodeAll();
    EXPECT_TRUE(s->complete());
    EXPECT_EQ(s->ready(), 22050u) << "every frame, none invented";
    // The sine peaks at half scale, about 16383, so a third of full scale leaves room for lossy
    // coding.
    EXPECT_GT(peakOf(*s), 32767 / 3);
    EXPECT_TRUE(s->decodeMore(1000)) << "complete stays complete";
  }
}

TEST(DecodedSound, OtherFormatsAreConvertedWholeWhenOpened) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int channels;
    // Source frames scaled by the rates, so 800 frames at 8 kHz become 800 * 22050 / 8000 = 2205.
    std::size_t frames;  // at 22050 Hz
  };
  const Case cases[] = {
      {"WAV at 8 kHz", tinyWav(800, 8000), 1, 2205},
      {"Ogg at 11 kHz", tinyOgg(11025, 11025), 1, 22050},
      {"stereo Ogg at 44.1 kHz", tinyOgg(44100, 44100, 2), 2, 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = DecodedSound::open(c.bytes, 22050);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->complete());
    EXPECT_EQ(s->channels(), c.channels);
    EXPECT_NEAR(static_cast<double>(s->ready()), static_cast<double>(c.frames), 64);
    // Lower than the bar above because the WAV's square wave peaks at only 8192.
    EXPECT_GT(peakOf(*s), 32767 / 10);
  }
}

TEST(DecodedSound, BrokenFilesDoNotOpenOrEndWhereTheyBreak) {
  const std::vector<std::uint8_t> ogg = tinyOgg(44100);
  std::vector<std::uint8_t> junkOgg = {'O', 'g', 'g', 'S'};
  // The signature is right but no valid page follows, so recognising the first four bytes is not
  // enough to open it.
  junkOgg.resize(400, 0x5a);
  for (const auto& bad : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'n', 'o', 't'},
                          junkOgg, std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 60)})
    EXPECT_FALSE(DecodedSound::open(bad, 22050));

  // Cut short, or with bytes of its audio overwritten: what decodes plays, and decoding ends.
  std::vector<std::uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() * 6 / 10));
  std::vector<std::uint8_t> torn = ogg;
  std::fill(torn.begin() + static_cast<long>(torn.size() / 2),
            torn.begin() + static_cast<long>(torn.size() / 2 + 300), 0xff);
  for (auto* damaged : {&cut, &torn}) {
    auto s = DecodedSound::open(*damaged, 22050);
    // Refusing a damaged file is allowed too; only one that opens has to decode to an end.
    if (!s) continue;
    s->decodeAll();
    EXPECT_TRUE(s->complete());
    EXPECT_LE(s->ready(), 44100u);
  }
}

}  // namespace
}  // namespace qm::sound
