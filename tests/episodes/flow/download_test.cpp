// Downloads of episodes after the packaged ones, from a real episode host on this machine: on
// demand with the fallback host after a 404, the error notice and its retry, nothing stored that
// is not the whole, verified pack, and the pre-fetch of the next episode.
#include <gtest/gtest.h>

#include "online/online_services.h"
#include "tests/episodes/flow/episode_host.h"
#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

// The two addresses a download of episode 12 can ask, in that order: the second is tried only
// after a 404 from the first. The tests use them both to set an answer and to count the requests.
const std::string kPrimary12 = "/eps/android_assets1/QL_12.qpk";
const std::string kFallback12 = "/alt/android_assets1/QL_12.qpk";

// Runs the game against its own local host. As a member of the derived struct, the server would be
// destroyed before the game in FlowFixture, which is why the destructor drops the game first.
// Answers are set before start() when the game's first requests must already meet them.
struct DownloadFixture : FlowFixture {
  EpisodeHost server;
  // The game's connections close before the host stops, which would wait for them otherwise.
  ~DownloadFixture() { host.reset(); }
  void start() { toSelection(server.settings()); }
  // Both are needed: the module has to be in, and its first scene has to be showing.
  bool loaded() { return shell().episodeLoaded() && scene() == "main1"; }
  bool tempLeft(int n) {
    // A download in progress is kept under the pack's stored name with ".download" added, so a
    // file left there means an unfinished download was not cleared away.
    return host->storage().exists(shell::AppShell::storedModuleName(n) + ".download");
  }
};

TEST(FlowDownload, ANotFoundOnTheEpisodeHostIsFetchedOnceFromTheFallbackStoredAndLoaded) {
  DownloadFixture f;
  f.server.set(kPrimary12, {EpisodeHost::Kind::NotFound});
  // Without this rule the fallback host would answer 404 as well, which is its default.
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
  // The event tells which host delivered the pack. The next test gets a different one when the
  // episode host serves it.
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

  // The host looks its rules up at each request, so the new answer holds from the retry on.
  f.server.set(kPrimary12, {EpisodeHost::Kind::Serve});
  f.tapPath("refresBtn");
  EXPECT_FALSE(f.shown("txtInfo1"));
  EXPECT_FALSE(f.shown("LHomebtn"));  // hidden until the retry fails or the episode is in
  EXPECT_TRUE(f.shown("loadTxt"));
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  // Requests 0 and 1 were the failed round. The retry starts over at the episode host instead of
  // staying with the fallback host, which was asked last.
  EXPECT_EQ(f.server.asked().at(2), kPrimary12);
  EXPECT_EQ(f.server.count(kFallback12), 1);
  EXPECT_EQ(f.online->events.front(), "Vexo_GAME_SERVER Level12");
}

TEST(FlowDownload, OnlyAWholeVerifiedPackOfThatEpisodeIsEverStored) {
  // A genuine signed pack, but of episode 13. Checking the signature alone would let it through
  // under the name of episode 12.
  const std::string pack13 = readBytes(servedDir() + "/android_assets1/QL_13.qpk");
  std::string damaged = readBytes(servedDir() + "/android_assets1/QL_12.qpk");
  // Changes one byte in the middle and leaves the length as it was, so only the pack's
  // verification can notice the damage.
  damaged[damaged.size() / 2] ^= 0x5a;
  struct Case {
    const char* name;
    EpisodeHost::Rule rule;
  };
  // The first two fail as transfers. The other three arrive whole with a good status, so they have
  // to be refused for what they contain.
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
  // The host holds this answer back for 400 ms before it serves the pack.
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
  // Longer than the 400 ms the host holds the answer, so the pack arrives after the player has
  // left. The further second gives a late write time to show up before the files are checked.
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
    // An episode that does not come with the game is stored first, otherwise its own download
    // would appear among the requests.
    if (c.playing > 4) f.storeServed(c.playing);
    if (c.nextStored) f.storeServed(c.playing + 1);
    f.openEpisode(c.playing);
    ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
    // Gives an unwanted pre-fetch time to reach the host, since an empty list right after loading
    // would prove little.
    f.wait(500);
    EXPECT_EQ(f.server.asked(), c.asked);
    if (!c.asked.empty()) {
      EXPECT_TRUE(f.stored(c.playing + 1));
    }
    EXPECT_TRUE(f.online->events.empty()) << "a pre-fetch sends no event";
  }
}

TEST(FlowDownload, StartingTheEpisodeBeingFetchedAheadJoinsThatFetch) {
  DownloadFixture f;
  f.server.set("/eps/android_assets1/QL_5.qpk", {EpisodeHost::Kind::Slow});
  f.start();
  f.openEpisode(4);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  // The test means something only while the pre-fetch is still out, which the slow answer makes
  // sure of.
  ASSERT_TRUE(f.flow().fetching(5));
  // Left for the selection at once, and episode 5 started while its pre-fetch is out.
  f.shell().LevelVar = true;
  f.flow().MainMenu(f.shell());
  f.openEpisode(5);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  EXPECT_EQ(f.flow().AD->name(), "QL_5");
  // One request in all: opening episode 5 waits for the fetch already running instead of asking a
  // second time.
  EXPECT_EQ(f.server.count("/eps/android_assets1/QL_5.qpk"), 1);
  EXPECT_TRUE(f.stored(5));
}

TEST(FlowDownload, APreFetchThatFailsLeavesNoFileAndShowsNothing) {
  DownloadFixture f;
  f.server.set("/eps/android_assets1/QL_5.qpk", {EpisodeHost::Kind::Truncated});
  f.start();
  f.openEpisode(4);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  // Waits until the fetch has ended, because before that a missing pack would only mean that it
  // had not arrived yet.
  ASSERT_TRUE(f.waitFor([&] { return !f.flow().fetching(5); }));
  EXPECT_FALSE(f.stored(5));
  EXPECT_FALSE(f.tempLeft(5));
  EXPECT_FALSE(f.shown("txtInfo1"));
  EXPECT_EQ(f.scene(), "main1");
}

// The served pack of episode 12 carries version 3: a download records that, not the list's
// number, so a host still serving an older pack than it lists is asked again at the next start.
TEST(FlowDownload, ADownloadRecordsTheVersionItsPackCarries) {
  DownloadFixture f;
  f.server.set("/eps/android_assets1/LevelVersionCheck.xml",
               {EpisodeHost::Kind::Body, "<versions><L12>4</L12><L13>2.5</L13></versions>"});
  f.start();
  // The list promises version 4 while the host still serves a pack of version 3, so the two
  // numbers can be told apart below.
  ASSERT_EQ(f.shell().listedVersion(12), 4);
  EXPECT_FALSE(f.shell().listedVersion(13)) << "only whole numbers count";
  f.openEpisode(12);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  // The pack's own 3 is recorded, in the shell and in sharedobj3. Recording the listed 4 would
  // make the old pack look up to date, and it would not be fetched again.
  EXPECT_EQ(f.shell().L[12], 3);
  EXPECT_EQ(f.shell().sharedobj3->get("L12").toInt(), 3);
  EXPECT_EQ(f.shell().L[13], 1);
  f.shell().MainStorage();
  f.launch(f.server.settings());  // the next start finds the pack older than listed: it goes
  // The deletion follows the arrival of the version list, so it is waited for.
  EXPECT_TRUE(f.waitFor([&] { return !f.stored(12); }));
}

// The version list is twenty-five short elements: one far longer is refused as it arrives, and
// no stored pack is deleted for it.
TEST(FlowDownload, AVersionListTooLongIsNotRead) {
  DownloadFixture f;
  // The entry for episode 12 stands at the front and the filler is a valid XML comment, so only
  // the length speaks against this list. Reading just its beginning would be enough to delete the
  // stored pack.
  f.server.set("/eps/android_assets1/LevelVersionCheck.xml",
               {EpisodeHost::Kind::Body,
                "<versions><L12>4</L12><!--" + std::string(20000, 'x') + "--></versions>"});
  f.storeServed(12);
  f.start();
  f.wait(500);
  EXPECT_FALSE(f.shell().listedVersion(12));
  EXPECT_TRUE(f.stored(12));
}

// ---- the selection's badges ----

struct QueueFixture : DownloadFixture {
  ClipPtr badgeClip(int n) { return at("mMc2.levePanel.levels.lpan.d" + std::to_string(n)); }
  // The states these tests meet are 1 for not stored, 2 for queued or downloading, 3 for stored
  // and 4 for an episode that comes with the game. 0 means the badge is not on the page.
  int badgeState(int n) {
    ClipPtr b = badgeClip(n);
    return b ? b->state() : 0;
  }
  void tapBadge(int n) { tapPath("mMc2.levePanel.levels.lpan.d" + std::to_string(n)); }
  // Keeps the order of the events and leaves out the bulk ones, which start with
  // LEVEL_BULK_DOWNLOAD.
  std::vector<std::string> downloadEvents() {
    std::vector<std::string> out;
    for (const auto& e : online->events)
      if (e.starts_with("LEVEL_DOWNLOAD")) out.push_back(e);
    return out;
  }
};

TEST(FlowQueue, BadgesTappedTogetherDownloadOneAfterAnotherEachTurningStored) {
  QueueFixture f;
  // Slow answers keep the first download busy until all three badges have been tapped and checked
  // as queued.
  for (int n : {7, 8, 9})
    f.server.set("/eps/android_assets1/QL_" + std::to_string(n) + ".qpk",
                 {EpisodeHost::Kind::Slow});
  f.start();
  // Set as if the player had already ticked the confirmation's box, so a tap queues the episode
  // without asking.
  f.shell().level_download_conform = true;
  for (int n : {7, 8, 9}) f.tapBadge(n);
  for (int n : {7, 8, 9}) EXPECT_EQ(f.badgeState(n), 2) << n;
  EXPECT_FALSE(f.shown("level_load_popup"));
  // Waiting for 9 is enough, because it was tapped last and the queue runs in the order of the
  // taps.
  ASSERT_TRUE(f.waitFor([&] { return f.badgeState(9) == 3; }));
  for (int n : {7, 8, 9}) EXPECT_EQ(f.badgeState(n), 3) << n;
  EXPECT_EQ(f.server.asked(), (std::vector<std::string>{"/eps/android_assets1/QL_7.qpk",
                                                        "/eps/android_assets1/QL_8.qpk",
                                                        "/eps/android_assets1/QL_9.qpk"}));
  EXPECT_EQ(f.downloadEvents(), (std::vector<std::string>{"LEVEL_DOWNLOAD level_download :7",
                                                          "LEVEL_DOWNLOAD level_download :8",
                                                          "LEVEL_DOWNLOAD level_download :9"}));
  EXPECT_TRUE(f.shell().download_progressArr->empty());
  EXPECT_EQ(*toJson(Value(f.shell().download_completedArr)), "[7,8,9]");
  // Packaged episodes and queued or stored badges only click.
  EXPECT_EQ(f.badgeState(3), 4);
}

TEST(FlowQueue, TheConfirmationAsksUntilItsBoxIsTickedEvenWhenAnsweredNo) {
  QueueFixture f;
  f.start();
  f.tapBadge(7);
  ASSERT_TRUE(f.shown("level_load_popup"));
  // The box is ticked before the "no", so the tick has to be kept even though this answer starts
  // no download.
  f.tapPath("level_load_popup.chk_box");
  f.tapPath("level_load_popup.no_btn");
  EXPECT_FALSE(f.shown("level_load_popup"));
  EXPECT_EQ(f.badgeState(7), 1);
  EXPECT_TRUE(f.shell().level_download_conform);
  // The choice is looked up in the file, because it has to outlast the running game.
  auto saved = f.host->storage().readText("quillmere.conf");
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("\"level_download_conform\":true"), std::string::npos);
  f.tapBadge(8);
  EXPECT_FALSE(f.shown("level_load_popup"));
  EXPECT_EQ(f.badgeState(8), 2);
  ASSERT_TRUE(f.waitFor([&] { return f.badgeState(8) == 3; }));
}

TEST(FlowQueue, AStoredBadgeDeletesItsPackOnceConfirmed) {
  QueueFixture f;
  // Stored before the start, so the badge already shows state 3 when the selection first appears.
  f.storeServed(7);
  f.start();
  ASSERT_EQ(f.badgeState(7), 3);
  f.tapBadge(7);
  ASSERT_TRUE(f.shown("level_delete_popup"));
  // Deleting one pack and deleting a whole group share this pop-up: txt1 is the question for one
  // pack, txt5 the one for a group.
  EXPECT_TRUE(f.at("level_delete_popup.txt1")->visible());
  EXPECT_FALSE(f.at("level_delete_popup.txt5")->visible());
  f.tapPath("level_delete_popup.yes_btn");
  EXPECT_FALSE(f.stored(7));
  EXPECT_EQ(f.badgeState(7), 1);
}

TEST(FlowQueue, AFinalErrorAtTheHeadDropsItAndTheNextOneDownloads) {
  QueueFixture f;
  // Online, a server error is final for this episode: it leaves the queue, its badge returns to 1
  // and no event is sent for it. The queue then goes on with 8.
  f.server.set("/eps/android_assets1/QL_7.qpk", {EpisodeHost::Kind::ServerError});
  f.start();
  f.shell().level_download_conform = true;
  f.tapBadge(7);
  f.tapBadge(8);
  ASSERT_TRUE(f.waitFor([&] { return f.badgeState(8) == 3; }));
  EXPECT_EQ(f.badgeState(7), 1);
  EXPECT_FALSE(f.stored(7));
  EXPECT_TRUE(f.shell().download_progressArr->empty());
  EXPECT_EQ(f.downloadEvents(), (std::vector<std::string>{"LEVEL_DOWNLOAD level_download :8"}));
}

TEST(FlowQueue, OfflineTheHeadWaitsAndTheNetworkComingBackResumesIt) {
  QueueFixture f;
  // The same error that drops an episode when online. Here the game is offline by the time it is
  // handled, so the head keeps its place.
  f.server.set("/eps/android_assets1/QL_7.qpk", {EpisodeHost::Kind::ServerError});
  f.start();
  auto& sh = f.shell();
  sh.level_download_conform = true;
  f.tapBadge(7);
  // The network goes while the head is out: the monitor's pop-up, and the head stays queued.
  f.online->offline = true;
  sh.flow().nointernet_popup_show(sh);
  EXPECT_TRUE(f.shown("nointernet_popup"));
  ASSERT_TRUE(f.waitFor([&] { return !f.flow().fetching(7); }));
  EXPECT_EQ(f.badgeState(7), 2);
  // A tap offline only asks for the network.
  f.tapPath("nointernet_popup.close_btn");
  f.tapBadge(8);
  EXPECT_TRUE(f.shown("nointernet_popup"));
  EXPECT_EQ(f.badgeState(8), 1);
  // Back: the monitor restarts the head, once even when told twice.
  f.server.set("/eps/android_assets1/QL_7.qpk", {EpisodeHost::Kind::Serve});
  f.online->offline = false;
  sh.flow().level_download_init(sh);
  sh.flow().level_download_init(sh);
  ASSERT_TRUE(f.waitFor([&] { return f.badgeState(7) == 3; }));
  // One request that failed and one after the network came back. The second call finds the head
  // already being fetched and starts nothing.
  EXPECT_EQ(f.server.count("/eps/android_assets1/QL_7.qpk"), 2);
}

TEST(FlowQueue, TheNetworkMonitorHoldsTheQueueWhileOfflineAndResumesItOnReturn) {
  QueueFixture f;
  f.server.set("/eps/android_assets1/QL_7.qpk", {EpisodeHost::Kind::ServerError});
  f.start();
  auto& sh = f.shell();
  // The online services themselves, over a network this test switches.
  EventQueue& q = f.host->player().events();
  // Delays run on the player's own clock, so the fakes move on only as the test lets time pass.
  services::Schedule schedule = [&f](int ms, std::function<void()> fn) {
    f.host->player().after(ms, std::move(fn));
  };
  // The fakes are declared after the fixture and so would be destroyed before it. That is why the
  // game is dropped by hand at the end of the test.
  services::FakeAdverts adverts(q, schedule);
  services::FakeGameService games(q, schedule);
  services::FakeAnalytics analytics(q, schedule);
  services::FakePush push(q, schedule);
  services::FakeReachability reach(q);
  sh.setOnline(std::make_unique<online::OnlineServices>(
      online::OnlineDeps{adverts, games, analytics, push, reach}));
  sh.online().startNetworkMonitor(sh);
  // The monitor starts out with the network up, so switching it off later is a real change. The
  // short wait lets the report pass through the event queue.
  reach.setNetwork(true);
  f.wait(10);
  sh.level_download_conform = true;
  f.tapBadge(7);
  reach.setNetwork(false);
  f.wait(10);
  EXPECT_TRUE(f.shown("nointernet_popup"));
  ASSERT_TRUE(f.waitFor([&] { return !f.flow().fetching(7); }));
  EXPECT_EQ(f.badgeState(7), 2) << "the head waits for the network";
  // The answer is changed before the network returns, because the return restarts the head by
  // itself.
  f.server.set("/eps/android_assets1/QL_7.qpk", {EpisodeHost::Kind::Serve});
  reach.setNetwork(true);
  ASSERT_TRUE(f.waitFor([&] { return f.badgeState(7) == 3; }));
  EXPECT_TRUE(f.stored(7));
  f.host.reset();  // the shell goes before the services it uses
}

TEST(FlowQueue, TheVersionListDeletesAnOlderPackWhichADownloadThenBringsUpToDate) {
  QueueFixture f;
  // Episode 12 is listed at 3 while 1 is recorded for it, so its pack goes. Episode 7 is listed at
  // 1 and is kept.
  f.server.set("/eps/android_assets1/LevelVersionCheck.xml",
               {EpisodeHost::Kind::Body, "<versions><L12>3</L12><L7>1</L7></versions>"});
  f.storeServed(12);
  f.storeServed(7);
  f.toTitle(f.server.settings());
  EXPECT_FALSE(f.stored(12));
  EXPECT_TRUE(f.stored(7));
  EXPECT_EQ(f.shell().L[12], 1);
  f.tapPath("start_mc");
  f.openEpisode(12);
  ASSERT_TRUE(f.waitFor([&] { return f.loaded(); }));
  // Now equal to the listed 3, so the same list gives no more reason to delete the pack.
  EXPECT_EQ(f.shell().L[12], 3);
  EXPECT_EQ(f.shell().sharedobj3->get("L12").toInt(), 3);
}

// ---- the bulk download ----

TEST(FlowBulk, AGroupFetchesOnlyWhatIsNotStoredAndEndsComplete) {
  QueueFixture f;
  // Group 1 covers episodes 5 to 10. With three of the six stored, the pop-up counts "3 / 6",
  // offers no delete button yet, and leaves 7, 9 and 10 to fetch.
  for (int n : {5, 6, 8}) f.storeServed(n);
  f.start();
  f.tapPath("downlolad_btn");
  ASSERT_TRUE(f.shown("download_popup"));
  EXPECT_EQ(f.at("download_popup.txt1")->text(), "3 / 6");
  EXPECT_FALSE(f.at("download_popup.delete_btn1")->visible());
  f.tapPath("download_popup.down_btn1");
  EXPECT_EQ(f.at("download_popup.down_text1")->state(), 3);
  ASSERT_TRUE(f.waitFor([&] { return !f.flow().downloadproceesing; }));
  EXPECT_EQ(f.server.asked(), (std::vector<std::string>{"/eps/android_assets1/QL_7.qpk",
                                                        "/eps/android_assets1/QL_9.qpk",
                                                        "/eps/android_assets1/QL_10.qpk"}));
  ClipPtr bar = f.at("download_popup.loader1");
  // Compared with the bar's own number of states, so full means its last state, however many it
  // has.
  EXPECT_EQ(bar->state(), bar->stateCount());
  EXPECT_EQ(f.at("download_popup.down_text1")->state(), 2);
  EXPECT_TRUE(f.at("download_popup.delete_btn1")->visible());
  EXPECT_EQ(f.at("download_popup.txt1")->text(), "6 / 6");
  EXPECT_EQ(f.shell().sharedobj3->get("loader_count1").toInt(), 6);
  // A group sends one event for the whole download, not one for each episode.
  EXPECT_EQ(f.online->events,
            (std::vector<std::string>{"LEVEL_BULK_DOWNLOAD level_bulk_download :1"}));
  // Closing sets the page's badges afresh.
  f.tapPath("download_popup.closeBtn");
  for (int n = 5; n <= 10; ++n) EXPECT_EQ(f.badgeState(n), 3) << n;
}

TEST(FlowBulk, GroupsQueueBehindEachOtherAndAGroupDeleteAsksFirst) {
  QueueFixture f;
  f.start();
  f.tapPath("downlolad_btn");
  f.tapPath("download_popup.down_btn4");
  f.tapPath("download_popup.down_btn3");
  // The group being downloaded stays at the front of the queue until it is done, so both numbers
  // are listed, in the order tapped.
  EXPECT_EQ(f.flow().downloadQueArray, (std::vector<int>{4, 3}));
  // Ten packs, episodes 16 to 25, are fetched one after another, hence the longer limit.
  ASSERT_TRUE(f.waitFor([&] { return f.flow().downloadQueArray.empty(); }, 60000));
  for (int n = 16; n <= 25; ++n) EXPECT_TRUE(f.stored(n)) << n;
  ASSERT_TRUE(f.at("download_popup.delete_btn4")->visible());
  f.tapPath("download_popup.delete_btn4");
  ASSERT_TRUE(f.shown("level_delete_popup"));
  EXPECT_TRUE(f.at("level_delete_popup.txt5")->visible());
  EXPECT_FALSE(f.at("level_delete_popup.txt1")->visible());
  f.tapPath("level_delete_popup.yes_btn");
  // Only group 4, episodes 21 to 25, is deleted. Group 3, fetched in the same run, keeps its
  // packs.
  for (int n = 21; n <= 25; ++n) EXPECT_FALSE(f.stored(n)) << n;
  for (int n = 16; n <= 20; ++n) EXPECT_TRUE(f.stored(n)) << n;
  EXPECT_EQ(f.at("download_popup.txt4")->text(), "0 / 5");
  EXPECT_EQ(f.at("download_popup.loader4")->state(), 1);
  EXPECT_FALSE(f.at("download_popup.delete_btn4")->visible());
}

TEST(FlowBulk, TheSwitchIsSavedWhenThePopUpClosesAndOfflineNothingStarts) {
  QueueFixture f;
  f.start();
  f.tapPath("downlolad_btn");
  // State 2 is the ticked box: the switch is on at first, and the tap turns it off.
  EXPECT_EQ(f.at("download_popup.chk_box")->state(), 2);
  f.tapPath("download_popup.chk_box");
  EXPECT_FALSE(f.shell().completed_levels_delete);
  f.tapPath("download_popup.closeBtn");
  auto saved = f.host->storage().readText("quillmere.conf");
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("\"completed_levels_delete\":false"), std::string::npos);

  f.online->offline = true;
  f.tapPath("downlolad_btn");
  EXPECT_TRUE(f.at("download_popup.txtInfo1")->visible());
  f.tapPath("download_popup.down_btn2");
  f.wait(500);
  EXPECT_TRUE(f.server.asked().empty());
  // A group tapped offline is not even queued, unlike an episode already at the head of the badge
  // queue, which waits for the network.
  EXPECT_TRUE(f.flow().downloadQueArray.empty());
}

}  // namespace
}  // namespace qm::testing
