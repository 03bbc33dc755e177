// The UI bridge: the in-game menu's buttons reach the shell and the loaded episode.
#include <gtest/gtest.h>

#include "engine/ui/common_code.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"

namespace qm::testing {
namespace {

// Logs each MainMenu call with the shell flags as they stand at that moment, a dash for one that
// is clear: "MainMenu L-R" means LevelVar and ResetClicked are set and MenuVar is not. The list is
// borrowed from the Bridge, which shares it with the economy below, so calls to either seam land
// in one order.
struct RecordingFlow : shell::FlowSeam {
  std::vector<std::string>* calls;
  explicit RecordingFlow(std::vector<std::string>* c) : calls(c) {}
  void MainMenu(shell::AppShell& sh) override {
    calls->push_back(std::string("MainMenu ") + (sh.LevelVar ? "L" : "-") +
                     (sh.MenuVar ? "M" : "-") + (sh.ResetClicked ? "R" : "-"));
  }
};

// Runs the callback before the deduct call returns, so a tap's outcome can be checked at once. A
// test may change `answer` between taps.
struct AnsweringEconomy : shell::EconomySeam {
  std::vector<std::string>* calls;
  bool answer = true;
  explicit AnsweringEconomy(std::vector<std::string>* c) : calls(c) {}
  void deductSkiplevelkeys(shell::AppShell&, int count, std::function<void(bool)> cb) override {
    calls->push_back("skip " + std::to_string(count));
    cb(answer);
  }
};

struct Bridge : EngineRun<ep1::Rgamecontainer1> {
  std::vector<std::string> calls;
  AnsweringEconomy* economy = nullptr;
  // Both seams are set before the hand-over, so nothing reaches the shell's own. The record must
  // also be in place by then: handOver makes one when the episode has none, and the "saved" key
  // makes it skip resets().
  void start() {
    build();
    shell().setFlow(std::make_unique<RecordingFlow>(&calls));
    auto e = std::make_unique<AnsweringEconomy>(&calls);
    // The raw pointer is taken before the move; the shell owns the object from then on.
    economy = e.get();
    shell().setEconomy(std::move(e));
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    shell().Game[1] = rec;
    handOver();
  }
  // Looking up a button also shows the menu, so a test that checks whether the menu is hidden must
  // not call this between the tap and the check.
  ClipPtr menu(const char* name) {
    gc->settingMc->setVisible(true);
    return gc->settingMc->child(name);
  }
  std::vector<sound::SoundEntry> plays() {
    std::vector<sound::SoundEntry> out;
    for (const auto& e : f.sound().entries())
      if (e.kind == sound::SoundEntry::Kind::Play) out.push_back(e);
    return out;
  }
};

TEST(Bridge, MenuButtonsLeaveThroughMainMenuWithTheSwappedNames) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"gHome_btn", "MainMenu -M-"},   // to the title
      {"gLevel_btn", "MainMenu L--"},  // to the episode selection
      {"ResetBtn", "MainMenu L-R"},
  };
  // A new Bridge for each button, since recorded calls and shell flags would otherwise carry over.
  for (const auto& [button, call] : cases) {
    SCOPED_TRACE(button);
    Bridge b;
    b.start();
    b.gc->settingMc->setVisible(true);
    tap(b.f, b.menu(button));
    EXPECT_EQ(b.calls, std::vector<std::string>{call});
  }
}

TEST(Bridge, LevelSkipCompletesTheLoadedEpisodeOnlyWhenGranted) {
  Bridge b;
  b.start();
  ASSERT_EQ(b.scene(), "main1");
  // The refusal goes first because a grant moves the scene to "cong". Both taps are logged: the
  // request is made whatever the answer.
  b.economy->answer = false;
  tap(b.f, b.menu("gskip_btn"));
  EXPECT_EQ(b.scene(), "main1");
  b.economy->answer = true;
  tap(b.f, b.menu("gskip_btn"));
  EXPECT_EQ(b.scene(), "cong");
  EXPECT_EQ(b.calls, (std::vector<std::string>{"skip 1", "skip 1"}));
}

TEST(Bridge, MusicSwitchStopsEverythingAndTurnsBack) {
  Bridge b;
  b.start();
  auto& sh = b.shell();
  ASSERT_EQ(b.menu("gbtnMute")->state(), 1);
  // Emptied so that the last entry checked below comes from this tap; StopAll being last means no
  // sound started after it.
  b.f.sound().clear();
  tap(b.f, b.menu("gbtnMute"));
  EXPECT_FALSE(sh.bgsoundon);
  EXPECT_FALSE(sh.sharedobj3->get("bgsoundon").toBool());
  EXPECT_EQ(b.menu("gbtnMute")->state(), 2);
  EXPECT_EQ(b.f.sound().entries().back().kind, sound::SoundEntry::Kind::StopAll);
  EXPECT_TRUE(b.f.sound().playingChannels().empty());
  b.f.sound().clear();
  tap(b.f, b.menu("gbtnMute"));
  EXPECT_TRUE(sh.bgsoundon);
  EXPECT_EQ(b.menu("gbtnMute")->state(), 1);
  auto p = b.plays();
  ASSERT_FALSE(p.empty());
  // The last play is compared, so other sounds from the tap may precede it.
  EXPECT_EQ(p.back().className, "MsoundBg1");  // the room's music again
}

TEST(Bridge, EffectsSwitchOffThenOnClicksOnlyOnceOn) {
  Bridge b;
  b.start();
  auto& sh = b.shell();
  tap(b.f, b.menu("gbtnMute1"));
  EXPECT_FALSE(sh.effctsound);
  EXPECT_EQ(b.menu("gbtnMute1")->state(), 2);
  // With the log emptied here, the count of one covers the second tap alone.
  b.f.sound().clear();
  tap(b.f, b.menu("gbtnMute1"));
  EXPECT_TRUE(sh.effctsound);
  EXPECT_EQ(b.menu("gbtnMute1")->state(), 1);
  EXPECT_EQ(b.plays().size(), 1u);  // the first click was silent, the second heard
}

TEST(Bridge, CloseHidesTheMenuAndTheClockCountsAgain) {
  Bridge b;
  b.start();
  auto& e = *b.gc;
  tap(b.f, e.mcGamePlayUI->child("Menu"));
  b.f.wait(1000);  // the drop-in has ended
  EXPECT_TRUE(e.settingMc->visible());
  // Read with the menu already open: 2000 ms must leave it unchanged, then 1000 ms after closing
  // must add exactly one.
  const int t = e.timeCount;
  b.f.wait(2000);
  EXPECT_EQ(e.timeCount, t);
  tap(b.f, b.menu("cbtn"));
  EXPECT_FALSE(e.settingMc->visible());
  b.f.wait(1000);
  EXPECT_EQ(e.timeCount, t + 1);
}

TEST(Bridge, OneInstanceHeldByTheUiModulesRoot) {
  Bridge b;
  b.start();
  // The hand-over in start() has already asked for the instance with this same context.
  auto bridge = engine::CommonCode::getInstance(&b.f.host->player().context());
  EXPECT_EQ(bridge, engine::CommonCode::getInstance(&b.f.host->player().context()));
  // The shell's commonObj is the UI module's root, which is the bridge.
  EXPECT_EQ(b.shell().commonObj, bridge);
  EXPECT_EQ(engine::CommonCode::getInstance(&b.f.host->player().context()), bridge);
}

}  // namespace
}  // namespace qm::testing
