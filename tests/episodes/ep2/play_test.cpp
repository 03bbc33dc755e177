// Episode 2's close-ups played on its pack through the pointer: the disc puzzle's attempts, the
// Hammer's two uses, the path puzzle's stages and skip, the task boards and the door's message.
#include <gtest/gtest.h>

#include "shell/app_shell.h"
#include "tests/episodes/ep2/ep2_play.h"

namespace qm::testing {
namespace {

constexpr int kFlightMs = 1500;

const Ep2Play::Fields kBeforeDiscs = {{"puzzle7", 4},  {"puzzle8", 2},  {"puzzle9", 3},
                                      {"puzzle10", 1}, {"puzzle11", 2}, {"puzzle12", 3},
                                      {"puzzle13", 2}, {"puzzle34", 2}};

ClipPtr disc(Ep2Play& p, const char* name) {
  return p.closeUp(13)->find(std::string("puz51.") + (name[0] == 's' ? "cir." : "cir1.") + name);
}

TEST(Ep2Discs, AnAttemptLeftUnfinishedStartsOverWholeAndFourPairsLeadToTheClue) {
  Ep2Play p;
  p.inRoom("main2", kBeforeDiscs);
  p.open(13);
  ASSERT_EQ(p.closeUp(13)->currentLabel(), "a3");
  EXPECT_EQ(p.message(), 23);
  // A wrong pair goes dark again; two right ones stay lit.
  p.press(disc(p, "s1"));
  p.press(disc(p, "n2"));
  p.f.wait(600);
  EXPECT_EQ(disc(p, "s1")->state(), 1);
  EXPECT_EQ(disc(p, "n2")->state(), 1);
  for (const char* k : {"1", "2"}) {
    p.press(disc(p, (std::string("s") + k).c_str()));
    p.press(disc(p, (std::string("n") + k).c_str()));
    p.f.wait(600);
  }
  p.press(disc(p, "s3"));  // a first pick left lit as the close-up is left
  p.f.wait(1100);
  p.press("panell.but");
  p.open(13);
  // Everything starts again: dark discs, square rings, no pair kept.
  for (const char* d : {"s1", "s2", "s3", "n1", "n2"}) EXPECT_EQ(disc(p, d)->state(), 1) << d;
  EXPECT_DOUBLE_EQ(p.closeUp(13)->find("puz51.cir")->rotation(), 0);
  EXPECT_EQ(p.gc->discs.count, 0);
  for (const char* k : {"1", "2", "3", "4"}) {
    p.press(disc(p, (std::string("n") + k).c_str()));
    p.press(disc(p, (std::string("s") + k).c_str()));
    p.f.wait(600);
  }
  EXPECT_EQ(p.num("puzzle13"), 4);
  p.f.wait(300);
  EXPECT_EQ(p.at("panell")->state(), 14);
  EXPECT_EQ(p.num("puzzle14"), 1);
}

TEST(Ep2Hammer, ItBreaksTheGlassComesBackAndIsUsedUpOnTheIceAfterTheGun) {
  Ep2Play p;
  p.inRoom("main2",
           {{"puzzle7", 4}, {"puzzle8", 2}, {"puzzle9", 3}, {"puzzle10", 1}, {"puzzle34", 2}}, {3});
  p.open(11);
  p.drag(p.slotOf(3), p.closeUp(11));
  EXPECT_EQ(p.num("puzzle11"), 1);
  EXPECT_TRUE(p.strip().empty());  // it left the strip
  p.f.wait(2000);
  EXPECT_EQ(p.strip(), std::vector<int>{3});  // and came back at the end of the breaking
  p.press(p.closeUp(11)->child("oc4"));
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.strip(), (std::vector<int>{4, 3}));
  p.press("panell.but");
  // Opened again (its spot is gone once the Gun is taken; the hint's way in), a11 leaves the one
  // Hammer.
  p.gc->phitfun("mov11");
  EXPECT_EQ(p.strip(), (std::vector<int>{4, 3}));
  p.press("panell.but");
  p.open(12);
  // At "a1" only the Gun is taken.
  p.drag(p.slotOf(3), p.closeUp(12));
  EXPECT_EQ(p.num("puzzle12"), 0);
  EXPECT_EQ(p.strip(), (std::vector<int>{4, 3}));
  p.drag(p.slotOf(4), p.closeUp(12)->child("spark"));
  EXPECT_EQ(p.num("puzzle12"), 1);
  p.f.wait(2500);
  ASSERT_EQ(p.closeUp(12)->currentLabel(), "a2");
  const int32_t count = p.gc->procount();
  p.drag(p.slotOf(3), p.closeUp(12));
  EXPECT_EQ(p.num("puzzle12"), 2);
  EXPECT_EQ(p.gc->procount(), count);  // the Hammer's drops add no step
  EXPECT_TRUE(p.strip().empty());
  p.f.wait(3000);
  p.press("panell.but");
  p.gc->phitfun("mov11");  // used up for good: a11 gives nothing back
  p.f.wait(100);
  EXPECT_TRUE(p.strip().empty());
}

// Closed while a run plays on to its scripted label, a close-up still takes the step the label
// sets: the solved swap board on its way to "a3", the glass breaking after the Hammer's drop.
TEST(Ep2Closing, TheSolvedSwapBoardClosedOnItsWayToA3StillOpensTheDoor) {
  Ep2Play p;
  p.inRoom("main1", {{"puzzle1", 2},
                     {"puzzle2", 3},
                     {"puzzle3", 1},
                     {"puzzle4", 3},
                     {"puzzle5", 1},
                     {"puzzle31", 1},
                     {"tasvar1", 2},
                     {"panel2", 1}});
  p.open(5);
  ASSERT_EQ(p.closeUp(5)->currentLabel(), "a2");
  const std::pair<int, int> swaps[] = {{2, 3}, {3, 4}, {1, 4}, {3, 6}, {2, 3}, {3, 4}, {4, 5}};
  for (const auto& [a, b] : swaps) {
    if (&a != &swaps[0].first) p.f.wait(800);
    p.press(p.closeUp(5)->find("puz.n" + std::to_string(a)));
    p.press(p.closeUp(5)->find("puz.n" + std::to_string(b)));
  }
  // The last swap's tweens end at 0.7 s; the board then plays on to "a3" with input on.
  p.f.wait(900);
  ASSERT_EQ(p.num("puzzle5"), 2);
  ASSERT_TRUE(p.closeUp(5)->playing());
  p.press("panell.but");
  EXPECT_FALSE(p.at("panell")->visible());
  EXPECT_EQ(p.num("puzzle5"), 3);
  p.f.wait(3000);
  EXPECT_EQ(p.num("puzzle32"), 2);  // the door has opened onto the switch box
  EXPECT_TRUE(p.at("mov6")->visible());
}

TEST(Ep2Closing, A11ClosedWhileTheGlassBreaksGivesTheHammerBack) {
  Ep2Play p;
  p.inRoom("main2",
           {{"puzzle7", 4}, {"puzzle8", 2}, {"puzzle9", 3}, {"puzzle10", 1}, {"puzzle34", 2}}, {3});
  p.open(11);
  p.drag(p.slotOf(3), p.closeUp(11));
  ASSERT_TRUE(p.strip().empty());
  p.f.wait(300);
  ASSERT_TRUE(p.closeUp(11)->playing());
  p.press("panell.but");
  EXPECT_FALSE(p.at("panell")->visible());
  EXPECT_EQ(p.num("puzzle11"), 1);
  EXPECT_EQ(p.strip(), std::vector<int>{3});
  EXPECT_EQ(p.gc->sharedobj.data->get("invFrameHint").array()->size(), 1u);
}

struct PathPlay : Ep2Play {
  void enter() {
    inRoom("main1", {{"puzzle1", 2},
                     {"puzzle2", 3},
                     {"puzzle3", 1},
                     {"puzzle4", 3},
                     {"puzzle5", 3},
                     {"puzzle6", 2},
                     {"puzzle7", 2},
                     {"puzzle31", 1},
                     {"puzzle32", 2},
                     {"tasvar1", 2},
                     {"panel2", 1}});
    open(7);
    press(closeUp(7)->child("zoom51"));
    ASSERT_EQ(gc->sceneLabel(), "zoom51");
  }
  ClipPtr board() { return at("puz51"); }
  ClipPtr tile(int k) { return board()->child("a" + std::to_string(k)); }
  void solve(const std::array<int, 31>& start, const std::array<int, 21>& goal) {
    for (int k = 1; k <= ep2::PathPuzzle::kTested; ++k)
      for (int n = (goal[k] - start[k] + 3) % 3; n > 0; --n) press(tile(k));
  }
};

TEST(Ep2PathPuzzle, StageTwoTurnsATileOnceAndItsSolutionHandsBackToA7) {
  PathPlay p;
  p.enter();
  EXPECT_FALSE(p.gc->mcGamePlayUI->visible());
  EXPECT_TRUE(p.gc->puzzle_design->visible());
  // The stage-1 hint starts with a cue of its own before the picture's; stage 2's has only the
  // picture's.
  auto& sh = p.f.shell();
  sh.TotalHintCount = 100;
  sh.dontshow_hintvar2 = true;  // charged at once
  auto hintCues = [&] {
    const int before = p.f.sound().plays("Marrowsnd");
    p.press(p.gc->puzzle_design->child("hint_btn"));
    p.f.wait(300);
    const int cues = p.f.sound().plays("Marrowsnd") - before;
    EXPECT_TRUE(p.at("mcHintContainer")->visible());
    p.press("mcHintContainer.but");
    return cues;
  };
  EXPECT_EQ(hintCues(), 2);
  p.solve(ep2::PathPuzzle::start1(), ep2::PathPuzzle::goal1());
  EXPECT_FALSE(p.gc->inputOn());  // the ball rolls
  p.f.wait(3500);
  ASSERT_EQ(p.board()->currentLabel(), "a2");
  EXPECT_EQ(hintCues(), 1);
  const int before = p.tile(3)->state();
  p.press(p.tile(3));
  EXPECT_EQ(p.tile(3)->state(), ep2::PathPuzzle::next(before));  // one turn a tap
  p.press(p.tile(3));
  p.press(p.tile(3));
  EXPECT_EQ(p.tile(3)->state(), before);
  p.solve(ep2::PathPuzzle::start2(), ep2::PathPuzzle::goal2());
  p.f.wait(3500);
  EXPECT_EQ(p.num("puzzle41"), 1);
  EXPECT_EQ(p.gc->sceneLabel(), "main1");
  EXPECT_TRUE(p.gc->mcGamePlayUI->visible());
  EXPECT_FALSE(p.gc->puzzle_design->visible());
  p.f.wait(2500);
  EXPECT_EQ(p.num("puzzle7"), 4);
  EXPECT_EQ(p.num("tasvar2"), 1);  // task 2 is announced
}

TEST(Ep2PathPuzzle, LeftInStageTwoItStartsOverAndABoughtSkipIsFreeAfterwards) {
  PathPlay p;
  p.enter();
  p.solve(ep2::PathPuzzle::start1(), ep2::PathPuzzle::goal1());
  p.f.wait(3500);
  ASSERT_EQ(p.board()->currentLabel(), "a2");
  p.press("butt");
  EXPECT_EQ(p.gc->sceneLabel(), "main1");
  p.open(7);
  p.press(p.closeUp(7)->child("zoom51"));
  EXPECT_EQ(p.board()->currentLabel(), "a1");
  EXPECT_EQ(p.tile(1)->state(), ep2::PathPuzzle::start1()[1]);
  // The skip: charged once under "21", granted from the bought list afterwards.
  auto& sh = p.f.shell();
  sh.TotalHintCount = 100;
  sh.dontshow_skipvar = true;  // charged at once, without the price panel
  p.press(p.gc->puzzle_design->child("skipbtn"));
  p.f.wait(300);
  EXPECT_EQ(p.num("puzzle41"), 1);
  EXPECT_EQ(p.gc->sceneLabel(), "main1");
  ASSERT_TRUE(sh.SSKarrShownHint);
  bool bought = false;
  for (const Value& v : *sh.SSKarrShownHint) bought = bought || v.toText() == "21";
  EXPECT_TRUE(bought);
}

TEST(Ep2Room1, TheDoorAnswersOnlyBetweenThePullAndTheSwapPuzzle) {
  struct Case {
    int puzzle2, puzzle5, message;
  } cases[] = {{3, 0, 15}, {2, 0, 0}, {3, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.puzzle2 * 10 + c.puzzle5);
    Ep2Play p;
    p.inRoom("main1", {{"puzzle1", 2},
                       {"puzzle2", c.puzzle2},
                       {"puzzle3", 1},
                       {"puzzle5", c.puzzle5},
                       {"puzzle31", c.puzzle2 >= 3},
                       {"tasvar1", 2},
                       {"panel2", 1}});
    p.press("door");
    EXPECT_EQ(p.message(), c.message);
  }
}

TEST(Ep2Room1, AnAnnouncementCutShortIsShownAgainOnEntry) {
  Ep2Play p;
  p.inRoom("main1", {{"puzzle7", 3}, {"tasvar1", 2}, {"panel2", 1}, {"puzzle34", 2}});
  EXPECT_EQ(p.num("tasvar2"), 1);
  p.f.wait(2000);
  EXPECT_EQ(p.at("taskcompl.txt")->state(), 4);  // the completion text
  p.f.wait(5000);
  EXPECT_EQ(p.num("tasvar2"), 2);
}

}  // namespace
}  // namespace qm::testing
