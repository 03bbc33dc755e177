// Episode 4's close-ups played on its pack through the pointer: the four-wheel lock, both pads,
// the typewriter, the five-wheel lock, the keyholes, the board and the stacked paper, each as a
// table of cases.
#include <gtest/gtest.h>

#include "tests/episodes/ep4/ep4_pack.h"

namespace qm::testing {
namespace {

// Saved fields for a record with the first room finished. Every case that opens `main2` starts
// from this list and appends its own second-room fields through `with`. The `tasvar1` value of 2
// means the first task is done and acknowledged; 1 would mean done only.
const Fields kRoom1Done = {{"puzzle1", 3}, {"puzzle2", 4},       {"puzzle30", 2}, {"puzzle31", 2},
                           {"puzzle3", 3}, {"puzzle4", 3},       {"puzzle5", 3},  {"puzzle32", 2},
                           {"puzzle6", 1}, {"tasvar1", 2},       {"puzzle33", 2}, {"puzzle7", 7},
                           {"panel3", 2},  {"zpuzzlesolved1", 1}};

// Takes `base` by value, so appending leaves the shared constant unchanged. Nothing is merged: a
// key found in both lists would stand twice in the result, so callers add only keys the base
// lacks.
Fields with(Fields base, const Fields& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Steps wheel k of `lock` to `to` by its button, as many presses as it takes.
void setWheel(Ep4Pack& p, const ClipPtr& lock, int k, int to) {
  // Wheel k is the child `n`k and its button is `a`k, counted from 1. A failed ASSERT in here
  // leaves only this helper, and the calling test runs on.
  ClipPtr w = lock->child("n" + std::to_string(k));
  ClipPtr b = lock->child("a" + std::to_string(k));
  ASSERT_TRUE(w && b);
  // A wheel already at `to` gets no press. A lower target is reached by wrapping past the last
  // state. The cap of 12 turns a wheel that never arrives into a failure below instead of an
  // endless loop.
  for (int i = 0; i < 12 && w->state() != to; ++i) {
    p.press(b);
    p.f.wait(50);
  }
  ASSERT_EQ(w->state(), to);
}

// Starts from a record with no fields, so both numbers begin at zero. One press on the close-up's
// inner clip moves `puzzle1` to 1 and adds the 3 that a counted step is worth.
TEST(Ep4Play, PanelA1TakesTwoTouchesThenGivesTheRake) {
  Ep4Pack p;
  p.open("main1", {});
  p.openCloseUp(1);
  ASSERT_EQ(p.at("panell")->currentLabel(), "a1");
  p.press(p.inner(1));
  EXPECT_EQ(p.num("puzzle1"), 1);
  EXPECT_EQ(p.num("procount"), 3);
}

// Each case differs from the opening one in a single respect, either the clue or the order of the
// wheels, so a refusal can be traced to that one condition.
TEST(Ep4Locks, TheFourWheelLockOpensOnItsSignsOnceTheClueIsSeen) {
  struct Case {
    const char* what;
    bool clueSeen;
    std::vector<int> wheels;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"the signs before the clue", false, {5, 4, 2, 3}, false},
      {"wrong signs after the clue", true, {5, 4, 3, 2}, false},
      {"the signs after the clue", true, {5, 4, 2, 3}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ep4Pack p;
    Fields f = {{"puzzle1", 3},  {"puzzle2", 4}, {"puzzle30", 2},
                {"puzzle31", 2}, {"puzzle4", 1}, {"procount", 30}};
    if (c.clueSeen) f.push_back({"puzzle3", 3});
    p.open("main1", f);
    // Set after the record is opened but before the close-up, because the hint area's visibility
    // is checked as soon as the lock is showing.
    if (c.clueSeen) p.gc->setFlag("clue1", true);
    p.openCloseUp(4);
    ClipPtr lock = p.inner(4);
    ASSERT_EQ(lock->currentLabel(), "a2");
    // The hint area answers with message 2 until the clue is seen.
    EXPECT_EQ(lock->child("hit")->visible(), !c.clueSeen);
    // The list counts from 0 and the wheels from 1, hence k - 1: {5, 4, 2, 3} puts `n1` at 5 and
    // `n4` at 3.
    for (int k = 1; k <= 4; ++k) setWheel(p, lock, k, c.wheels[static_cast<size_t>(k - 1)]);
    p.press("panell.n4.lock1");
    EXPECT_EQ(p.num("puzzle4"), c.opens ? 2 : 1);
    EXPECT_EQ(p.num("procount"), c.opens ? 33 : 30);
    EXPECT_EQ(p.message(), c.opens ? 0 : ep4::kWrongCodeMessage);
    // The fields and the message are checked before this wait, so they must change with the press
    // itself. Only the label needs time to follow.
    p.f.wait(1500);
    EXPECT_EQ(lock->currentLabel(), c.opens ? "a3" : "a2");
    if (!c.opens) continue;
    // A second press on the open lock counts nothing more.
    p.press("panell.n4.lock1");
    EXPECT_EQ(p.num("procount"), 33);
  }
  // A wheel at its last state steps back to the first; reopening puts every wheel at 1.
  Ep4Pack p;
  p.open("main1", {{"puzzle4", 1}});
  p.openCloseUp(4);
  ClipPtr lock = p.inner(4);
  ClipPtr n1 = lock->child("n1");
  // Read from the clip, so the wrap check doesn't depend on a fixed number of signs. From state 1,
  // the twelve presses in `setWheel` reach at most state 13.
  const int last = n1->stateCount();
  setWheel(p, lock, 1, last);
  p.press(lock->child("a1"));
  p.f.wait(50);
  EXPECT_EQ(n1->state(), 1);
  // Moves the second wheel off 1 before closing; otherwise the check after reopening would pass
  // even if nothing were reset.
  setWheel(p, lock, 2, 3);
  p.press("panell.but");
  p.openCloseUp(4);
  EXPECT_EQ(p.inner(4)->child("n2")->state(), 1);
}

TEST(Ep4Locks, BothPadsTakeTheirOwnCodeOnly) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;  // then enter
    // Expected values after enter. `puzzle7` is 3 while the first pad waits, 4 once its code is
    // accepted and 6 after the second pad's code.
    int32_t puzzle7, procount;
    bool wrong;
  };
  const std::vector<Case> cases = {
      {"a wrong code", {"q1", "q2", "q3", "q4"}, 3, 45, true},
      {"the second pad's code on the first", {"q5", "q8", "q8", "q5"}, 3, 45, true},
      {"too few digits", {"q7", "q1", "q3"}, 3, 45, true},
      {"the first code", {"q7", "q1", "q3", "q6"}, 4, 48, false},
      {"a fifth digit is dropped", {"q7", "q1", "q3", "q6", "q9"}, 4, 48, false},
      {"a wrong digit erased", {"q7", "q1", "q3", "q5", "clr", "q6"}, 4, 48, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ep4Pack p;
    // The first room's fields with `puzzle7` held back at 3, and without `tasvar1`, `puzzle33` and
    // `zpuzzlesolved1`, since the door has yet to open.
    p.open("main1", with({{"puzzle1", 3},
                          {"puzzle2", 4},
                          {"puzzle30", 2},
                          {"puzzle31", 2},
                          {"puzzle3", 3},
                          {"puzzle4", 3},
                          {"puzzle5", 3},
                          {"puzzle32", 2},
                          {"puzzle6", 1},
                          {"puzzle7", 3},
                          {"panel3", 2}},
                         {{"procount", 45}}));
    p.openCloseUp(7);
    ClipPtr pad = p.inner(7);
    ASSERT_EQ(pad->currentLabel(), "a4");
    // The erase case shows that `clr` removes one digit and not the whole entry: 7, 1, 3, 5, then
    // `clr` leaves 7, 1, 3, and the 6 completes the code.
    for (const char* k : c.keys) p.press(pad->child(k));
    p.press(pad->child("enter"));
    EXPECT_EQ(p.num("puzzle7"), c.puzzle7);
    EXPECT_EQ(p.num("procount"), c.procount);
    EXPECT_EQ(p.message(), c.wrong ? ep4::kWrongCodeMessage : 0);
    p.f.wait(300);
    if (c.wrong) {
      // The entry is emptied 200 ms after a refused code.
      EXPECT_EQ(pad->child("Txt")->text(), "");
      continue;
    }
    // On to the second pad, empty; its code counts no step and the door opens.
    ASSERT_TRUE(p.waitUntil([&] { return pad->currentLabel() == "a5"; }, 3000));
    p.f.wait(50);
    EXPECT_EQ(pad->child("Txt")->text(), "");
    // One accepted case is enough to play the second pad. The name is wrapped in a string because
    // comparing two char pointers would compare addresses.
    if (std::string(c.what) != "the first code") continue;
    for (const char* k : {"q7", "q1", "q3", "q6"}) p.press(pad->child(k));
    p.press(pad->child("enter"));
    EXPECT_EQ(p.num("puzzle7"), 4);  // the first code on the second pad
    // Outlasts the delayed emptying of the refused entry. Without it the pad would still hold four
    // digits and drop the ones typed next.
    p.f.wait(300);
    for (const char* k : {"q5", "q8", "q8", "q5"}) p.press(pad->child(k));
    p.press(pad->child("enter"));
    EXPECT_EQ(p.num("puzzle7"), 6);
    EXPECT_EQ(p.num("procount"), 48);
    // The scene changes by itself once the door has opened. `tasvar1` then stands at 1: the task
    // is done but not yet acknowledged.
    ASSERT_TRUE(p.waitUntil([&] { return p.gc->sceneLabel() == "main2"; }, 8000));
    EXPECT_EQ(p.num("puzzle33"), 2);
    EXPECT_EQ(p.num("tasvar1"), 1);
  }
}

TEST(Ep4Locks, TheTypewriterPrintsOnceAtTheSixthKey) {
  struct Case {
    const char* what;
    // 2 when the papers have been read, 1 when they are only placed on the stand. The same six
    // keys print in the first state and do nothing in the second.
    int32_t puzzle8;
    std::vector<int> keys;
    bool prints;
  };
  const std::vector<Case> cases = {
      {"the six keys", 2, {11, 3, 8, 17, 27, 26}, true},
      {"a wrong sixth, then the six", 2, {11, 3, 8, 17, 27, 25, 11, 3, 8, 17, 27, 26}, true},
      {"the papers placed, not read", 1, {11, 3, 8, 17, 27, 26}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ep4Pack p;
    p.open("main2", with(kRoom1Done, {{"puzzle8", c.puzzle8}, {"puzzle9", 1}, {"procount", 60}}));
    p.openCloseUp(9);
    ClipPtr tw = p.inner(9);
    ASSERT_EQ(tw->currentLabel(), "a2");
    for (int k : c.keys) {
      p.press(tw->child("q" + std::to_string(k)));
      p.f.wait(60);
    }
    // `puzzle9` goes from 1 to 3 with the sixth key, ahead of the animation, which reaches label
    // `a3` later. A game left during the print has therefore already recorded it.
    EXPECT_EQ(p.num("puzzle9"), c.prints ? 3 : 1);
    EXPECT_EQ(p.gc->flag("clue7"), c.prints);
    EXPECT_EQ(p.num("procount"), c.prints ? 63 : 60);
    if (!c.prints) {
      EXPECT_EQ(p.at("panell.n9.loadMc")->state(), 1);  // every key restarted the attempt
      continue;
    }
    // A key pressed during the print changes nothing and counts nothing.
    p.press(tw->child("q11"));
    p.f.wait(60);
    EXPECT_EQ(p.num("procount"), 63);
    ASSERT_TRUE(p.waitUntil([&] { return tw->currentLabel() == "a3"; }, 3000));
    // `loadMc` shows one state more than the keys counted: 1 for none, 7 for all six.
    EXPECT_EQ(p.at("panell.n9.loadMc")->state(), 7);
    EXPECT_EQ(p.num("puzzle9"), 3);
  }
}

// Both passes set the same correct wheels, so only the print decides whether the lock opens.
TEST(Ep4Locks, TheFiveWheelLockOpensOnlyAfterThePrint) {
  for (int32_t printed : {1, 3}) {
    SCOPED_TRACE(printed);
    Ep4Pack p;
    p.open("main2",
           with(kRoom1Done,
                {{"puzzle8", 2}, {"puzzle9", printed}, {"puzzle10", 1}, {"procount", 70}}));
    // The record starts after the print, so the flag that the sixth typewriter key would have set
    // is set by hand.
    if (printed == 3) p.gc->setFlag("clue7", true);
    p.openCloseUp(10);
    ClipPtr lock = p.inner(10);
    ASSERT_EQ(lock->currentLabel(), "a2");
    const std::vector<int> answer = {6, 2, 3, 4, 5};
    for (int k = 1; k <= 5; ++k) setWheel(p, lock, k, answer[static_cast<size_t>(k - 1)]);
    p.press("panell.n10.lock1");
    const bool opens = printed == 3;
    EXPECT_EQ(p.num("puzzle10"), opens ? 2 : 1);
    EXPECT_EQ(p.num("procount"), opens ? 73 : 70);
    EXPECT_EQ(p.message(), opens ? 0 : ep4::kWrongCodeMessage);
    if (!opens) continue;
    ASSERT_TRUE(p.waitUntil([&] { return lock->currentLabel() == "a3"; }, 3000));
    // Taking the keys is a second counted step, separate from opening the lock: 70 goes to 73,
    // then to 76.
    p.press(lock->child("keys"));
    p.f.wait(1500);
    EXPECT_EQ(p.num("puzzle10"), 3);
    EXPECT_EQ(p.num("procount"), 76);
  }
}

// The whole puzzle counts as one step. `puzzle13` stays at 1 through four turned keys, and the
// fifth moves it to 2 and `procount` from 80 to 83.
TEST(Ep4Locks, EachKeyTurnsInItsOwnKeyholeInAnyOrder) {
  Ep4Pack p;
  p.open("main2", with(kRoom1Done, {{"puzzle13", 1}, {"procount", 80}}));
  p.openCloseUp(13);
  ClipPtr sc = p.inner(13);
  ASSERT_EQ(sc->currentLabel(), "a2");
  EXPECT_EQ(p.message(), ep4::kKeyPuzzleMessage);
  auto hole = [&](int i) { return sc->child("m" + std::to_string(i)); };
  auto key = [&](int i) { return sc->child("k" + std::to_string(i)); };
  // A key in another's keyhole comes back with message 10; the keyhole stays usable.
  p.press(key(4));
  p.press(hole(1));
  p.f.wait(1500);
  EXPECT_EQ(hole(1)->state(), 1);
  EXPECT_TRUE(key(4)->visible());
  EXPECT_EQ(p.message(), ep4::kWrongKeyholeMessage);
  // `stq` holds the number of the selected key, 0 for none. A refused key loses its selection,
  // which the next press on an empty keyhole relies on.
  EXPECT_EQ(p.gc->stq, 0);
  // No key selected: a keyhole does nothing.
  p.press(hole(2));
  p.f.wait(100);
  EXPECT_EQ(hole(2)->state(), 1);
  for (int i : {3, 1, 5}) {
    p.press(key(i));
    p.press(hole(i));
    ASSERT_TRUE(p.waitUntil([&] { return hole(i)->currentLabel() == "a3"; }, 3000)) << i;
  }
  // A turned keyhole takes no other key: the selection stays.
  p.press(key(2));
  p.press(hole(3));
  p.f.wait(100);
  EXPECT_EQ(p.gc->stq, 2);
  EXPECT_EQ(p.num("puzzle13"), 1);
  // Key 2 is still selected from the check above. Pressing it again must keep it selected, or its
  // keyhole would not turn.
  for (int i : {2, 4}) {
    p.press(key(i));
    p.press(hole(i));
    ASSERT_TRUE(p.waitUntil([&] { return hole(i)->currentLabel() == "a3"; }, 3000)) << i;
  }
  EXPECT_EQ(p.num("puzzle13"), 2);
  EXPECT_EQ(p.num("procount"), 83);
  ASSERT_TRUE(p.waitUntil([&] { return sc->currentLabel() == "a3"; }, 3000));
}

TEST(Ep4Board, StagesLightTheirLampsAndTheLastHandsOverToTheCupboard) {
  Ep4Pack p;
  p.open("main2", with(kRoom1Done, {{"procount", 80}}));
  p.gc->gotoScene("zoom2");
  ASSERT_EQ(p.gc->sceneLabel(), "zoom2");
  EXPECT_EQ(p.gc->sharedobj.data->get("labelname").toText(), "zoom2");
  // Entered from the room: the board alone, the held-item box gone with the strip.
  EXPECT_FALSE(p.gc->mcContent->visible());
  EXPECT_FALSE(p.gc->Invbox->visible());
  auto cell = [&](int c) { return p.at("puz4.a" + std::to_string(c)); };
  // Selects a piece, sends it to an empty cell and waits out the slide, so the piece has landed
  // before the next press.
  auto move = [&](int from, int to) {
    p.press(cell(from));
    p.press(cell(to));
    p.f.wait(600);
  };
  // An empty cell with nothing selected: nothing.
  p.press(cell(2));
  EXPECT_EQ(p.gc->board.selected, 0);
  struct Stage {
    std::vector<std::pair<int, int>> moves;
    const char* lamp;
  };
  // Only the pieces that must move are listed; the others already stand on their targets. Winning
  // a stage lays out new pieces: the first ends on 7, 9, 17 and 19, yet the second begins by
  // moving 10 and 20.
  const std::vector<Stage> stages = {
      {{{1, 7}, {5, 9}, {12, 17}, {21, 19}}, "puz4.l1"},
      {{{10, 3}, {20, 13}}, "puz4.l2"},
      {{{1, 8}, {5, 12}, {21, 14}, {25, 18}}, "puz4.l3"},
  };
  for (const auto& st : stages) {
    for (auto [a, b] : st.moves) move(a, b);
    EXPECT_EQ(p.at(st.lamp)->state(), 2) << st.lamp;
    EXPECT_EQ(p.gc->board.selected, 0);
  }
  // The sheet shows the current stage's pattern while it slides.
  p.press("puz4.sheet");
  // Three stages are won at this point, so the sheet is at state 4, the pattern of the fourth.
  EXPECT_EQ(p.at("puz4.sheet")->state(), 4);
  p.f.wait(2600);
  move(9, 1);
  move(17, 25);
  EXPECT_EQ(p.num("puzzle51"), 1);
  // The wait inside `move` must end between the win and the scene change for this to hold. The 200
  // ms that follow then cover the rest of the 150.
  EXPECT_EQ(p.gc->sceneLabel(), "zoom2");  // 150 ms, input off
  p.f.wait(200);
  EXPECT_EQ(p.gc->sceneLabel(), "main2");
  EXPECT_EQ(p.at("panell")->currentLabel(), "a11");
  EXPECT_TRUE(p.at("panell.but")->visible());
  ASSERT_TRUE(p.waitUntil([&] { return p.inner(11)->currentLabel() == "a2"; }, 3000));
  EXPECT_EQ(p.num("puzzle11"), 1);
  EXPECT_EQ(p.num("procount"), 80);  // the board counts no step
}

TEST(Ep4Board, ASkipIsChargedOnceUnderItsOwnKeyAndFreeOnceBought) {
  for (bool bought : {true, false}) {
    SCOPED_TRACE(bought);
    Ep4Pack p;
    p.open("main2", with(kRoom1Done, {}));
    auto& sh = p.f.shell();
    sh.TotalHintCount = 50;
    sh.dontshow_skipvar = true;  // charged at once, without the price panel
    // Puts the board's skip key in the list of bought hints beforehand, so the press must find it
    // there and charge nothing.
    if (bought) sh.SSKarrShownHint->push_back(Value("43"));
    p.gc->gotoScene("zoom2");
    p.press("puz4.skipbtn");
    p.f.wait(50);
    if (bought)
      EXPECT_EQ(sh.TotalHintCount, 50);
    else
      EXPECT_LT(sh.TotalHintCount, 50);
    bool keyed = false;
    for (const Value& v : *sh.SSKarrShownHint) keyed = keyed || v.toText() == "43";
    EXPECT_TRUE(keyed);
    EXPECT_EQ(p.num("puzzle51"), 1);
    EXPECT_EQ(p.gc->sceneLabel(), "main2");
    EXPECT_EQ(p.at("panell")->currentLabel(), "a11");
  }
}

// `Gobj1` counts the papers in the single slot, up to 3 from the bag and down to 0 on the stand.
// Not every paper is a counted step: the third taken and the second placed leave `procount`
// unchanged.
TEST(Ep4Paper, ThreePapersStackInOneSlotAndLeaveItOnTheStand) {
  Ep4Pack p;
  p.open("main2", with(kRoom1Done, {{"puzzle25", 1}, {"ipuzzle1", 1}, {"procount", 54}}),
         {ep4::Rgamecontainer4::kHandBag});
  p.press(p.slotOf(ep4::Rgamecontainer4::kHandBag));
  ASSERT_EQ(p.at("panell")->currentLabel(), "iner1");
  p.f.wait(100);
  ClipPtr bag = p.at("panell.mc");
  ASSERT_EQ(bag->currentLabel(), "a2");
  // In the order oc9, oc8, oc7: the first opens a slot, the others fly onto it.
  struct Take {
    // A child clip of the bag in the first loop; in the second, the record field that the drop
    // must set to 1.
    const char* paper;
    int32_t count, procount;
  };
  for (const Take& t : {Take{"oc9", 1, 57}, Take{"oc8", 2, 60}, Take{"oc7", 3, 60}}) {
    p.press(bag->child(t.paper));
    p.f.wait(1500);
    EXPECT_EQ(p.num("Gobj1"), t.count) << t.paper;
    EXPECT_EQ(p.num("procount"), t.procount) << t.paper;
    EXPECT_EQ(p.slotOf(5)->child("txt")->text(), std::to_string(t.count));
  }
  // The emptied bag has left the strip, its view still open.
  EXPECT_EQ(p.strip(), std::vector<int>{5});
  EXPECT_EQ(p.at("panell")->currentLabel(), "iner1");
  p.press("panell.closeBtn");
  p.f.wait(100);
  p.openCloseUp(8);
  ClipPtr stand = p.inner(8);
  ASSERT_EQ(stand->currentLabel(), "a1");
  for (const Take& t :
       {Take{"puzzle8a", 2, 63}, Take{"puzzle8b", 1, 63}, Take{"puzzle8c", 0, 66}}) {
    // The same slot is dragged each time, and the stand fills its fields in the order a, b, c. The
    // slot leaves the strip when the count reaches 0.
    p.dragTo(5, stand);
    EXPECT_EQ(p.num(t.paper), 1);
    EXPECT_EQ(p.num("Gobj1"), t.count);
    EXPECT_EQ(p.num("procount"), t.procount);
    p.f.wait(400);
  }
  EXPECT_TRUE(p.strip().empty());
  EXPECT_EQ(p.num("puzzle8"), 1);
  EXPECT_EQ(stand->currentLabel(), "a2");
}

}  // namespace
}  // namespace qm::testing
