// Episode 2's hint rules by place, and their charging: every paid hint charged from the start,
// under a key derived from its kind (the Hammer's two drags keep their own).
#include <gtest/gtest.h>

#include "tests/episodes/ep2/ep2_play.h"

namespace qm::testing {
namespace {

// Checks which hint the hint button gives in each place of episode 2 and what it costs. Each table
// row goes through play(), which hands over a record, opens the place, presses the button and
// compares the charge with the row; holds() then looks for the key in the shell's list of bought
// hints, where a missing list counts as empty. The shell's balance and its charge-at-once switch
// must be set before the press. Two more tests cover the room hint, kept in a list of its own, and
// the overlay a closed picture leaves.
bool holds(const ArrayRef& list, const std::string& key) {
  if (!list) return false;
  // Compared as text, so it doesn't matter in what type an entry was stored.
  for (const Value& v : *list)
    if (v.toText() == key) return true;
  return false;
}

// A row with a key is checked for comeId and the charge, and its dummy is not read; a row without
// one is checked for dummy and an untouched balance.
struct HintCase {
  const char* what;
  const char* room;
  int closeUp;  // 0: the room itself
  Ep2Play::Fields record;
  int32_t comeId;   // the kind charged (0: free or nothing)
  const char* key;  // the bought-help key it is charged under ("" for none)
  int32_t dummy;    // a free hand's state (0: none)
};

void play(const HintCase& c) {
  SCOPED_TRACE(c.what);
  Ep2Play p;
  Ep2Play::Fields record = c.record;
  // Room 2 rows leave this out of their own lists. Added at the end, it is set last in the record.
  if (std::string(c.room) == "main2") record.push_back({"puzzle7", 4});
  // inRoom() puts its own defaults in front of these values, so a row's value wins over a default.
  p.inRoom(c.room, record);
  auto& sh = p.f.shell();
  sh.TotalHintCount = 100;
  sh.dontshow_hintvar2 = true;  // charged at once, without the price panel
  if (c.closeUp) p.gc->phitfun("mov" + std::to_string(c.closeUp));
  // Cleared after the place is opened, so what is read below comes from the press and not from
  // entering the room or close-up.
  p.gc->DummyNo = 0;
  p.gc->ComeId = 0;
  p.press("gamebtn.mcGamePlayUI.hint_btn");
  if (*c.key) {
    EXPECT_EQ(p.gc->ComeId, c.comeId);
    EXPECT_TRUE(holds(sh.ZSarrShownHint, c.key)) << c.key;
    EXPECT_LT(sh.TotalHintCount, 100);  // charged: there is no free beginner period
    // Asked again, it is shown for nothing.
    const int32_t left = sh.TotalHintCount;
    // The place is opened again so that the second press meets the same rule and asks for the same
    // key.
    if (c.closeUp) p.gc->phitfun("mov" + std::to_string(c.closeUp));  // a glow left it
    p.press("gamebtn.mcGamePlayUI.hint_btn");
    EXPECT_EQ(sh.TotalHintCount, left);
  } else {
    // A free hint must leave the balance at 100 and show the row's hand, or none where dummy is 0.
    EXPECT_EQ(sh.TotalHintCount, 100);
    EXPECT_EQ(p.gc->DummyNo, c.dummy);
  }
}

// Room 1 with the way down open.
const Ep2Play::Fields kRoom1Done = {{"puzzle1", 2}, {"puzzle2", 3},  {"puzzle3", 1},
                                    {"puzzle4", 3}, {"puzzle5", 3},  {"puzzle6", 2},
                                    {"puzzle7", 3}, {"puzzle31", 1}, {"puzzle32", 2},
                                    {"tasvar1", 2}, {"panel2", 1},   {"tasvar2", 2}};

// The same place is tried with different records, since progress decides the hint. Close-up 12
// gives the Gun's drag under 21854 until puzzle12 is 1, then the Hammer's under 22022; close-up 5
// shows a free hand at first and sells its picture under 21354 once the earlier close-ups are
// done.
TEST(Ep2Hints, TheRulesOfEachPlaceAndTheKeysTheyAreChargedUnder) {
  const HintCase cases[] = {
      {"room 1 at the start: the toolbox", "main1", 0, {}, 2, "21", 0},
      {"room 1 with the way down open: a free hand to room 2", "main1", 0, kRoom1Done, 0, "", 39},
      {"a2 with the Lever held: its drag", "main1", 2, {{"puzzle1", 2}}, 1, "21851", 0},
      {"a4 on: its picture", "main1", 4, {{"puzzle4", 1}}, 4, "21353", 0},
      {"a5 first: its own hand before the earlier close-ups", "main1", 5, {}, 0, "", 14},
      {"a5 on with a4 done: its picture",
       "main1",
       5,
       {{"puzzle1", 2},
        {"puzzle2", 3},
        {"puzzle3", 1},
        {"puzzle4", 3},
        {"puzzle5", 1},
        {"puzzle31", 1},
        {"tasvar1", 2},
        {"panel2", 1}},
       4,
       "21354",
       0},
      {"a4 solved: back to the room for a5", "main1", 4, {{"puzzle4", 3}}, 2, "25", 0},
      {"a9 with the Handle turned: nothing",
       "main2",
       9,
       {{"puzzle8", 2}, {"puzzle9", 2}},
       0,
       "",
       0},
      {"a11: the Hammer's first drag",
       "main2",
       11,
       {{"puzzle8", 2}, {"puzzle9", 3}, {"puzzle10", 1}, {"puzzle34", 2}},
       1,
       "22021",
       0},
      {"a12 before the Gun: the Gun's drag",
       "main2",
       12,
       {{"puzzle8", 2}, {"puzzle9", 3}, {"puzzle10", 1}, {"puzzle11", 2}, {"puzzle34", 2}},
       1,
       "21854",
       0},
      {"a12 after the Gun: the Hammer's second drag",
       "main2",
       12,
       {{"puzzle8", 2},
        {"puzzle9", 3},
        {"puzzle10", 1},
        {"puzzle11", 2},
        {"puzzle12", 1},
        {"puzzle34", 2}},
       1,
       "22022",
       0},
      {"a13 with its screen on: the disc picture",
       "main2",
       13,
       {{"puzzle8", 2},
        {"puzzle9", 3},
        {"puzzle10", 1},
        {"puzzle11", 2},
        {"puzzle12", 3},
        {"puzzle13", 2},
        {"puzzle34", 2}},
       4,
       "21355",
       0},
      {"a15 with the clue seen: the lamp picture",
       "main2",
       15,
       {{"puzzle8", 2},
        {"puzzle9", 3},
        {"puzzle10", 1},
        {"puzzle11", 2},
        {"puzzle12", 3},
        {"puzzle13", 4},
        {"puzzle14", 1},
        {"puzzle34", 2}},
       4,
       "21356",
       0},
      {"a14: the lamp panel's glow", "main2", 14, {{"puzzle13", 4}, {"puzzle14", 1}}, 2, "215", 0},
      {"room 2 with everything done: nothing",
       "main2",
       0,
       {{"puzzle8", 2},
        {"puzzle9", 3},
        {"puzzle10", 1},
        {"puzzle11", 2},
        {"puzzle12", 3},
        {"puzzle13", 4},
        {"puzzle14", 1},
        {"puzzle15", 2},
        {"puzzle34", 2},
        {"puzzle33", 2},
        {"panel3", 1},
        {"tasvar3", 1}},
       0,
       "",
       0},
  };
  // Every row loads its own pack, so a key bought in one row can't make the next row's hint free.
  for (const auto& c : cases) play(c);
}

// The room hint goes into ZnewSarrShownHint, apart from the list used above, where the same text
// 21 stands for the toolbox hint.
TEST(Ep2Hints, TheRoomHintIsBoughtPerRoom) {
  for (const char* room : {"main1", "main2"}) {
    SCOPED_TRACE(room);
    Ep2Play p;
    p.inRoom(room, {{"puzzle7", 4}, {"puzzle34", 2}, {"tasvar2", 2}});
    auto& sh = p.f.shell();
    sh.TotalHintCount = 100;
    sh.dontshow_hintvar1 = true;  // the room hint charged at once
    p.press("gamebtn.mcGamePlayUI.s_hint");
    const bool first = std::string(room) == "main1";
    // Both keys are checked in each room: main1 must add 21 and not 22, main2 the reverse, so
    // buying one room's hint leaves the other to be paid.
    EXPECT_EQ(holds(sh.ZnewSarrShownHint, "21"), first);
    EXPECT_EQ(holds(sh.ZnewSarrShownHint, "22"), !first);
    EXPECT_EQ(p.gc->HID, first ? 21 : 22);
  }
}

TEST(Ep2Hints, APictureClosedOnA5LeavesItsOverlayOnceAndOnA4None) {
  Ep2Play p;
  p.inRoom("main1", {{"puzzle1", 2}, {"puzzle2", 3}, {"puzzle3", 1}, {"puzzle4", 1}});
  p.gc->phitfun("mov4");
  p.gc->identyFun1(3);
  p.press("mcHintContainer.but");
  // On close-up 4 closing the picture must leave slide2 untouched, so the 1 found at the end can
  // only come from close-up 5.
  EXPECT_EQ(p.num("slide2"), 0);
  // Closes close-up 4 before close-up 5 is opened.
  p.press("panell.but");
  p.gc->phitfun("mov5");
  // The picture is opened and closed twice; slide2 must read 1 afterwards, not 2.
  for (int i = 0; i < 2; ++i) {
    // No hint button is pressed here, so the hint's kind is set by hand before the picture opens.
    p.gc->hintId = 4;
    p.gc->identyFun1(4);
    p.press("mcHintContainer.but");
  }
  EXPECT_EQ(p.num("slide2"), 1);
  EXPECT_TRUE(p.at("panell.n5.slide2")->visible());
}

}  // namespace
}  // namespace qm::testing
