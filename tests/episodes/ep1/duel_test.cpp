// Episode 1's duel on its pack: the opponent's timer, the player's shots, the loss and restart,
// the win, the skip free and charged, and the timer's end with the episode.
#include <gtest/gtest.h>

#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

struct DuelPack : LoadedPack {
  // A record resumed at the duel: the room finished, the cutscene seen.
  void enterDuel(std::vector<std::pair<const char*, int>> extra = {}) {
    std::vector<std::pair<const char*, int>> kv = {
        {"puzzle12", 9}, {"task1", 1}, {"tasvar1", 2}, {"cutscene1", 1}, {"textshow", 1}};
    kv.insert(kv.end(), extra.begin(), extra.end());
    load();
    resumeIn("zoom1", kv);
    f.wait(50);  // the duel starts at the next frame
  }
  ClipPtr at(std::string_view path) const { return gc->gameMc()->find(path); }
  ClipPtr zm1() const { return at("zm1"); }
  ClipPtr shield() const { return at("zm1.m2.glass.glass2"); }
  ep1::DuelTally& duel() { return gc->duel; }
  // Waits in small steps until `done` holds, at most `limitMs`.
  bool waitFor(const std::function<bool()>& done, int limitMs) {
    for (int t = 0; t < limitMs && !done(); t += 20) f.wait(20);
    return done();
  }
  // One shot fired once the last has ended; true once it has ended (or won).
  bool fire() {
    if (!waitFor([&] { return gc->inputOn() && at("zm1.m2")->state() == 1; }, 5000)) return false;
    tap(f, at("zm1.attack"));
    if (!waitFor([&] { return at("zm1.m2")->state() > 1; }, 500)) return false;
    return waitFor([&] { return gc->num("puzzle11") >= 1 || at("zm1.m2")->state() == 1; }, 5000);
  }
  int recorded(const char* key) { return f.shell().Game[1]->get(key).toInt(); }
};

TEST(Ep1Duel, NineHitsLoseAndTheRestartIsAFreshFightOnTheSameTimer) {
  DuelPack p;
  p.enterDuel();
  ASSERT_EQ(p.gc->sceneLabel(), "zoom1");
  const TimerId timer = p.gc->myyyInterval;
  ASSERT_NE(timer, 0);
  EXPECT_EQ(p.at("zm1.l2")->state(), 10);
  EXPECT_EQ(p.at("zm1.l1")->state(), 8);
  EXPECT_FALSE(p.at("mcHintContainer")->visible());  // the instructions were seen before
  // The player never fires: the shield cracks at the first four hits, breaks at the fifth.
  p.f.sound().clear();
  std::vector<std::string> shieldAt;
  int last = p.duel().countt;
  ClipPtr reset = p.at("zm1.reset");
  for (int t = 0; t < 60000 && !reset->visible(); t += 20) {
    p.f.wait(20);
    if (p.duel().countt == last) continue;
    last = p.duel().countt;
    shieldAt.push_back(p.shield()->currentLabel());
    EXPECT_EQ(p.at("zm1.l2")->state(), last);
    EXPECT_EQ(p.duel().glass, last <= 5 ? 1 : 0);
  }
  EXPECT_EQ(shieldAt,
            (std::vector<std::string>{"a2", "a3", "a4", "a5", "a5", "a6", "a6", "a6", "a6"}));
  EXPECT_EQ(p.f.sound().plays("sound29_1"), 1);
  ASSERT_TRUE(reset->visible());
  EXPECT_EQ(p.duel().countt, 1);
  EXPECT_FALSE(p.at("zm1.m1.fire")->visible());  // the shield lies broken
  // The panel holds the opponent back, and covers the fire button.
  p.f.wait(5000);
  EXPECT_EQ(p.duel().countt, 1);
  EXPECT_EQ(p.at("zm1.m1")->state(), 1);
  ClipPtr attack = p.at("zm1.attack");
  EXPECT_NE(p.f.host->player().stage().hitTarget(attack->stageBounds().centre()), attack.get());
  tap(p.f, p.at("zm1.reset.rsst"));
  EXPECT_FALSE(reset->visible());
  EXPECT_EQ(p.duel().countt, 10);
  EXPECT_EQ(p.duel().countt2, 6);
  EXPECT_EQ(p.duel().glass, 0);
  EXPECT_EQ(p.at("zm1.l2")->state(), 10);
  EXPECT_EQ(p.at("zm1.l1")->state(), 8);
  EXPECT_EQ(p.shield()->state(), 1);
  EXPECT_TRUE(p.at("zm1.m1.fire")->visible());
  EXPECT_FALSE(p.at("mcHintContainer")->visible());
  EXPECT_EQ(p.gc->num("puzzle11"), 0);
  // The same timer attacks again.
  EXPECT_EQ(p.gc->myyyInterval, timer);
  EXPECT_TRUE(p.waitFor([&] { return p.duel().countt == 9; }, 4000));
}

TEST(Ep1Duel, TheFourthShotWinsAndTheClosingAnimationLeadsToTheDialogue) {
  DuelPack p;
  p.enterDuel();
  const TimerId timer = p.gc->myyyInterval;
  // The first shot goes off while the opponent attacks: the hit throws it back, attack lost.
  ASSERT_TRUE(p.waitFor([&] { return p.at("zm1.m1")->state() > 10; }, 3000));
  tap(p.f, p.at("zm1.attack"));
  EXPECT_EQ(p.at("zm1.attack")->state(), 2);
  p.f.wait(100);
  EXPECT_EQ(p.at("zm1.attack")->state(), 1);
  EXPECT_FALSE(p.gc->inputOn());  // for the whole shot
  ASSERT_TRUE(p.waitFor([&] { return p.duel().countt2 == 5; }, 3000));
  EXPECT_EQ(p.at("zm1.l1")->state(), 5);  // from 8 straight to 5
  EXPECT_EQ(p.at("zm1.m1")->state(), 1);
  EXPECT_FALSE(p.at("zm1.m1")->playing());
  EXPECT_EQ(p.duel().countt, 10);
  ASSERT_TRUE(p.waitFor([&] { return p.at("zm1.m2")->state() == 1; }, 3000));
  EXPECT_TRUE(p.gc->inputOn());
  ASSERT_TRUE(p.fire());
  ASSERT_TRUE(p.fire());
  EXPECT_EQ(p.gc->num("puzzle11"), 0);
  // The fourth goes off just after an attack has landed: the idle opponent answers at once.
  const int before = p.duel().countt;
  ASSERT_TRUE(p.waitFor([&] { return p.duel().countt < before; }, 5000));
  tap(p.f, p.at("zm1.attack"));
  ASSERT_TRUE(p.waitFor([&] { return p.duel().countt2 == 2; }, 3000));
  EXPECT_TRUE(p.at("zm1.m1")->playing());
  EXPECT_EQ(p.gc->num("puzzle11"), 0);  // the bar reaches its first state at "s2"
  ASSERT_TRUE(p.waitFor([&] { return p.gc->num("puzzle11") >= 1; }, 3000));
  EXPECT_EQ(p.at("zm1.l1")->state(), 1);
  EXPECT_GT(p.duel().countt, 1);
  EXPECT_EQ(p.recorded("puzzle11"), 1);
  EXPECT_EQ(p.gc->myyyInterval, 0);
  EXPECT_FALSE(p.f.host->player().clearTimer(timer));  // stopped at the win
  EXPECT_TRUE(p.zm1()->playing());
  // The beaten opponent's answer to the last shot never lands.
  const int left = p.duel().countt;
  EXPECT_FALSE(p.at("zm1.m1")->playing());
  EXPECT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "zoom2"; }, 3000));
  EXPECT_EQ(p.duel().countt, left);
  EXPECT_EQ(p.recorded("puzzle11"), 2);
  EXPECT_EQ(p.f.shell().Game[1]->get("labelname").toText(), "zoom2");
}

TEST(Ep1Duel, TheSkipIsFreeWhileHelpIsFreeAndChargedAfter) {
  struct Case {
    const char* name;
    bool helpEnded;     // toturial4
    bool bought;        // "11" in SSKarrShownHint before
    const char* panel;  // the skip panel's button tapped, "" when no panel shows
    bool granted;
  };
  const Case cases[] = {
      {"beginner help", false, false, "", true},
      {"paid", true, false, "btnConfirm", true},
      {"bought before", true, true, "", true},
      {"panel closed", true, false, "btnClose", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DuelPack p;
    p.enterDuel();
    auto& sh = p.f.shell();
    p.gc->toturial4 = c.helpEnded;
    sh.TotalHintCount = 40;
    if (c.bought) sh.SSKarrShownHint->push_back(Value("11"));
    const size_t listed = sh.SSKarrShownHint->size();
    ClipPtr panel = sh.panel("Smc1")->childAt(0);
    tap(p.f, p.at("zm1.skipbtn"));
    EXPECT_EQ(panel->visible(), *c.panel != '\0');
    int price = 0;
    if (*c.panel) {
      price = sh.REQUIRED_SKIP_PUZZLE_COINS;
      // The skip panel does not hold the duel: the opponent attacks behind it.
      EXPECT_TRUE(p.waitFor([&] { return p.duel().countt < 10; }, 4000));
      tap(p.f, panel->find(std::string("mcSkipPuzzle.") + c.panel));
    }
    EXPECT_EQ(p.gc->num("puzzle11"), c.granted ? 1 : 0);
    EXPECT_EQ(p.zm1()->playing(), c.granted);
    EXPECT_EQ(sh.TotalHintCount, 40 - (*c.panel && c.granted ? price : 0));
    EXPECT_EQ(sh.SSKarrShownHint->size(), listed + (*c.panel && c.granted ? 1 : 0));
    if (c.granted) {
      EXPECT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "zoom2"; }, 3000));
    } else {
      ASSERT_TRUE(p.fire());  // the duel goes on where it was
      EXPECT_EQ(p.duel().countt2, 5);
    }
  }
}

TEST(Ep1Duel, TheInstructionsShowOnceByThemselvesAndHoldTheOpponentBack) {
  DuelPack p;
  p.load();
  p.resumeIn("zoom1", {{"puzzle12", 9}, {"tasvar1", 2}, {"cutscene1", 1}});
  ClipPtr pic = p.at("mcHintContainer");
  EXPECT_TRUE(pic->visible());
  EXPECT_EQ(pic->state(), ep1::Rgamecontainer1::kInstructionsPicture);
  EXPECT_EQ(p.recorded("textshow"), 1);
  p.f.wait(5000);
  EXPECT_EQ(p.duel().countt, 10);
  EXPECT_EQ(p.at("zm1.m1")->state(), 1);
  // The hint button only hides the hint layers here, and so closes the picture.
  tap(p.f, p.at("gamebtn.mcGamePlayUI.hint_btn"));
  EXPECT_FALSE(pic->visible());
  EXPECT_TRUE(p.waitFor([&] { return p.at("zm1.m1")->state() > 1; }, 1000));
  // Asked for again, it drops the attack under way.
  tap(p.f, p.at("zm1.t1"));
  EXPECT_TRUE(pic->visible());
  EXPECT_EQ(p.at("zm1.m1")->state(), 1);
  tap(p.f, pic->child("but"));
  EXPECT_FALSE(pic->visible());
}

TEST(Ep1Duel, PausingDoesNotStopTheDuelTimer) {
  DuelPack p;
  p.enterDuel();
  auto& stage = p.f.host->player().stage();
  stage.deactivate();
  ASSERT_TRUE(p.gc->pausevar);
  p.f.wait(2000);
  // A tick during the pause started an attack; it plays on after the resume.
  EXPECT_TRUE(p.at("zm1.m1")->playing());
  EXPECT_LT(p.at("zm1.m1")->state(), 3);
  stage.activate();
  EXPECT_TRUE(p.waitFor([&] { return p.duel().countt == 9; }, 4000));
}

TEST(Ep1Duel, ResumedAfterTheWinTheSecondHalfPlaysWithoutTheTimer) {
  DuelPack p;
  p.enterDuel({{"puzzle11", 1}});
  EXPECT_EQ(p.gc->myyyInterval, 0);
  EXPECT_EQ(p.zm1()->currentLabel(), "a2");
  EXPECT_FALSE(p.gc->inputOn());
  EXPECT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "zoom2"; }, 3000));
  EXPECT_EQ(p.recorded("puzzle11"), 2);
}

TEST(Ep1Duel, TheTimerAndTheFireDelayDieWithTheEpisode) {
  DuelPack p;
  p.enterDuel();
  const TimerId timer = p.gc->myyyInterval;
  ASSERT_NE(timer, 0);
  std::weak_ptr<Clip> engine = p.gc;
  tap(p.f, p.at("zm1.attack"));  // its 50 ms delay is under way
  p.f.shell().flow().MainMenu(p.f.shell());
  p.domain->unload();
  p.gc.reset();
  p.root.reset();
  EXPECT_TRUE(!engine.lock() || engine.lock()->disposed());
  EXPECT_FALSE(p.f.host->player().clearTimer(timer));
  p.f.wait(3000);  // nothing of the duel runs on
}

// The task button in the duel opens the panel and leaves it down; the next scene takes the
// panel, its shade and the strip away together.
TEST(Ep1Duel, TheTaskPanelOpenedInTheDuelLeavesWithTheScene) {
  DuelPack p;
  p.enterDuel();
  ASSERT_TRUE(p.waitFor([&] { return p.gc->inputOn(); }, 2000));
  ClipPtr strip = p.gc->mcGamePlayUI->child("bar");
  const auto places = engine::RoomEngine::TaskPlaces{};
  tap(p.f, p.gc->mcGamePlayUI->child("taskl"));
  p.f.wait(2500);
  EXPECT_DOUBLE_EQ(strip->x(), places.barIn);
  EXPECT_TRUE(p.at("taskcompl")->visible());
  EXPECT_TRUE(p.at("taskalpha")->visible());
  p.gc->gotoScene("zoom2");
  p.f.wait(50);
  EXPECT_FALSE(p.at("taskcompl")->visible());
  EXPECT_FALSE(p.at("taskalpha")->visible());
  EXPECT_DOUBLE_EQ(strip->x(), places.barOut);
}

}  // namespace
}  // namespace qm::testing
