// Episode 3's mechanisms played on its pack: the Fuse and Screws stacks, the two inner views, the
// keypad of a8, the wheel lock of a15 and the tile puzzle.
#include <gtest/gtest.h>

#include "tests/episodes/ep3/ep3_play.h"

namespace qm::testing {
namespace {

using G = ep3::Rgamecontainer3;

// ---- the Fuse stack ----

// a6 open, both Fuses lying there.
void toBothFuses(Ep3Play& p) {
  // With puzzle5 and puzzle6 both at 1 the panel of a6 shows a2, the state in which oc6 and oc66
  // can both be taken.
  p.room1({{"puzzle5", 1}, {"puzzle6", 1}});
  p.open(6);
  // A failed ASSERT returns from this helper alone, so the calling test would still run on after
  // it.
  ASSERT_EQ(p.label("panell.n6.mc6.mc6a"), "a2");
}

// Taking a second Fuse tops up the slot that the first one made: the strip stays {5, 1} while the
// count goes from 1 to 2.
TEST(Ep3Stacks, SecondFuseFliesOntoItsSlotAndCountsTwo) {
  Ep3Play p;
  toBothFuses(p);
  p.gc->visibletrue(1);  // another item already held
  p.take(p.sc(6)->child("oc6"));
  EXPECT_EQ(p.strip(), (std::vector<int>{5, 1}));
  EXPECT_EQ(p.countOn(5), "1");
  // Read after the first Fuse, so the +3 checked below belongs to the second Fuse alone.
  const int procount = p.num("procount");
  // The target is measured before the press, in stage coordinates, because the flying clip and the
  // slot have different parents and their local positions can't be compared.
  const Point slot = p.gc->slot(p.slotOf(5))->localToStage({0, 0});
  p.press(p.sc(6)->child("oc66"));
  // Long enough for the flight to reach the slot, yet short enough that its clip still exists to
  // be measured. The further wait below lets the count settle.
  p.f.wait(250);
  // The top-up flies to the slot itself; nothing else in the strip moved.
  ClipPtr flight = p.find("_tween12");
  ASSERT_TRUE(flight);
  const Point landed = flight->localToStage({0, 0});
  EXPECT_NEAR(landed.x, slot.x, 1);
  EXPECT_NEAR(landed.y, slot.y, 1);
  p.f.wait(500);
  EXPECT_EQ(p.strip(), (std::vector<int>{5, 1}));
  EXPECT_EQ(p.countOn(5), "2");
  // Gobj1 holds the number of Fuses that the slot's count shows as text, so the two have to agree.
  EXPECT_EQ(p.num("Gobj1"), 2);
  EXPECT_EQ(p.num("procount"), procount + 3);
  // Both taken: a6 closes itself.
  EXPECT_EQ(p.num("puzzle6b"), 1);
  EXPECT_FALSE(p.panell()->visible());
}

// Each drop uses up one Fuse of the stack: the count goes 2, 1, and at 0 item 5 leaves the strip.
TEST(Ep3Stacks, TwoUsesOnTheFuseBoxEmptyTheSlot) {
  Ep3Play p;
  p.room1({{"puzzle7", 1}, {"puzzle7a", 1}, {"Gobj1", 2}}, {5, 1});
  p.open(7);
  ASSERT_EQ(p.label("panell.n7.mc7.mc7a"), "a2");
  const int procount = p.num("procount");
  p.drop(5, p.sc(7));
  EXPECT_EQ(p.num("puzzle7"), 2);
  EXPECT_EQ(p.countOn(5), "1");
  EXPECT_TRUE(p.countShown(5));
  // puzzle7 changes at the drop itself, but the picture reaches a3 later. The second Fuse is
  // dropped after the box has got there.
  ASSERT_TRUE(p.waitFor([&] { return p.label("panell.n7.mc7.mc7a") == "a3"; }, 3000));
  p.drop(5, p.sc(7));
  EXPECT_EQ(p.num("puzzle7"), 3);
  EXPECT_EQ(p.num("Gobj1"), 0);
  EXPECT_EQ(p.strip(), (std::vector<int>{1}));
  EXPECT_EQ(p.message(), 6);
  EXPECT_EQ(p.num("procount"), procount);  // Fuse drops count no step
}

TEST(Ep3Stacks, AFuseTakenAfterTheFirstWasUsedGetsANewSlot) {
  Ep3Play p;
  // One Fuse has been taken and used, so Gobj1 is 0 and the strip has no item 5. The take below
  // can't top up a slot and has to make one, with the count starting again at 1.
  p.room1({{"puzzle5", 1}, {"puzzle6", 2}, {"puzzle7", 2}, {"Gobj1", 0}}, {1});
  p.open(6);
  p.take(p.sc(6)->child("oc66"));
  EXPECT_EQ(p.strip(), (std::vector<int>{5, 1}));
  EXPECT_EQ(p.countOn(5), "1");
}

TEST(Ep3Stacks, TheCountHidesWhileDraggedAndShowsOnCancelAndPause) {
  Ep3Play p;
  p.room1({{"Gobj1", 2}}, {5});
  const int k = p.slotOf(5);
  // The pointer goes down on the middle of the slot, and the move of 200 right and 200 up then
  // carries the item clear of it, which makes this a drag and not a press.
  const Point at = p.gc->slot(k)->stageBounds().centre();
  p.stage().pointerDown(at);
  p.f.wait(50);
  p.stage().pointerMove({at.x + 200, at.y - 200});
  p.f.wait(50);
  EXPECT_FALSE(p.countShown(5));
  // A pause mid-drag sends it home with its count.
  p.gc->removel();
  EXPECT_TRUE(p.countShown(5));
  EXPECT_EQ(p.countOn(5), "2");
}

// puzzle12c and puzzle12d each record one filled hole at the drop. puzzle12 itself moves to 2 some
// time after the second, hence the wait for it.
TEST(Ep3Stacks, ScrewsFillBothHolesOfA12) {
  Ep3Play p;
  p.room2({{"puzzle12", 1}, {"Gobj2", 2}}, {11, 9});
  p.open(12);
  ASSERT_EQ(p.label("panell.n12.mc12.mc12a"), "a2");
  EXPECT_EQ(p.message(), 7);
  p.drop(11, p.sc(12));
  EXPECT_EQ(p.num("puzzle12c"), 1);
  EXPECT_EQ(p.countOn(11), "1");
  p.f.wait(2000);
  p.drop(11, p.sc(12));
  EXPECT_EQ(p.num("puzzle12d"), 1);
  // slotOf gives 0 for an item that is not held, so real slots count from 1.
  EXPECT_EQ(p.slotOf(11), 0);
  ASSERT_TRUE(p.waitFor([&] { return p.num("puzzle12") == 2; }, 4000));
  EXPECT_EQ(p.label("panell.n12.mc12.mc12a"), "a3");
}

// ---- the inner views ----

TEST(Ep3InnerViews, TheSandClockOpensOverRoomTwoFromRoomOne) {
  Ep3Play p;
  p.room1({{"puzzle10", 1}}, {10, 9});
  // The cell of the Sand clock carries a visible marker clip; this item opens a view when pressed.
  ClipPtr marker = p.gc->cell(p.slotOf(10))->child("mc");
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->visible());
  p.pressItem(10);
  EXPECT_EQ(p.gc->sceneLabel(), "main2");
  EXPECT_TRUE(p.panell()->visible());
  EXPECT_EQ(p.panell()->currentLabel(), "iner1");
  EXPECT_EQ(p.label("panell.mc"), "a1");
  EXPECT_EQ(p.strip(), (std::vector<int>{10, 9}));  // nothing dragged, nothing taken
}

TEST(Ep3InnerViews, TheSandClocksScissorScrewsAndKey) {
  Ep3Play p;
  p.room2({{"puzzle9", 1}, {"puzzle10", 1}}, {10, 9});
  p.pressItem(10);
  const int procount = p.num("procount");
  p.drop(9, p.view());
  EXPECT_EQ(p.num("ipuzzle1"), 1);
  // Cutting with the Scissor moves ipuzzle1 on but adds no progress, so the whole gain checked at
  // the end comes from the three items taken.
  EXPECT_EQ(p.num("procount"), procount);
  ASSERT_TRUE(p.waitFor([&] { return p.label("panell.mc") == "a2"; }, 5000));
  EXPECT_NE(p.slotOf(9), 0);  // the Scissor came back
  p.take(p.view()->child("oc11"));
  EXPECT_EQ(p.countOn(11), "1");
  p.take(p.view()->child("oc12"));
  EXPECT_EQ(p.countOn(11), "2");
  // The state moves to 2 when both Screws are out, and the Key is taken after the picture has
  // followed to a3.
  EXPECT_EQ(p.num("ipuzzle1"), 2);
  ASSERT_TRUE(p.waitFor([&] { return p.label("panell.mc") == "a3"; }, 5000));
  p.take(p.view()->child("oc13"));
  EXPECT_EQ(p.num("ipuzzle1"), 3);
  EXPECT_EQ(p.slotOf(10), 0);  // emptied: the Sand clock is gone, the view still open
  EXPECT_TRUE(p.panell()->visible());
  p.press("panell.mc.closeBtn");
  EXPECT_FALSE(p.panell()->visible());
  EXPECT_EQ(p.gc->sceneLabel(), "main2");
  EXPECT_EQ(p.num("procount"), procount + 9);  // two Screws and the Key
}

// The order is enforced: a Bolt dropped at state 0 changes nothing and stays in the strip, since
// the same item 17 is dropped again after the Lever and then works.
TEST(Ep3InnerViews, TheGlobeTableTakesLeverAndBoltAndGivesThePiece) {
  Ep3Play p;
  p.room2({{"puzzle25", 1}, {"puzzle12a", 1}, {"puzzle12b", 1}}, {19, 16, 17});
  p.pressItem(19);
  ASSERT_EQ(p.panell()->currentLabel(), "iner2");
  p.drop(17, p.view());  // the Bolt first: not yet
  EXPECT_EQ(p.num("ipuzzle2"), 0);
  p.drop(16, p.view());
  EXPECT_EQ(p.num("ipuzzle2"), 1);
  ASSERT_TRUE(p.waitFor([&] { return p.label("panell.mc") == "a2"; }, 5000));
  p.drop(17, p.view());
  EXPECT_EQ(p.num("ipuzzle2"), 2);
  ASSERT_TRUE(p.waitFor([&] { return p.label("panell.mc") == "a3"; }, 5000));
  p.take(p.view()->child("oc18"));
  EXPECT_EQ(p.num("ipuzzle2"), 3);
  // Lever, Bolt and the Globe table itself are all gone, leaving just the piece.
  EXPECT_EQ(p.strip(), (std::vector<int>{18}));
}

// ---- the keypad of a8 ----

struct KeypadCase {
  const char* what;
  // A key's name is its place on the pad and not always its digit: a8 types 8, but a10 types 0.
  std::vector<std::string> presses;  // key names, "etr" or "clr"
  int puzzle8;
  // The message expected at the end, where 0 means that none was shown.
  int message;
  const char* display;
};

TEST(Ep3Keypad, EntriesByTheCodeOnItsKeys) {
  const KeypadCase cases[] = {
      {"8 0 5 2 opens", {"a8", "a10", "a5", "a2", "etr"}, 1, 0, "8052"},
      {"a fifth digit is ignored", {"a8", "a10", "a5", "a2", "a3", "etr"}, 1, 0, "8052"},
      {"early enter: message 8, the entry stays", {"a8", "a10", "etr"}, 0, 8, "80"},
      {"wrong code: message 8", {"a1", "a9", "a6", "a4", "etr"}, 0, 8, "1964"},
      {"after a wrong one, digits wait for clear",
       {"a1", "a1", "a1", "a1", "etr", "a8"},
       0,
       8,
       "1111"},
      {"clear, then the code", {"a1", "a1", "clr", "a8", "a10", "a5", "a2", "etr"}, 1, 0, "8052"},
  };
  for (const KeypadCase& c : cases) {
    // A new game for each case, so digits or a refused code can't carry over into the next one.
    Ep3Play p;
    p.room1({{"puzzle2", 2}, {"puzzle2a", 1}});
    p.open(8);
    ClipPtr sc = p.sc(8);
    ASSERT_TRUE(sc);
    for (const std::string& key : c.presses) {
      p.press(sc->child(key));
      p.f.wait(250);
    }
    EXPECT_EQ(p.num("puzzle8"), c.puzzle8) << c.what;
    EXPECT_EQ(p.message(), c.message) << c.what;
    EXPECT_EQ(sc->child("disptxt")->text(), c.display) << c.what;
    // No progress is counted here even when the code is right, unlike the wheel lock, which adds a
    // step.
    EXPECT_EQ(p.num("procount"), 0) << c.what;
    // puzzle8 is set by the enter key at once, while the picture needs a while to reach a2.
    if (c.puzzle8 == 1) {
      p.f.wait(1500);
      EXPECT_EQ(p.label("panell.n8.mc8.mc8a"), "a2") << c.what;
    }
  }
}

// ---- the wheel lock of a15 ----

TEST(Ep3Lock, OpensOnFourFiveSixTwoOnceTheClueIsFound) {
  struct Case {
    const char* what;
    // The lock is gated by this field: with 0, even 4 5 6 2 leaves puzzle15 at 2.
    int puzzle14;
    std::array<int, 4> wheels;
    bool opens;
  };
  const Case cases[] = {
      {"the answer after the clue", 2, {4, 5, 6, 2}, true},
      {"a wrong code", 2, {4, 5, 6, 3}, false},
      {"the answer before the chip", 0, {4, 5, 6, 2}, false},
  };
  for (const Case& c : cases) {
    Ep3Play p;
    p.room2({{"puzzle15", 2}, {"puzzle14", c.puzzle14}, {"puzzle13", 3}});
    p.open(15);
    ASSERT_EQ(p.label("panell.n15.mc15.mc15a"), "a3") << c.what;
    for (int w = 1; w <= 4; ++w)
      EXPECT_EQ(p.sc(15)->child("n" + std::to_string(w))->state(), 1) << c.what;
    // Set as a player would have set them (stepping is the next test's); the cover of an
    // unfound clue lies over the buttons.
    for (int w = 1; w <= 4; ++w)
      p.sc(15)->child("n" + std::to_string(w))->gotoAndStop(c.wheels[w - 1]);
    const int procount = p.num("procount");
    p.press("panell.n15.lock1");
    EXPECT_EQ(p.num("puzzle15"), c.opens ? 3 : 2) << c.what;
    EXPECT_EQ(p.num("procount"), c.opens ? procount + 3 : procount) << c.what;
    // The wheel lock refuses silently, where the keypad answers a wrong code with message 8.
    EXPECT_EQ(p.message(), 0) << c.what;
    if (c.opens) {
      EXPECT_EQ(p.find("panell.n15.lock1")->state(), 2);
      p.f.wait(3000);
      EXPECT_EQ(p.label("panell.n15.mc15.mc15a"), "a4") << c.what;
    }
  }
}

TEST(Ep3Lock, WheelsWrapAndStartAgainWhenRebuilt) {
  Ep3Play p;
  p.room2({{"puzzle15", 2}, {"puzzle14", 2}, {"puzzle13", 3}});
  p.open(15);
  ClipPtr wheel = p.sc(15)->child("n1");
  const int states = wheel->stateCount();
  // The answer contains a 6, so a wheel with fewer states could never show it.
  ASSERT_GE(states, 6);
  // One press fewer than there are states brings the wheel from 1 to its last state; with ten
  // states, nine presses. The next press wraps it to 1.
  for (int i = 1; i < states; ++i) {
    p.press(p.sc(15)->child("a1"));
    p.f.wait(250);
  }
  EXPECT_EQ(wheel->state(), states);
  p.press(p.sc(15)->child("a1"));
  EXPECT_EQ(wheel->state(), 1);
  EXPECT_EQ(p.sc(15)->child("a1")->state(), 1);  // no press shown at the wrap
  p.press(p.sc(15)->child("a2"));
  EXPECT_EQ(p.sc(15)->child("a2")->state(), 2);
  p.f.wait(250);
  EXPECT_EQ(p.sc(15)->child("a2")->state(), 1);
  p.close();
  p.open(15);
  // n2 is checked and not n1, because n1 already stood at 1 after the wrap and would prove
  // nothing.
  EXPECT_EQ(p.sc(15)->child("n2")->state(), 1);
}

// ---- the tile puzzle ----

TEST(Ep3TilePuzzle, SwapsOnTheSceneSolveItAndItReturnsToA16) {
  Ep3Play p;
  p.resumeIn("zoom51", {{"puzzle7", 3},
                        {"puzzle8", 2},
                        {"tasvar1", 2},
                        {"puzzle15", 5},
                        {"puzzle16", 3},
                        {"puzzle30", 2}});
  ASSERT_EQ(p.gc->sceneLabel(), "zoom51");
  EXPECT_EQ(p.gc->shownTiles(), G::zm53_Arr());
  // The same tile twice drops the pick.
  p.press("zm53.n1");
  p.press("zm53.n1");
  // Longer than the 1200 given to a real swap below, so an unwanted swap would have shown by now.
  p.f.wait(1500);
  EXPECT_EQ(p.gc->shownTiles(), G::zm53_Arr());
  // Pairs of tile positions, each tapped one after the other. No position occurs twice, so the
  // swaps don't disturb each other; 1, 10, 14, 18 and 22 stay put.
  const std::pair<int, int> swaps[] = {{2, 9},  {3, 12}, {4, 20},  {5, 23},  {6, 13},
                                       {7, 16}, {8, 24}, {11, 25}, {15, 17}, {19, 21}};
  for (size_t i = 0; i < std::size(swaps); ++i) {
    p.press("zm53.n" + std::to_string(swaps[i].first));
    p.press("zm53.n" + std::to_string(swaps[i].second));
    p.f.wait(1200);
    // The first nine swaps must leave the puzzle unsolved. The tenth is left out here, as it makes
    // each row and column add up to 65 and sets puzzle51.
    if (i + 1 < std::size(swaps)) {
      EXPECT_EQ(p.num("puzzle51"), 0) << "after swap " << i + 1;
    }
  }
  EXPECT_TRUE(G::tilesSolved(p.gc->shownTiles()));
  EXPECT_EQ(p.num("puzzle51"), 1);
  ASSERT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "main2"; }, 10000));
  EXPECT_TRUE(p.panell()->visible());
  EXPECT_EQ(p.panell()->currentLabel(), "a16");
  ASSERT_TRUE(p.waitFor([&] { return p.num("puzzle16") == 4; }, 5000));
}

TEST(Ep3TilePuzzle, ResetAndLeavingStartOverFromTheLayout) {
  Ep3Play p;
  p.resumeIn("zoom51", {{"puzzle7", 3}, {"puzzle8", 2}, {"tasvar1", 2}, {"puzzle16", 3}});
  p.press("zm53.n1");
  p.press("zm53.n2");
  p.f.wait(1200);
  // Proves that the swap took place; without it the reset check would pass on a board that never
  // changed.
  EXPECT_NE(p.gc->shownTiles(), G::zm53_Arr());
  p.gc->resetbtfun();
  EXPECT_EQ(p.gc->shownTiles(), G::zm53_Arr());
  p.press("zm53.n1");
  p.press("zm53.n2");
  p.f.wait(1200);
  p.press("butt");
  EXPECT_EQ(p.gc->sceneLabel(), "main2");
  // Coming back builds the start layout again, so a half-done board is not kept when the player
  // leaves.
  p.gc->gotoScene("zoom51");
  EXPECT_EQ(p.gc->shownTiles(), G::zm53_Arr());
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

// ---- the book and a15's way back ----

TEST(Ep3Finale, TheBookOpensAndTheFinalTextsSkipEndsTheEpisodeToo) {
  // Both buttons must end the episode alike, so the whole finale is played once for each.
  for (const char* button : {"closetextbtn", "skipbtn"}) {
    Ep3Play p;
    p.room2({{"puzzle15", 5}, {"puzzle30", 2}, {"puzzle51", 1}, {"puzzle16", 5}, {"tasvar2", 1}});
    // Nothing is pressed here: with tasvar2 at 1 the game goes to the book by itself and moves
    // tasvar2 on to 2.
    ASSERT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "zoom2"; }, 20000)) << button;
    EXPECT_EQ(p.num("tasvar2"), 2);
    ASSERT_TRUE(p.waitFor([&] { return p.shown("stxt2"); }, 15000)) << button;
    EXPECT_EQ(p.num("puzzle60"), 1);
    // The close button is pressed on the second page of the text, the skip button straight from
    // the first.
    if (std::string(button) == "closetextbtn") {
      p.press("stxt2.nextbtn");
      ASSERT_EQ(p.find("stxt2")->state(), 2);
    }
    p.press(std::string("stxt2.") + button);
    EXPECT_EQ(p.gc->sceneLabel(), "cong") << button;
    // The finished flag Game3 lives in the shell's store, apart from the episode's own record, so
    // clearing that record doesn't lose it.
    EXPECT_TRUE(p.f.shell().sharedobj.data->get("Game3").toBool()) << button;
    EXPECT_FALSE(p.gc->sharedobj.data->has("saved")) << button;  // the record is cleared
  }
}

TEST(Ep3Room2, A15StaysReachableUntilItsLastStateIsDone) {
  Ep3Play p;
  // At 4 the clip mov15 still shows in the room. Opening a15 takes puzzle15 to 5, which closes the
  // panel and hides mov15.
  p.room2({{"puzzle14", 2}, {"puzzle15", 4}});
  EXPECT_TRUE(p.shown("mov15"));
  p.open(15);  // it passes on to its last state at once
  EXPECT_EQ(p.num("puzzle15"), 5);
  EXPECT_FALSE(p.panell()->visible());
  EXPECT_FALSE(p.shown("mov15"));
}

}  // namespace
}  // namespace qm::testing
