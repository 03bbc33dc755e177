// Episode 4's saved records resumed on its pack: where each goes on and what it shows there.
#include <gtest/gtest.h>

#include "tests/episodes/ep4/ep4_pack.h"

namespace qm::testing {
namespace {

const Fields kRoom1Done = {{"puzzle1", 3}, {"puzzle2", 4},       {"puzzle30", 2}, {"puzzle31", 2},
                           {"puzzle3", 3}, {"puzzle4", 3},       {"puzzle5", 3},  {"puzzle32", 2},
                           {"puzzle6", 1}, {"tasvar1", 2},       {"puzzle33", 2}, {"puzzle7", 7},
                           {"panel3", 2},  {"zpuzzlesolved1", 1}};
// Room 2 up to the device: everything but the Sensor Button's drop and the Key's.
const Fields kRoom2Ready = {{"puzzle25", 1}, {"ipuzzle1", 2}, {"ipuzzle1a", 1}, {"ipuzzle1b", 1},
                            {"puzzle8a", 1}, {"puzzle8b", 1}, {"puzzle8c", 1},  {"puzzle8", 2},
                            {"puzzle9", 3},  {"puzzle10", 3}, {"puzzle51", 1},  {"puzzle11", 2},
                            {"puzzle13", 3}};

Fields with(Fields base, const Fields& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST(Ep4ResumeOnPack, EachRecordGoesOnWhereItWasLeft) {
  struct Case {
    const char* what;
    const char* labelname;
    Fields fields;
    std::function<void(Ep4Pack&)> check;
  };
  const std::vector<Case> cases = {
      {"on the board: stage 1 again, the bars away", "zoom2", with(kRoom1Done, {}),
       [](Ep4Pack& p) {
         EXPECT_EQ(p.gc->sceneLabel(), "zoom2");
         EXPECT_EQ(p.gc->board.win, 0);
         EXPECT_EQ(p.at("puz4.l1")->state(), 1);
         EXPECT_TRUE(p.at("puz4.a1")->state() == 1 && p.at("puz4.a2")->state() == 2);
         // The board alone: no bar, no strip, no held-item box.
         EXPECT_FALSE(p.gc->mcGamePlayUI->visible());
         EXPECT_FALSE(p.gc->mcContent->visible());
         EXPECT_FALSE(p.gc->Invbox->visible());
       }},
      {"the Sensor Button in: the device waits for the Key", "main2",
       with(with(kRoom1Done, kRoom2Ready), {{"puzzle26", 1}}),
       [](Ep4Pack& p) {
         EXPECT_EQ(p.at("remote")->currentLabel(), "a2");
         EXPECT_TRUE(p.at("mov14")->visible());
         EXPECT_EQ(p.num("tasvar2"), 0);
       }},
      {"the device's run cut short: it ends and announces task 2", "main2",
       with(with(kRoom1Done, kRoom2Ready), {{"puzzle26", 2}, {"puzzle14", 2}}),
       [](Ep4Pack& p) {
         EXPECT_EQ(p.num("puzzle26"), 3);
         EXPECT_EQ(p.num("tasvar2"), 1);
         EXPECT_TRUE(p.at("taskcompl")->visible() || p.at("taskalpha")->visible());
       }},
      {"task 2 done: the cutscene, then the end", "main2",
       with(with(kRoom1Done, kRoom2Ready), {{"puzzle26", 3}, {"puzzle14", 2}, {"tasvar2", 1}}),
       [](Ep4Pack& p) {
         EXPECT_EQ(p.gc->sceneLabel(), "zoom1");
         EXPECT_EQ(p.num("cutscene1"), 1);
         EXPECT_FALSE(p.at("taskcompl")->visible());
         ASSERT_TRUE(p.waitUntil([&] { return p.gc->sceneLabel() == "cong"; }, 15000));
       }},
      {"after the cutscene began: straight to the end", "zoom1",
       with(with(kRoom1Done, kRoom2Ready), {{"tasvar2", 2}, {"cutscene1", 1}}),
       [](Ep4Pack& p) {
         EXPECT_EQ(p.gc->sceneLabel(), "cong");
         EXPECT_FALSE(p.f.shell().Game[4]->has("saved"));
       }},
      {"three papers on the stand, the game left before it went on", "main2",
       with(kRoom1Done, {{"puzzle25", 1},
                         {"ipuzzle1", 2},
                         {"ipuzzle1a", 1},
                         {"ipuzzle1b", 1},
                         {"puzzle8a", 1},
                         {"puzzle8b", 1},
                         {"puzzle8c", 1}}),
       [](Ep4Pack& p) {
         p.openCloseUp(8);
         EXPECT_EQ(p.num("puzzle8"), 1);
         EXPECT_EQ(p.inner(8)->currentLabel(), "a2");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ep4Pack p;
    p.open(c.labelname, c.fields);
    c.check(p);
  }
}

TEST(Ep4ResumeOnPack, TaskOneLeftUnacknowledgedIsAcknowledgedWithTaskTwo) {
  Ep4Pack p;
  Fields f = with(with(kRoom1Done, kRoom2Ready), {{"puzzle26", 2}, {"puzzle14", 2}});
  for (auto& [k, v] : f)
    if (std::string(k) == "tasvar1") v = 1;
  p.open("main2", f);
  ASSERT_EQ(p.gc->sceneLabel(), "main2");
  // The device's run ends (task 2); the board comes down and goes on with both.
  ASSERT_TRUE(p.waitUntil([&] { return p.num("tasvar2") == 2; }, 15000));
  EXPECT_EQ(p.num("tasvar1"), 2);
  // Story page 2, whose close starts the cutscene.
  EXPECT_TRUE(p.at("stxt")->visible());
  EXPECT_EQ(p.at("stxt")->state(), 2);
  p.press("stxt.closetextbtn");
  EXPECT_EQ(p.num("panel2"), 1);
  EXPECT_EQ(p.gc->sceneLabel(), "zoom1");
}

// A game left after the pad's second code but before its last state (`puzzle7` 6): the door
// opens on entry and the pad is done from then on, also for a record whose door was opened so
// before; back in the cellar its hotspot stays away and the room hint has nothing left to sell.
TEST(Ep4ResumeOnPack, APadLeftAtItsSecondCodeIsDoneOnceTheDoorIsOpen) {
  struct Case {
    const char* what;
    Fields fields;
  };
  Fields cellar = kRoom1Done;
  for (auto& [k, v] : cellar) {
    const std::string key = k;
    if (key == "puzzle7") v = 6;
    if (key == "puzzle33" || key == "tasvar1") v = 0;
  }
  Fields opened = kRoom1Done;
  for (auto& [k, v] : opened)
    if (std::string(k) == "puzzle7") v = 6;
  const std::vector<Case> cases = {
      {"the door still shut", cellar},
      {"the door opened on an earlier entry", opened},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ep4Pack p;
    p.open("main1", c.fields);
    ASSERT_TRUE(p.waitUntil([&] { return p.num("puzzle7") == 7; }, 8000));
    EXPECT_EQ(p.num("puzzle33"), 2);
    EXPECT_GE(p.num("tasvar1"), 1);
    p.gc->gotoScene("main1");
    p.f.wait(100);
    ASSERT_EQ(p.gc->sceneLabel(), "main1");
    EXPECT_FALSE(p.at("mov7")->visible());
    auto& sh = p.f.shell();
    sh.TotalHintCount = 100;
    sh.dontshow_hintvar1 = sh.dontshow_hintvar2 = true;
    p.press("gamebtn.mcGamePlayUI.hint_btn");
    p.f.wait(50);
    EXPECT_EQ(sh.TotalHintCount, 100);
    EXPECT_FALSE(p.at("BGHintpath_mc")->visible());
  }
}

}  // namespace
}  // namespace qm::testing
