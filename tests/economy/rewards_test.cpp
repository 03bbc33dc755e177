// Locked episodes, the player-type choice, the daily reward (against a time service on loopback)
// and the update reward.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "runtime/net/http_client.h"
#include "tests/economy/economy_fixture.h"

namespace qm::testing {
namespace {

using Video = FakeOnline::Video;

// ---- locked episodes ----

struct Locked : ::testing::Test {
  EconomyFixture e;
  void SetUp() override { e.start(); }
  // What the selection does for a locked tile.
  ClipPtr pick(int episode) {
    auto& sh = e.sh();
    sh.ssst = episode;
    ClipPtr p = sh.panel("cantUse_Panel");
    p->gotoAndStop(3);
    p->setVisible(true);
    sh.economy().cantUsefun(sh);
    return p;
  }
};

TEST_F(Locked, TileSevenOpensForTwoKeysAfterAVideo) {
  auto& sh = e.sh();
  sh.NewTotalKeyCount = 1;
  ClipPtr p = pick(7);
  EXPECT_EQ(p->find("txt1.ktxt")->text(), "2");
  e.shot("locked_offer");
  e.tapOn(p->child("cbtn"));
  EXPECT_EQ(p->state(), 4);
  EXPECT_TRUE(p->visible());
  EXPECT_EQ(p->find("txt1.ktxt")->text(), "2");
  EXPECT_EQ(sh.NewTotalKeyCount, 1);
  EXPECT_TRUE(e.flow->opened.empty());
  e.shot("locked_short");
  e.tapOn(p->child("wad"));
  EXPECT_EQ(e.online->videoRequests, 1);
  EXPECT_TRUE(p->child("pros1")->visible());
  e.online->play(sh, Video::Finish);
  EXPECT_FALSE(p->visible());
  EXPECT_EQ(sh.NewTotalKeyCount, 0);
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.LevelOpenedArr2, 7));
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.RarrWaitingRemove, 7));
  EXPECT_EQ(e.flow->opened, std::vector<int>{7});
  EXPECT_EQ(sh.sharedobj3->get("NewTotalKeyCount").toNumber(), 0);
  EXPECT_EQ(e.online->cloudChecks, 1);
}

TEST_F(Locked, KeysTakenOnlyWhenEnoughAndListsNeverDoubled) {
  auto& sh = e.sh();
  sh.NewTotalKeyCount = 3;
  sh.LevelOpenedArr2->push_back(Value(9));
  ClipPtr p = pick(9);
  e.tapOn(p->child("cbtn"));
  EXPECT_EQ(sh.NewTotalKeyCount, 1);
  int nines = 0;
  for (const auto& v : *sh.LevelOpenedArr2) nines += v.toInt() == 9;
  EXPECT_EQ(nines, 1);
  // 0 keys: a video brings 1 and the panel asks again.
  sh.NewTotalKeyCount = 0;
  p = pick(10);
  e.tapOn(p->child("cbtn"));
  e.online->play(sh, Video::Finish);
  EXPECT_EQ(sh.NewTotalKeyCount, 1);
  EXPECT_TRUE(p->visible());
  EXPECT_EQ(p->state(), 4);
  // Earn keys: the earn panel's keys tab; the close button closes from any state.
  e.tapOn(p->child("rbtn"));
  EXPECT_FALSE(p->visible());
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_EQ(e.earnPanel()->state(), 2);
  e.tapOn(e.earnPanel()->child("btnClose"));
  p = pick(10);
  e.tapOn(p->child("closeBtn"));
  EXPECT_FALSE(p->visible());
}

// ---- player type ----

TEST(PlayerType, AskedOnTheFirstTitleEntryAndStoredOnce) {
  for (int choice : {1, 2}) {
    SCOPED_TRACE(choice);
    EconomyFixture e;
    e.start(false);
    auto& sh = e.sh();
    ClipPtr pop = sh.panel("playerpopup");
    ASSERT_TRUE(pop->visible());
    EXPECT_EQ(pop->state(), 2);
    if (choice == 1) e.shot("player_type");
    e.tapOn(pop->child(choice == 1 ? "p1" : "p2"));
    EXPECT_FALSE(pop->visible());
    EXPECT_EQ(pop->state(), 1);
    EXPECT_TRUE(sh.playertype);
    EXPECT_EQ(sh.ExpertPlayer, choice == 1);
    EXPECT_EQ(sh.BiginnerPlayer, choice == 2);
    EXPECT_EQ(sh.sharedobj3->get("BiginnerPlayer").toBool(), choice == 2);
    ASSERT_EQ(e.online->events.size(), 1u);
    EXPECT_EQ(e.online->events[0].second, choice == 1 ? "EXPERT_PLAYER" : "BIGINNER_PLAYER");
    // With a type chosen nothing shows again.
    sh.economy().playerfun(sh);
    EXPECT_FALSE(pop->visible());
  }
}

// ---- daily reward ----

// The maker's time service on loopback: answers its page with the text it is told.
struct TimeService {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mu;
  std::string body = "0";
  std::atomic<int> requests{0};
  std::string lastId;
  TimeService() {
    server.Get("/time/GetDate1.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> l(mu);
      ++requests;
      lastId = req.get_param_value("id");
      res.set_content(body, "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~TimeService() {
    server.stop();
    thread.join();
  }
  void answer(std::string b) {
    std::lock_guard<std::mutex> l(mu);
    body = std::move(b);
  }
  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/time/GetDate1.php";
  }
};

struct Daily : ::testing::Test {
  TimeService service;
  EconomyFixture e;
  std::unique_ptr<HttpClient> http;
  void SetUp() override {
    e.start(true, {"time_service.url=" + service.url()});
    http = std::make_unique<HttpClient>(e.f.host->player().events());
    e.eco().useHttp(http.get());
  }
  void TearDown() override { e.eco().useHttp(nullptr); }
  // Runs the game while the service has had fewer than `n` requests, then a little longer for
  // the last answer to come back (the server is real, so this waits real time too).
  void settle(int n) {
    auto step = [&] {
      http->pump();
      e.f.wait(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int i = 0; i < 2000 && service.requests.load() < n; ++i) step();
    for (int i = 0; i < 100; ++i) step();
  }
  ClipPtr panel() { return e.sh().panel("dailyreward"); }
};

TEST_F(Daily, ANewDayBeginsOnlyStrictlyAfterADay) {
  auto& sh = e.sh();
  sh.SessionNumber = 2;  // a returning player
  sh.gift_opened_server_Time = 1000000;
  struct Row {
    const char* answer;
    bool newDay;
  };
  const Row rows[] = {{"1086400", false},   {"1086401", true},       {"", false},
                      {"abc", false},       {"-1086401", false},     {"1086401.5", true},
                      {"1086400.9", false}, {"1234567890123", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answer);
    sh.isDailyRewardShow = sh.hintcollect = true;
    sh.gift_opened_server_Time = 1000000;
    panel()->setVisible(false);
    service.answer(r.answer);
    const int before = service.requests.load();
    sh.economy().gettime(sh);
    settle(before + (r.newDay ? 2 : 1));
    EXPECT_EQ(!sh.hintcollect, r.newDay);
    EXPECT_EQ(panel()->visible(), r.newDay);
    if (r.newDay) {
      // The showing stamps the service's time.
      EXPECT_EQ(sh.gift_opened_server_Time, 1086401);
      EXPECT_TRUE(sh.isDailyRewardShow);
    } else {
      EXPECT_EQ(sh.gift_opened_server_Time, 1000000);
    }
  }
  EXPECT_FALSE(service.lastId.empty());
}

// One answer far ahead of the last stamp and of the device's clock is neither a new day nor a
// stamp, so an honest service still brings the next reward day.
TEST_F(Daily, AServerTimeFarAheadOfEveryClockIsNotKept) {
  auto& sh = e.sh();
  sh.SessionNumber = 2;
  const double now = static_cast<double>(e.f.host->wallClock().unixMillis() / 1000);
  sh.gift_opened_server_Time = now - 2 * 86400;
  sh.isDailyRewardShow = sh.hintcollect = true;
  panel()->setVisible(false);
  service.answer("999999999999");
  sh.economy().gettime(sh);
  settle(1);
  EXPECT_FALSE(panel()->visible());
  EXPECT_EQ(sh.gift_opened_server_Time, now - 2 * 86400);
  sh.economy().DailyRewardFun(sh);  // a showing's stamp
  settle(2);
  EXPECT_EQ(sh.gift_opened_server_Time, now - 2 * 86400);
  sh.isDailyRewardShow = sh.hintcollect = true;
  panel()->setVisible(false);
  service.answer(formatNumber(now));
  sh.economy().gettime(sh);
  settle(4);
  EXPECT_TRUE(panel()->visible()) << "an honest answer begins the day";
  EXPECT_EQ(sh.gift_opened_server_Time, now);
}

TEST_F(Daily, EachGiftPaysOnceAndTheCloseSaysWhatWasTaken) {
  auto& sh = e.sh();
  service.answer("5000");
  sh.economy().DailyRewardFun(sh);
  ClipPtr p = panel();
  ASSERT_TRUE(p->visible());
  EXPECT_EQ(p->state(), 2);
  EXPECT_EQ(p->child("htxt")->text(), "25");
  // Each gift is its picture with its count, in no language's words.
  EXPECT_EQ(p->child("p1")->child("n")->text(), "\u00d75");
  EXPECT_EQ(p->child("p2")->child("n")->text(), "\u00d71");
  e.shot("daily_reward");
  e.tapOn(p->child("c1"));
  EXPECT_EQ(sh.TotalHintCount, 30);
  EXPECT_TRUE(sh.hintcollect);
  e.tapOn(p->child("c1"));  // the animation is on: nothing more
  settle(2);
  e.f.wait(1200);  // the animation ends, the panel is set up again
  EXPECT_EQ(p->child("htxt")->text(), "30");
  EXPECT_EQ(p->child("c1")->alpha(), 0.5);
  EXPECT_EQ(p->child("p1")->alpha(), 0.5);
  EXPECT_EQ(p->child("c2")->alpha(), 1);
  e.tapOn(p->child("c1"));
  EXPECT_EQ(sh.TotalHintCount, 30);
  e.tapOn(p->child("c2"));
  EXPECT_EQ(sh.NewTotalKeyCount, 1);
  e.tapOn(p->child("c2"));
  EXPECT_EQ(sh.NewTotalKeyCount, 1);
  EXPECT_EQ(sh.gift_opened_server_Time, 5000);
  e.f.wait(1200);
  e.tapOn(p->child("btnclose"));
  EXPECT_FALSE(p->visible());
  EXPECT_EQ(p->state(), 1);
  const auto& ev = e.online->events;
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].second, "DAILYREWARD_FREEHINT");
  EXPECT_EQ(ev[1].second, "DAILYREWARD_FREEKEY");
  EXPECT_EQ(ev[2], std::make_pair(std::string("DailyRewardFreeClose"),
                                  std::string("Free_Hint, trueFree_Key, true")));
  EXPECT_EQ(sh.sharedobj3->get("TotalHintCount").toNumber(), 30);
}

TEST(TimeAnswers, ADecimalNumberOfAtMostTwelveWholeDigitsCountsByItsWholeSeconds) {
  const struct {
    const char* text;
    bool ok;
    double seconds;
  } rows[] = {{"86401", true, 86401},
              {" 86401\n", true, 86401},
              {"999999999999", true, 999999999999},
              {"1700000000.5", true, 1700000000},
              {"5.0", true, 5},
              {"5.999", true, 5},
              {"1000000000000", false, 0},
              {"", false, 0},
              {"+5", false, 0},
              {"-5", false, 0},
              {"5.", false, 0},
              {".5", false, 0},
              {"5.5.5", false, 0},
              {"1e9", false, 0},
              {"12a", false, 0}};
  for (const auto& r : rows) {
    double t = -1;
    EXPECT_EQ(economy::parseServerSeconds(r.text, t), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(t, r.seconds) << r.text;
    }
  }
  // Believable: within a day ahead of the last accepted time or of the device's clock.
  EXPECT_TRUE(economy::plausibleServerSeconds(1000 + 86400, 1000, 0));
  EXPECT_TRUE(economy::plausibleServerSeconds(5e9, 0, 5e9 - 86400));
  EXPECT_FALSE(economy::plausibleServerSeconds(1000 + 86401, 1000, 1000));
}

// ---- update reward ----

TEST(UpdateReward, ClaimableOnceForTenCoins) {
  EconomyFixture e;
  e.f.launch();
  ASSERT_TRUE(e.f.until(shell::kPreloader));
  auto& sh = e.sh();
  sh.IsUpdateClicked = true;
  sh.version1 = sh.CurrentVer;
  sh.LangPanelSaw = sh.playertype = true;
  ASSERT_TRUE(e.f.until(shell::kTitle));
  ClipPtr p = sh.panel("rewardPanel");
  ASSERT_TRUE(p->visible());
  e.shot("update_reward");
  e.tapOn(p->child("claim"));
  EXPECT_EQ(sh.TotalHintCount, 35);
  EXPECT_FALSE(p->visible());
  EXPECT_FALSE(sh.IsUpdateClicked);
  EXPECT_FALSE(sh.sharedobj3->get("IsUpdateClicked").toBool());
  sh.economy().buildEarnPanel(sh);
  p->setVisible(true);
  e.tapOn(p->child("claim"));
  EXPECT_EQ(sh.TotalHintCount, 35);
}

}  // namespace
}  // namespace qm::testing
