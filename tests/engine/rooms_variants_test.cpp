// The engine's variant points played on the room-engine test episode: each table field set as a
// later episode sets it, on the office, its desk, reader and safe.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "shell/app_shell.h"
#include "tests/engine/rooms_pack.h"

namespace qm::testing {
namespace {

using Tables = engine::EpisodeTables;
using Task = Tables::Task;
constexpr int kCard = FixtureRooms::kCard;
constexpr int kFlightMs = 1500;

// Takes the key card from the desk (close-up 1), which stays open.
void takeCard(RoomsPack& p) {
  p.openCloseUp(1);
  p.press("panell.n1.card");
}

TEST(RoomVariants, EveryHintIsChargedWithoutABeginnerPeriod) {
  for (bool beginner : {true, false}) {
    SCOPED_TRACE(beginner);
    RoomsPack p;
    p.start([&](FixtureRooms& e) { e.variant.beginnerHelp = beginner; });
    auto& sh = p.f.shell();
    sh.TotalHintCount = 20;
    sh.dontshow_hintvar2 = true;  // charged at once, without the price panel
    sh.BiginnerPlayer = false;    // the economy's own free hints for a beginner are not asked
    ASSERT_FALSE(p.gc->toturial4);
    p.press("gamebtn.mcGamePlayUI.hint_btn");
    EXPECT_TRUE(p.at("BGHintpath_mc")->visible());
    EXPECT_EQ(sh.TotalHintCount, beginner ? 20 : 15);
    // Bought once, asked again for nothing.
    p.press("gamebtn.mcGamePlayUI.hint_btn");
    EXPECT_EQ(sh.TotalHintCount, beginner ? 20 : 15);
  }
}

TEST(RoomVariants, TheBarShowsABeginnerPricesOnlyWhereTheEpisodeHasNoBeginnerHelp) {
  for (bool help : {true, false}) {
    SCOPED_TRACE(help);
    RoomsPack p;
    p.start([&](FixtureRooms& e) {
      e.variant.beginnerHelp = help;
      p.f.shell().BiginnerPlayer = true;
    });
    ClipPtr badge = p.gc->mcGamePlayUI->find("hint2.hint_btn");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->visible(), !help);
  }
}

TEST(RoomVariants, TheEconomyGivesABeginnerFreeHelpOnlyWhereTheEpisodeOffersIt) {
  for (bool help : {true, false}) {
    SCOPED_TRACE(help);
    RoomsPack p;
    p.start([&](FixtureRooms& e) { e.variant.beginnerHelp = help; });
    auto& sh = p.f.shell();
    sh.BiginnerPlayer = true;
    sh.ExpertPlayer = false;
    sh.TotalHintCount = 30;
    sh.dontshow_hintvar2 = true;  // a charged hint goes without the price panel
    p.press("gamebtn.mcGamePlayUI.hint_btn");
    EXPECT_TRUE(p.at("BGHintpath_mc")->visible());
    EXPECT_EQ(sh.TotalHintCount, help ? 30 : 25);
    // The level skip: granted at once, or offered at its price.
    std::vector<bool> answers;
    sh.economy().deductSkiplevelkeys(sh, 1, [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers, help ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(sh.TotalHintCount, help ? 30 : 25);
  }
}

TEST(RoomVariants, PaidHintKeysAreDerivedByKindUnlessTheRuleKeepsItsOwn) {
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    e.variant.inventoryKeyBase = 1850;
    e.variant.pictureKeyBase = 1350;
    e.variant.pictureCue = false;
    // The identify picture by the puzzle's stage, not the scene's hint picture.
    e.variant.identifyPicture = [](const engine::RoomEngine& r) {
      return r.num("puzzle1") >= 1 ? 8 : 2;
    };
  });
  using A = engine::RoomEngine::HintAction;
  auto& e = *p.gc;
  e.ComeId = 1;
  e.invDisNo = 4;
  EXPECT_EQ(e.paidHintKey(), 1854);
  e.ComeId = 4;
  e.hintId = 3;
  EXPECT_EQ(e.paidHintKey(), 1353);
  EXPECT_EQ(e.puzzleHintKey(), 1353);  // the puzzle bar's price reads the same key
  // Through the actions: a preset key stays (the two drag hints of one item), a derived one
  // follows the picture or the item.
  e.act(A::item(kCard, 10).keyed(2021));
  EXPECT_EQ(e.zoomID, 2021);
  e.act(A::item(kCard, 10));
  EXPECT_EQ(e.zoomID, 1850 + kCard);
  const int cues = p.f.sound().plays("Marrowsnd");
  e.act(A::picture(5, 808));
  EXPECT_EQ(e.zoomID, 1355);
  EXPECT_TRUE(p.at("mcHintContainer")->visible());  // free: the beginner help is on here
  EXPECT_EQ(p.f.sound().plays("Marrowsnd"), cues);  // a picture of no cue
  EXPECT_EQ(e.identifyPicture(), 2);
  e.setNum("puzzle1", 1);
  EXPECT_EQ(e.identifyPicture(), 8);
}

TEST(RoomVariants, TheProgressStepFollowsTheCountAndAPickupCountsAtItsTap) {
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    e.variant.progressStep = [](int32_t c) { return c < 59 ? 6 : 5; };
    e.variant.pickupSteps[1] = Tables::PickupStep::AtTap;
    e.variant.barFull = [](const engine::RoomEngine& r) { return r.num("puzzle3") >= 1; };
  });
  auto& e = *p.gc;
  takeCard(p);
  // Counted at the tap: the bar moves before the card reaches the strip, and not again after.
  EXPECT_EQ(e.procount(), 6);
  EXPECT_TRUE(e.flying());
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.strip(), std::vector<int>{kCard});
  EXPECT_EQ(e.procount(), 6);
  struct Step {
    int32_t from, to;
  } steps[] = {{54, 60}, {58, 64}, {59, 64}, {60, 65}};
  for (const auto& s : steps) {
    e.setNum("procount", s.from);
    e.NProgresscheck();
    EXPECT_EQ(e.procount(), s.to) << s.from;
  }
  // The bar is full by the episode's own rule, not by the first task.
  ClipPtr bar = e.mcGamePlayUI->child("progressbar");
  e.setNum("tasvar1", 1);
  e.NProgresscheck1();
  EXPECT_LT(bar->state(), bar->stateCount());
  e.setNum("puzzle3", 1);
  e.NProgresscheck1();
  EXPECT_EQ(bar->state(), bar->stateCount());
}

TEST(RoomVariants, APickupOfNoStepCountsNothing) {
  RoomsPack p;
  p.start([](FixtureRooms& e) { e.variant.pickupSteps[1] = Tables::PickupStep::None; });
  takeCard(p);
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.strip(), std::vector<int>{kCard});
  EXPECT_EQ(p.gc->num("puzzle1"), 1);
  EXPECT_EQ(p.gc->procount(), 0);
}

// The key card as a stacked item counted under Gobj1; a second card waits on the desk.
struct StackPack : RoomsPack {
  ClipPtr second;
  void begin() {
    start([](FixtureRooms& e) {
      e.variant.stacks = {{kCard, "Gobj1"}};
      // The reader takes one card at a time.
      e.play.drops = {{"a2",
                       {[](engine::RoomEngine& r) { return r.pressedItem() == kCard; },
                        [](engine::RoomEngine& r) { r.useOne(kCard); }}}};
    });
    // The count text every slot of a stacking episode carries.
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k) {
      ClipPtr t = Clip::make(gc->slot(k)->context(), 1, {}, 24, 18);
      t->setName("txt");
      t->setPosition(10, -34);
      gc->slot(k)->addChild(t);
    }
    gc->visibletrue(2);  // another item ahead of the cards
    takeCard(*this);
    f.wait(kFlightMs);
  }
  ClipPtr count() const { return slotOf(kCard)->child("txt"); }
  void takeSecond() {
    ClipPtr desk = at("panell.n1");
    second = Clip::make(desk->context(), 1, {}, 60, 40);
    second->setName("card2");
    second->setPosition(100, 100);
    desk->addChild(second);
    gc->object_takenfun2(second, kCard, "puzzle2", gc->num("puzzle2"));
    press(second);
  }
};

TEST(RoomVariants, AStackIsToppedUpOnItsOwnSlotUsedToZeroAndItsCountHiddenWhileDragged) {
  StackPack p;
  p.begin();
  auto& e = *p.gc;
  EXPECT_EQ(p.strip(), (std::vector<int>{kCard, 2}));
  EXPECT_EQ(e.num("Gobj1"), 1);
  EXPECT_EQ(p.count()->text(), "1");
  // The second card flies straight onto the slot holding the first: nothing else moves.
  p.takeSecond();
  p.f.wait(150);
  ClipPtr flight = p.at("_tween12");
  const Point aim = p.slotOf(kCard)->localToStage({0, 0});
  p.f.wait(600);
  EXPECT_EQ(p.strip(), (std::vector<int>{kCard, 2}));
  EXPECT_EQ(e.num("Gobj1"), 2);
  EXPECT_EQ(e.sharedobj.data->get("Gobj1").toInt(), 2);
  EXPECT_EQ(e.num("puzzle2"), 1);
  EXPECT_EQ(p.count()->text(), "2");
  EXPECT_FALSE(flight->visible());
  EXPECT_NEAR(flight->localToStage({0, 0}).x, aim.x, 1);  // it landed on that slot
  EXPECT_TRUE(e.inputOn());
  EXPECT_EQ(e.procount(), 10);  // both pickups counted
  // Used on the reader one at a time: the count goes down, at 0 the slot leaves the strip.
  p.press("panell.but");
  p.openCloseUp(2);
  for (int left : {1, 0}) {
    ClipPtr s = p.slotOf(kCard);
    ASSERT_TRUE(s);
    p.drag(s, RoomsPack::centre(*p.at("panell.n2.reader")));
    EXPECT_EQ(e.num("Gobj1"), left);
    if (left) {
      EXPECT_EQ(p.count()->text(), "1");
      EXPECT_TRUE(p.count()->visible());  // shown again once the drag has ended
    }
  }
  EXPECT_EQ(p.strip(), std::vector<int>{2});
  // Taken again at 0: a new slot through the ordinary flight.
  p.press("panell.but");
  p.openCloseUp(1);
  p.takeSecond();
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.strip(), (std::vector<int>{kCard, 2}));
  EXPECT_EQ(e.num("Gobj1"), 1);
}

TEST(RoomVariants, AStackCountHiddenForADragComesBackWhenAPauseCancelsIt) {
  StackPack p;
  p.begin();
  ClipPtr s = p.slotOf(kCard);
  p.stage().pointerDown(RoomsPack::centre(*s));
  p.f.wait(50);
  p.stage().pointerMove({400, 200});
  p.f.wait(50);
  ASSERT_TRUE(p.gc->dragging());
  EXPECT_FALSE(p.count()->visible());
  p.f.shell().pauseGame();
  EXPECT_FALSE(p.gc->dragging());
  EXPECT_TRUE(p.count()->visible());
  EXPECT_EQ(p.count()->text(), "1");
}

TEST(RoomVariants, ADropOntoTheSceneItselfWithNoCloseUpOpen) {
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    // The card dropped on the hallway door, in the office itself.
    e.play.drops.push_back({"",
                            {[](engine::RoomEngine& r) {
                               ClipPtr door = r.gameMc()->find("room.zoom2");
                               return r.pressedItem() == kCard && r.releasedSlot() && door &&
                                      r.releasedSlot()->hitTestClip(*door);
                             },
                             [](engine::RoomEngine& r) {
                               r.setNum("puzzle3", 1);
                               r.visiblefalse(kCard);
                             }}});
  });
  p.gc->visibletrue(kCard);
  // With a close-up open the scene's rule is not tried.
  p.openCloseUp(3);
  p.drag(p.slotOf(kCard), RoomsPack::centre(*p.at("panell.n3.safe")));
  EXPECT_EQ(p.gc->num("puzzle3"), 0);
  p.press("panell.but");
  p.drag(p.slotOf(kCard), RoomsPack::centre(*p.at("room.zoom2")));
  EXPECT_EQ(p.gc->num("puzzle3"), 1);
  EXPECT_TRUE(p.strip().empty());
}

// The room's hotspots are bound from `closeUpRooms`: only the shown room's, only those its
// close-ups name, each opening its own close-up.
TEST(RoomVariants, HotspotsAreBoundFromTheRoomsCloseUps) {
  struct Case {
    const char* room;
    int first;
    std::array<bool, 3> bound;
  };
  for (const Case& c : {Case{"main1", 1, {true, true, true}}, Case{"main1", 2, {false, true, true}},
                        Case{"zoom2", 1, {false, false, false}}}) {
    SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.first));
    RoomsPack p;
    p.start([&](FixtureRooms& e) {
      e.play.closeUpRooms.front().room = c.room;
      e.play.closeUpRooms.front().first = c.first;
    });
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(p.at("room.mov" + std::to_string(k))->hasHandler(EventType::Press, "phitfun"),
                c.bound[k - 1])
          << k;
    if (c.bound[2]) {
      p.press("room.mov3");
      p.f.wait(50);
      EXPECT_TRUE(p.at("panell")->visible());
      EXPECT_EQ(p.at("panell")->state(), 3);
    }
  }
}

TEST(RoomVariants, AHotspotPlaysTheArrowSoundWhereAskedAndDraggingSilencesTheHintButton) {
  for (bool variant : {false, true}) {
    SCOPED_TRACE(variant);
    RoomsPack p;
    p.start([&](FixtureRooms& e) {
      e.variant.hotspotArrowSound = variant;
      e.variant.hintOffWhileDragging = variant;
    });
    const int arrows = p.f.sound().plays("Marrowsnd");
    p.press("room.mov2");
    p.f.wait(50);
    EXPECT_TRUE(p.at("panell")->visible());
    EXPECT_EQ(p.at("panell")->state(), 2);
    EXPECT_EQ(p.f.sound().plays("Marrowsnd") - arrows, variant ? 1 : 0);
    // A drag under way: the bar's hint button takes the press only where the episode allows.
    p.gc->visibletrue(kCard);
    ClipPtr hint = p.at("gamebtn.mcGamePlayUI.hint_btn");
    p.stage().pointerDown(RoomsPack::centre(*p.slotOf(kCard)));
    p.f.wait(50);
    p.stage().pointerMove({500, 100});
    p.f.wait(50);
    ASSERT_TRUE(p.gc->dragging());
    EXPECT_EQ(hint->hasHandler(EventType::Press, "BghintFun"), !variant);
    p.stage().pointerUp({500, 100});
    EXPECT_TRUE(hint->hasHandler(EventType::Press, "BghintFun"));
  }
}

TEST(RoomVariants, FiveWindowsLetTapsThroughAndTheHintLooksThroughAllFive) {
  for (int windows : {4, 5}) {
    SCOPED_TRACE(windows);
    RoomsPack p;
    p.start([&](FixtureRooms& e) { e.windows = windows; });
    // Every marker the engine is told of lets the taps through to the slots beneath.
    for (int w = 1; w <= windows; ++w)
      EXPECT_TRUE(p.at("mcContent.Hhit" + std::to_string(w))->ignoresTaps()) << w;
    for (int item : {1, 2, 3, 4, kCard}) p.gc->visibletrue(item);
    // The card in slot 5, behind the fifth window.
    p.gc->ComeId = 1;
    p.gc->invDisNo = kCard;
    p.gc->InventoryDisplay();
    EXPECT_EQ(p.at("InvenHintpath_mc")->state() == 8, windows == 5);
  }
}

TEST(RoomVariants, AStoryTableSkipsAndClosesByItsRows) {
  RoomsPack p;
  std::vector<std::string> followed;
  p.start([&](FixtureRooms& e) {
    Tables::StoryRow skip;
    skip.button = "skipbtn";
    skip.first = 1;
    skip.last = 2;  // the last page cannot be skipped
    Tables::StoryRow close;
    close.button = "closetextbtn";
    close.flag = "panel1";
    close.onlyUnmarked = true;
    close.then = [&](engine::RoomEngine&, bool marked) {
      followed.push_back(marked ? "marked" : "again");
    };
    e.variant.story = {skip, close};
  });
  // A story clip of three pages with its buttons.
  ClipPtr scene = p.gc->gameMc();
  ClipPtr story = Clip::make(scene->context(), 3, {}, 600, 300);
  story->setName("stxt");
  scene->addChild(story);
  for (auto [name, x] : {std::pair{"nextbtn", 0}, {"skipbtn", 200}, {"closetextbtn", 400}}) {
    ClipPtr b = Clip::make(scene->context(), 1, {}, 100, 40);
    b->setName(name);
    b->setPosition(x, 200);
    story->addChild(b);
  }
  auto show = [&] {
    story->setVisible(true);
    story->gotoAndStop(1);
    p.gc->bindStoryText("stxt");
  };
  show();
  p.press(story->child("skipbtn"));
  EXPECT_FALSE(story->visible());
  EXPECT_EQ(p.gc->num("panel1"), 0);  // skipped, not read
  show();
  p.press(story->child("nextbtn"));
  p.press(story->child("nextbtn"));
  ASSERT_EQ(story->state(), 3);
  p.press(story->child("skipbtn"));
  EXPECT_TRUE(story->visible());  // no skip on the last page
  p.press(story->child("closetextbtn"));
  EXPECT_FALSE(story->visible());
  EXPECT_EQ(p.gc->num("panel1"), 1);
  EXPECT_EQ(p.gc->sharedobj.data->get("panel1").toInt(), 1);
  // Read once, its close does nothing more.
  show();
  p.press(story->child("closetextbtn"));
  EXPECT_TRUE(story->visible());
  EXPECT_EQ(followed, std::vector<std::string>{"marked"});
}

// Three tasks on the board: done, then acknowledged where the row says, with the next task's
// text a second after the board is down.
struct BoardPack : RoomsPack {
  void begin(RecordRef record = nullptr) {
    start(
        [](FixtureRooms& e) {
          auto& b = e.variant.tasks;
          b.rows = {{"tasvar1", 1, Task::Ack::BoardAway, "", {}},
                    {"tasvar2", 2, Task::Ack::BoardAway, "", {}},
                    {"tasvar3", 3, Task::Ack::BoardDown, "zoom2", {}}};
          b.doneText = 4;
          b.nextTextMs = 1000;
        },
        record);
    // No interstitial is due: the shell hands the board back at once.
    f.shell().numLastAdsSeenTime = 1;
    f.shell().numInterstitialAdsInterval = std::numeric_limits<int32_t>::max();
  }
  ClipPtr text() const { return at("taskcompl.txt"); }
};

TEST(RoomVariants, AThreeTaskBoardAnnouncesEachTaskAndTheLastLeadsOn) {
  BoardPack p;
  p.begin();
  auto& e = *p.gc;
  e.setNum("task1", 1);
  e.setNum("tasvar1", 1);
  e.taskappearfun();
  EXPECT_EQ(p.text()->state(), 4);
  EXPECT_EQ(e.taskpan->find("tpan")->state(), 2);
  p.f.wait(1900);  // bar in, board down, the shell's step
  EXPECT_EQ(e.num("tasvar1"), 1);
  p.f.wait(1050);
  EXPECT_EQ(p.text()->state(), 2);  // task 2's text a second later
  p.f.wait(3500);                   // up and away
  EXPECT_EQ(e.num("tasvar1"), 2);
  EXPECT_FALSE(p.at("taskcompl")->visible());
  EXPECT_TRUE(e.inputOn());
  // The task button shows the current task and changes nothing.
  p.press("gamebtn.mcGamePlayUI.taskl");
  EXPECT_EQ(p.text()->state(), 2);
  p.f.wait(6000);
  EXPECT_EQ(e.num("tasvar2"), 0);
  // The last task is acknowledged as soon as the board is down and leads to its scene.
  e.setNum("tasvar2", 2);
  e.setNum("tasvar3", 1);
  e.taskappearfun();
  p.f.wait(1900);
  EXPECT_EQ(e.num("tasvar3"), 2);
  EXPECT_EQ(e.sceneLabel(), "zoom2");
}

// A board whose header keeps its first state for a task just done.
TEST(RoomVariants, ATaskDoneCanLeaveTheBoardsHeaderAtRest) {
  BoardPack p;
  p.start([](FixtureRooms& e) {
    e.variant.tasks.rows = {{"tasvar1", 1, Task::Ack::BoardAway, "", {}}};
    e.variant.tasks.doneTab = 1;
  });
  auto& e = *p.gc;
  e.setNum("tasvar1", 1);
  e.taskappearfun();
  EXPECT_EQ(e.taskpan->find("tpan")->state(), 1);
  EXPECT_TRUE(e.taskpan->find("a1")->visible());
}

TEST(RoomVariants, ATaskDoneWhileTheOneBeforeWaitsUnacknowledgedAcknowledgesBoth) {
  BoardPack p;
  p.begin();
  auto& e = *p.gc;
  e.setNum("task1", 1);
  e.setNum("tasvar1", 1);  // left so by an exit during its showing
  e.setNum("tasvar2", 1);
  e.taskappearfun();
  p.f.wait(1900);
  EXPECT_EQ(e.num("tasvar1"), 2);
  p.f.wait(1050);
  EXPECT_EQ(p.text()->state(), 3);
  p.f.wait(3500);
  EXPECT_EQ(e.num("tasvar2"), 2);
  // Nothing is left waiting: the board is away and play goes on.
  EXPECT_FALSE(p.at("taskcompl")->visible());
  EXPECT_TRUE(e.inputOn());
}

TEST(RoomVariants, ADelayedStepActsOnlyWhileItsCloseUpStillShows) {
  struct Case {
    const char* what;
    int then;  // 0: stays open, -1: closed, k: close-up k opened instead
    bool acts;
  } cases[] = {{"still open", 0, true}, {"closed", -1, false}, {"another close-up", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoomsPack p;
    p.start();
    p.openCloseUp(2);
    int ran = 0;
    p.gc->closeUpAfter(300, [&] { ++ran; });
    if (c.then != 0) p.press("panell.but");
    if (c.then > 0) p.openCloseUp(c.then);
    p.f.wait(400);
    EXPECT_EQ(ran, c.acts ? 1 : 0);
  }
}

TEST(RoomVariants, MusicByRecordAndAVolumeOfTheScenesOwn) {
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    e.variant.fullVolumeScenes = {"main1"};
    e.variant.sceneVolumes = {{"zoom2", 0.1}};
    e.variant.musicFor = [](const engine::RoomEngine& r, std::string_view scene) {
      if (scene != "main1") return std::string();
      return std::string(r.num("puzzle1") >= 1 ? "FxThemeB" : "FxThemeA");
    };
  });
  p.f.shell().bgsoundon = true;
  p.gc->gamesound();
  EXPECT_EQ(p.f.sound().plays("FxThemeA"), 1);
  p.gc->setNum("puzzle1", 1);
  p.gc->gamesound();
  EXPECT_EQ(p.f.sound().plays("FxThemeB"), 1);
  p.f.wait(1100);
  EXPECT_DOUBLE_EQ(p.gc->musicVolume(), 1);
  ClipPtr sHint = p.at("gamebtn.mcGamePlayUI.s_hint");
  sHint->setAlpha(0.7);
  p.press("room.zoom2");
  ASSERT_EQ(p.gc->sceneLabel(), "zoom2");
  p.f.wait(1100);
  EXPECT_DOUBLE_EQ(p.gc->musicVolume(), 0.1);
  EXPECT_DOUBLE_EQ(sHint->alpha(), 0.7);  // left as it was
  p.press("hallway.main1");
  p.openCloseUp(1);
  p.f.wait(1100);
  EXPECT_DOUBLE_EQ(p.gc->musicVolume(), 0.3);
}

TEST(RoomVariants, ASceneGlowStartsTheRoomMusicAgainWhereTheEpisodeSaysSo) {
  for (bool restarts : {false, true}) {
    SCOPED_TRACE(restarts);
    RoomsPack p;
    p.start([&](FixtureRooms& e) {
      e.variant.sceneGlowMusic = restarts;
      e.variant.musicFor = [](const engine::RoomEngine&, std::string_view scene) {
        return std::string(scene == "main1" ? "FxThemeA" : "");
      };
    });
    p.f.shell().bgsoundon = true;
    const int before = p.f.sound().plays("FxThemeA");
    p.press("gamebtn.mcGamePlayUI.hint_btn");
    ASSERT_TRUE(p.at("BGHintpath_mc")->visible());
    EXPECT_EQ(p.f.sound().plays("FxThemeA"), before + (restarts ? 1 : 0));
  }
}

TEST(RoomVariants, AFlightStartedByCodeMayCountNoStep) {
  for (bool counts : {true, false}) {
    SCOPED_TRACE(counts);
    RoomsPack p;
    p.start();
    p.gc->clickFunction(kCard, "puzzle1", 0, counts);
    p.f.wait(kFlightMs);
    EXPECT_EQ(p.strip(), std::vector<int>{kCard});
    EXPECT_EQ(p.gc->num("puzzle1"), 1);
    EXPECT_EQ(p.gc->procount(), counts ? 5 : 0);
  }
}

TEST(RoomVariants, AMessageWithADelayOfItsOwnAndTheNameBoxSpark) {
  RoomsPack p;
  p.start([](FixtureRooms& e) { e.variant.nameBoxSpark = true; });
  auto& e = *p.gc;
  // A message spot of the office, its message shown for three seconds.
  ClipPtr room = e.gameMc()->find("room");
  ClipPtr spot = Clip::make(room->context(), 1, {}, 100, 40);
  spot->setName("hit");
  spot->setPosition(300, 20);
  room->addChild(spot);
  e.owned().on(spot, EventType::Press, "hit1", e.hitHandler(1, 3000));
  p.press(spot);
  ClipPtr m = p.at("Mtxt");
  EXPECT_TRUE(m->visible());
  EXPECT_EQ(m->state(), 1);
  p.f.wait(2900);
  EXPECT_TRUE(m->visible());
  p.f.wait(200);
  EXPECT_FALSE(m->visible());
  // The name box plays its spark while the item's name shows, and stops it when it goes.
  ClipPtr spark = Clip::make(e.tweenbox->context(), 4);
  spark->setName("mcSparkAnimation");
  spark->stop();
  e.tweenbox->addChild(spark);
  takeCard(p);
  EXPECT_TRUE(spark->playing());
  p.f.wait(kFlightMs);
  EXPECT_FALSE(spark->playing());
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST(RoomVariants, ARoomEnteredInPlayIsSetUpWhileAResumeRuleHolds) {
  // The rule sends a resumed record with the card taken to the hallway. In play, the office
  // entered again is the office: recorded and set up, not passed through.
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    e.engineEntry = true;
    e.resume = {{[](const engine::RoomEngine& r) { return r.num("puzzle1") >= 1; }, "zoom2"}};
  });
  takeCard(p);
  p.f.wait(kFlightMs);
  ASSERT_EQ(p.gc->num("puzzle1"), 1);
  ASSERT_STREQ(p.gc->resumeTarget(), "zoom2");
  p.press("panell.but");
  p.press("room.zoom2");
  ASSERT_EQ(p.gc->sceneLabel(), "zoom2");
  EXPECT_EQ(p.gc->sharedobj.data->get("labelname").toText(), "zoom2");
  p.press("hallway.main1");
  ASSERT_EQ(p.gc->sceneLabel(), "main1");
  EXPECT_EQ(p.gc->sharedobj.data->get("labelname").toText(), "main1");
  EXPECT_TRUE(p.gc->mcGamePlayUI->visible());
  EXPECT_TRUE(p.gc->inputOn());
}

}  // namespace
}  // namespace qm::testing
