// Downloads of episodes after the packaged ones, from a real episode host on this machine: on
// demand with the fallback host after a 404, the error notice and its retry, nothing stored that
// is not the whole, verified pack, and the pre-fetch of the next episode.
#include <gtest/gtest.h>

#include "tests/episodes/flow/episode_host.h"
#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

const std::string kPrimary12 = "/eps/android_assets1/QL_12.qpk";
const std::string kFallback12 = "/alt/android_assets1/QL_12.qpk";

struct DownloadFixture : FlowFixture {
  EpisodeHost server;
  // The game's connections close before the host stops, which would wait for them otherwise.
  ~DownloadFixture() { host.reset(); }
  void start() { toSelection(server.settings()); }
  bool loaded() { return shell().episodeLoaded() && scene() == "main1"; }
  bool tempLeft(int n) {
    return host->storage().exists(shell::AppShell::storedModuleName(n) + ".download");
  }
  void storeServed(int n) {
    auto bytes = readBytes(servedDir() + "/android_assets1/QL_" + std::to_string(n) + ".qpk");
    ASSERT_TRUE(host->storage().write(shell::AppShell::storedModuleName(n),
                                      std::vector<uint8_t>(bytes.begin(), bytes.end())));
  }
};

TEST(FlowDownload, ANotFoundOnTheEpisodeHostIsFetchedOnceFromTheFallbackStoredAndLoaded) {
  DownloadFixture f;
  f.server.set(kPrimary12, {EpisodeHost::Kind::NotFound});
  f.server.fallbackServes(12);
  f.start();
  f.openEpisode(12);
  EXPECT_TRUE(f.shown("loadTxt"));
  EXPECT_TRUE(f.shown("LHomebtn"));
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  EXPECT_TRUE(f.stored(12));
  EXPECT_FALSE(f.tempLeft(12));
  EXPECT_EQ(f.server.count(kPrimary12), 1);
  EXPECT_EQ(f.server.count(kFallback12), 1);
  EXPECT_EQ(f.online->events.front(), "CLOUD_SERVER Level12");
  EXPECT_EQ(f.flow().AD->name(), "QL_12");
  EXPECT_FALSE(f.shown("txtInfo1"));
}

TEST(FlowDownload, BothHostsNotFoundShowTheNoticeAndRetryAsksTheEpisodeHostFirstAgain) {
  DownloadFixture f;
  f.server.set(kPrimary12, {EpisodeHost::Kind::NotFound});
  f.start();
  f.openEpisode(12);
  ASSERT_TRUE(f.waitFor([&] { return f.shown("txtInfo1"); }));
  EXPECT_TRUE(f.shown("refresBtn"));
  EXPECT_TRUE(f.shown("LHomebtn"));
  EXPECT_FALSE(f.shown("loadTxt"));
  EXPECT_FALSE(f.stored(12));
  EXPECT_EQ(f.server.asked(), (std::vector<std::string>{kPrimary12, kFallback12}));

  f.server.set(kPrimary12, {EpisodeHost::Kind::Serve});
  f.tapPath("refresBtn");
  EXPECT_FALSE(f.shown("txtInfo1"));
  EXPECT_FALSE(f.shown("LHomebtn"));  // hidden until the retry fails or the episode is in
  EXPECT_TRUE(f.shown("loadTxt"));
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  EXPECT_EQ(f.server.asked().at(2), kPrimary12);
  EXPECT_EQ(f.server.count(kFallback12), 1);
  EXPECT_EQ(f.online->events.front(), "Vexo_GAME_SERVER Level12");
}

TEST(FlowDownload, OnlyAWholeVerifiedPackOfThatEpisodeIsEverStored) {
  const std::string pack13 = readBytes(servedDir() + "/android_assets1/QL_13.qpk");
  std::string damaged = readBytes(servedDir() + "/android_assets1/QL_12.qpk");
  damaged[damaged.size() / 2] ^= 0x5a;
  struct Case {
    const char* name;
    EpisodeHost::Rule rule;
  };
  const Case cases[] = {
      {"cut short", {EpisodeHost::Kind::Truncated}},
      {"server error", {EpisodeHost::Kind::ServerError}},
      {"damaged", {EpisodeHost::Kind::Body, damaged}},
      {"another episode's pack", {EpisodeHost::Kind::Body, pack13}},
      {"not a pack", {EpisodeHost::Kind::Body, "<html>sorry</html>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DownloadFixture f;
    f.server.set(kPrimary12, c.rule);
    f.start();
    f.openEpisode(12);
    ASSERT_TRUE(f.waitFor([&] { return f.shown("txtInfo1"); }));
    EXPECT_FALSE(f.stored(12));
    EXPECT_FALSE(f.tempLeft(12));
    EXPECT_FALSE(f.shell().episodeLoaded());
    EXPECT_EQ(f.server.count(kFallback12), 0) << "only a 404 goes to the fallback host";
  }
}

TEST(FlowDownload, ASlowAnswerStillArrivesAndIsStored) {
  DownloadFixture f;
  f.server.set(kPrimary12, {EpisodeHost::Kind::Slow});
  f.start();
  f.openEpisode(12);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  EXPECT_TRUE(f.stored(12));
}

TEST(FlowDownload, HomeDuringTheDownloadLeavesNothingBehind) {
  DownloadFixture f;
  f.server.set(kPrimary12, {EpisodeHost::Kind::Slow});
  f.start();
  f.openEpisode(12);
  f.tapPath("LHomebtn");
  f.wait(600);
  EXPECT_EQ(f.shell().screen(), shell::kSelectionLevel);
  f.wait(1000);
  EXPECT_FALSE(f.stored(12));
  EXPECT_FALSE(f.tempLeft(12));
  EXPECT_FALSE(f.shell().episodeLoaded());
}

TEST(FlowDownload, TheNextEpisodeIsFetchedAheadOnlyWhenItIsADownloadableOneNotStored) {
  struct Case {
    int playing;
    bool nextStored;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {3, false, {}},                                 // 4 comes with the game
      {4, false, {"/eps/android_assets1/QL_5.qpk"}},  // 5 fetched
      {4, true, {}},                                  // 5 already stored
      {25, false, {}},                                // there is no 26th
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playing);
    DownloadFixture f;
    f.start();
    if (c.playing > 4) f.storeServed(c.playing);
    if (c.nextStored) f.storeServed(c.playing + 1);
    f.openEpisode(c.playing);
    ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
    f.wait(500);
    EXPECT_EQ(f.server.asked(), c.asked);
    if (!c.asked.empty()) EXPECT_TRUE(f.stored(c.playing + 1));
    EXPECT_TRUE(f.online->events.empty()) << "a pre-fetch sends no event";
  }
}

TEST(FlowDownload, StartingTheEpisodeBeingFetchedAheadJoinsThatFetch) {
  DownloadFixture f;
  f.server.set("/eps/android_assets1/QL_5.qpk", {EpisodeHost::Kind::Slow});
  f.start();
  f.openEpisode(4);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  ASSERT_TRUE(f.flow().fetching(5));
  // Left for the selection at once, and episode 5 started while its pre-fetch is out.
  f.shell().LevelVar = true;
  f.flow().MainMenu(f.shell());
  f.openEpisode(5);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  EXPECT_EQ(f.flow().AD->name(), "QL_5");
  EXPECT_EQ(f.server.count("/eps/android_assets1/QL_5.qpk"), 1);
  EXPECT_TRUE(f.stored(5));
}

TEST(FlowDownload, APreFetchThatFailsLeavesNoFileAndShowsNothing) {
  DownloadFixture f;
  f.server.set("/eps/android_assets1/QL_5.qpk", {EpisodeHost::Kind::Truncated});
  f.start();
  f.openEpisode(4);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  ASSERT_TRUE(f.waitFor([&] { return !f.flow().fetching(5); }));
  EXPECT_FALSE(f.stored(5));
  EXPECT_FALSE(f.tempLeft(5));
  EXPECT_FALSE(f.shown("txtInfo1"));
  EXPECT_EQ(f.scene(), "main1");
}

TEST(FlowDownload, ADownloadRaisesTheStoredVersionToTheListedOne) {
  DownloadFixture f;
  f.server.set("/eps/android_assets1/LevelVersionCheck.xml",
               {EpisodeHost::Kind::Body, "<versions><L12>3</L12><L13>2.5</L13></versions>"});
  f.start();
  ASSERT_EQ(f.shell().listedVersion(12), 3);
  EXPECT_FALSE(f.shell().listedVersion(13)) << "only whole numbers count";
  f.openEpisode(12);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  EXPECT_EQ(f.shell().L[12], 3);
  EXPECT_EQ(f.shell().sharedobj3->get("L12").toInt(), 3);
  EXPECT_EQ(f.shell().L[13], 1);
}

}  // namespace
}  // namespace qm::testing
