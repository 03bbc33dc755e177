// Episode 3's hint rules per place, on its pack: which hint the first rule still to do gives, with
// its paid key, for the progress and what the screen shows.
#include <gtest/gtest.h>

#include "tests/episodes/ep3/ep3_play.h"

namespace qm::testing {
namespace {

using A = engine::RoomEngine::HintAction;
using K = A::Kind;

// The action the place's table chooses now, as the engine walks it: the first rule that holds.
A chosen(const Ep3Play& p, const std::string& place) {
  // Rules are tried in table order, so a place's earlier row wins over its later ones. A row
  // without an `unmet` test holds at once and serves as the place's fallback, which makes a row of
  // the same place after it unreachable. The tests read the live game, so the same place can
  // answer differently once a field or a clip's state changes.
  for (const auto& r : ep3::Rgamecontainer3::HintCountFun1())
    if (r.where == place && (!r.unmet || r.unmet(*p.gc))) return r.act;
  return A::nothing();
}

// One row of the table test. `fields` lists only the progress that matters: the test zeroes the
// stored numbers before applying it, so a field left out counts as not done.
struct Case {
  const char* what;
  const char* place;
  Fields fields;
  K kind;
  int n;    // glow, item, picture or hand
  int key;  // the paid key (glow number, 100 + item, picture key); 0 for free hints
};

// Works out the key a hint is paid under, so that the table can check it beside the action. Hands,
// leaving and nothing fall to the default and give 0, the mark of a free hint.
int keyOf(const A& a) {
  switch (a.kind) {
    case K::SceneGlow:
      return a.n;
    case K::Inventory:
      // A key of 0 means the rule names none, and the key then comes from the item: item 3 gives
      // 103.
      return a.key ? a.key : 100 + a.n;
    case K::Picture:
      // The fallback is `m`, not the picture number `n`, because the two are separate: pictures 1
      // and 3 both expect key 802, while picture 8 expects 20067.
      return a.key ? a.key : a.m;
    default:
      return 0;
  }
}

// Rows often list every earlier step as done so that the wanted rule is the first unmet one.
// Dropping a field from such a row can let an earlier rule answer instead.
const Case kCases[] = {
    {"fresh room 1: the bin and bottle", "main1", {}, K::SceneGlow, 1, 1},
    {"room 1 always ends on the door",
     "main1",
     {{"puzzle1", 1},
      {"puzzle1a", 1},
      {"puzzle2", 2},
      {"puzzle2a", 1},
      {"puzzle3", 1},
      {"puzzle4", 2},
      {"puzzle5", 1},
      {"puzzle6", 2},
      {"puzzle6a", 1},
      {"puzzle7", 3},
      {"puzzle7a", 1},
      {"puzzle8", 2}},
     K::SceneGlow,
     8,
     8},
    {"a1 with the bin taken: the bottle", "a1", {{"puzzle1", 1}}, K::Hand, 2, 0},
    {"a1 done: leave", "a1", {{"puzzle1", 1}, {"puzzle1a", 1}}, K::Leave, 0, 0},
    {"a2 wants the Bottle", "a2", {{"puzzle1a", 1}}, K::Inventory, 3, 103},
    {"a2 wants the Cloth",
     "a2",
     {{"puzzle1a", 1}, {"puzzle2", 1}, {"puzzle3", 1}, {"puzzle4", 2}},
     K::Inventory,
     2,
     102},
    {"a4 wants the Broken bottle",
     "a4",
     {{"puzzle1a", 1}, {"puzzle2", 1}, {"puzzle3", 1}},
     K::Inventory,
     4,
     104},
    {"a7 without a Fuse in the strip goes to the bin",
     "a7",
     {{"puzzle7", 1}, {"puzzle7a", 1}},
     K::SceneGlow,
     1,
     1},
    {"a8 before the code: picture 1",
     "a8",
     {{"puzzle1", 1},
      {"puzzle1a", 1},
      {"puzzle2", 2},
      {"puzzle2a", 1},
      {"puzzle3", 1},
      {"puzzle4", 2}},
     K::Picture,
     1,
     802},
    {"a8 door open with power: the way on",
     "a8",
     {{"puzzle1", 1},
      {"puzzle1a", 1},
      {"puzzle2", 2},
      {"puzzle2a", 1},
      {"puzzle3", 1},
      {"puzzle4", 2},
      {"puzzle5", 1},
      {"puzzle6", 2},
      {"puzzle6a", 1},
      {"puzzle7", 3},
      {"puzzle7a", 1},
      {"puzzle8", 2}},
     K::Hand,
     28,
     0},
    {"fresh room 2: the Globe table", "main2", {}, K::SceneGlow, 9, 9},
    {"room 2: the Sand clock's view",
     "main2",
     {{"puzzle25", 1}, {"puzzle9", 1}, {"puzzle10", 1}},
     K::Inventory,
     10,
     110},
    {"room 2 done: no hint",
     "main2",
     {{"puzzle25", 1},
      {"puzzle9", 1},
      {"puzzle10", 1},
      {"ipuzzle1", 3},
      {"puzzle11", 2},
      {"puzzle12", 4},
      {"puzzle12a", 1},
      {"puzzle12b", 1},
      {"puzzle13", 3},
      {"puzzle14", 2},
      {"puzzle15", 5},
      {"ipuzzle2", 3},
      {"puzzle16", 5}},
     K::Nothing,
     0,
     0},
    {"a11 from the start: the Scissor glow (room 2's key 10)", "a11", {}, K::SceneGlow, 10, 10},
    {"a11 wants its Key",
     "a11",
     {{"puzzle9", 1}, {"puzzle10", 1}, {"ipuzzle1", 3}},
     K::Inventory,
     13,
     113},
    {"a12 wants the Screws",
     "a12",
     {{"puzzle9", 1}, {"puzzle10", 1}, {"ipuzzle1", 3}, {"puzzle11", 2}, {"puzzle12", 1}},
     K::Inventory,
     11,
     111},
    {"a14 past its clue with the lock open: nothing",
     "a14",
     {{"puzzle14", 1}, {"puzzle15", 3}},
     K::Nothing,
     0,
     0},
    {"a15 before the lock: picture 3 under a8's key",
     "a15",
     {{"puzzle15", 2},
      {"puzzle9", 1},
      {"puzzle10", 1},
      {"ipuzzle1", 3},
      {"puzzle11", 2},
      {"puzzle12", 4},
      {"puzzle13", 3},
      {"puzzle14", 2}},
     K::Picture,
     3,
     802},
    {"a16 wants the Puzzle piece",
     "a16",
     {{"puzzle9", 1},
      {"puzzle10", 1},
      {"ipuzzle1", 3},
      {"puzzle11", 2},
      {"puzzle12", 4},
      {"puzzle12a", 1},
      {"puzzle12b", 1},
      {"puzzle13", 3},
      {"puzzle14", 2},
      {"puzzle15", 5},
      {"puzzle16", 2},
      {"puzzle25", 1},
      {"ipuzzle2", 3}},
     K::Inventory,
     18,
     118},
    {"iner2 wants the Lever",
     "iner2",
     {{"puzzle9", 1}, {"puzzle10", 1}, {"ipuzzle1", 3}, {"puzzle11", 2}, {"puzzle12a", 1}},
     K::Inventory,
     16,
     116},
    {"iner2 emptied",
     "iner2",
     {{"puzzle9", 1},
      {"puzzle10", 1},
      {"ipuzzle1", 3},
      {"puzzle11", 2},
      {"puzzle12a", 1},
      {"puzzle12b", 1},
      {"ipuzzle2", 3}},
     K::Hand,
     100,
     0},
    {"the tile puzzle: picture 8", "zoom51", {}, K::Picture, 8, 20067},
    {"the call: nothing", "zoom3", {}, K::Nothing, 0, 0},
};

// One loaded game serves all rows. No close-up is opened and room 1 stays on screen even for room
// 2's rows, since `chosen` takes the place by name. Rules that depend on the screen have tests of
// their own below.
TEST(Ep3Hints, EachPlaceGivesTheFirstStepStillToDo) {
  Ep3Play p;
  p.room1();
  for (const Case& c : kCases) {
    // `all` is a copy, so the loop does not walk the store it is writing to.
    const auto all = p.gc->fields().ints();
    // Clearing has to come before the row's own fields. The second row sets puzzle1a, for example,
    // and the third expects the bottle hint because puzzle1a is unset again.
    for (const auto& [k, v] : all) p.gc->fields().setNum(k, 0);
    for (const auto& [k, v] : c.fields) p.gc->fields().setNum(k, v);
    const A a = chosen(p, c.place);
    EXPECT_EQ(a.kind, c.kind) << c.what;
    EXPECT_EQ(a.n, c.n) << c.what;
    EXPECT_EQ(keyOf(a), c.key) << c.what;
  }
}

// The rules that read the screen: the Fuse in a shown slot, a15's wheels, the Sand clock's view.
TEST(Ep3Hints, A7AsksForAFuseOnlyWhileTheStripShowsOne) {
  Ep3Play p;
  p.room1({{"puzzle7", 1}, {"puzzle7a", 1}}, {5});
  p.gc->setNum("Gobj1", 1);
  // The table's a7 row has the same two puzzle values but an empty strip, and expects scene glow
  // 1. Here item 5 is in the strip, so the rule asks for it instead.
  EXPECT_EQ(chosen(p, "a7").kind, K::Inventory);
  EXPECT_EQ(chosen(p, "a7").n, 5);
}

TEST(Ep3Hints, A15ShowsTheLockButtonOnceTheWheelsAreRight) {
  Ep3Play q;
  q.room2({{"puzzle15", 2},
           {"puzzle9", 1},
           {"puzzle10", 1},
           {"ipuzzle1", 3},
           {"puzzle11", 2},
           {"puzzle12", 4},
           {"puzzle13", 3},
           {"puzzle14", 2},
           {"puzzle12a", 1},
           {"puzzle12b", 1}});
  q.open(15);
  // The presses below look up a1 to a4 as children of this state clip, so the test stops here if
  // the close-up did not open at the wheels.
  ASSERT_EQ(q.label("panell.n15.mc15.mc15a"), "a3");
  EXPECT_EQ(chosen(q, "a15").kind, K::Picture);
  const int steps[] = {3, 4, 5, 1};  // wheels from 1 to 4, 5, 6, 2
  for (int w = 1; w <= 4; ++w)
    for (int i = 0; i < steps[w - 1]; ++i) {
      // Each press moves its wheel one sign on, so three presses take wheel 1 from sign 1 to sign
      // 4. The buttons are named a1 to a4 and the wheels n1 to n4.
      q.press(q.sc(15)->child("a" + std::to_string(w)));
      q.f.wait(250);
    }
  // The test writes no field between the two queries, so the change from picture to hand comes
  // from the wheel presses alone.
  EXPECT_EQ(chosen(q, "a15").kind, K::Hand);
  EXPECT_EQ(chosen(q, "a15").n, 50);
}

TEST(Ep3Hints, TheSandClocksViewChoosesByItsState) {
  Ep3Play p;
  p.room2({{"puzzle9", 1}, {"puzzle10", 1}}, {10, 9});
  // Pressing the Sand clock in the strip opens its inner view, which the checks below need: they
  // read and move `panell.mc`.
  p.pressItem(10);
  ASSERT_EQ(p.label("panell.mc"), "a1");
  EXPECT_EQ(chosen(p, "iner1").kind, K::Inventory);
  EXPECT_EQ(chosen(p, "iner1").n, 9);
  p.gc->setNum("ipuzzle1", 1);
  // The field and the view's label are moved together by hand, in place of playing the step that
  // leads from "a1" to "a2".
  p.find("panell.mc")->gotoAndStop(std::string_view("a2"));
  EXPECT_EQ(chosen(p, "iner1").n, 23);
  p.gc->setNum("ipuzzle1a", 1);
  p.gc->setNum("ipuzzle1b", 1);
  EXPECT_EQ(chosen(p, "iner1").kind, K::Nothing);  // "a2" has no otherwise row
  p.find("panell.mc")->gotoAndStop(std::string_view("a3"));
  // No field changed since the previous check, so the view's label alone turns nothing into hand
  // 25.
  EXPECT_EQ(chosen(p, "iner1").n, 25);
}

// A fresh room asks through the engine: glow 1 of room 1, charged under key 1.
TEST(Ep3Hints, TheHintButtonChargesUnderTheRulesKey) {
  Ep3Play p;
  p.room1();
  // Unlike `chosen`, this goes through the engine's own request, so it checks what the engine
  // records as well as which rule it picks.
  p.gc->requestHint();
  EXPECT_EQ(p.gc->ComeId, 2);
  // A scene glow's number is also its key, so both values are 1 here.
  EXPECT_EQ(p.gc->HID, 1);
  EXPECT_EQ(p.gc->zoomID, 1);
  EXPECT_EQ(p.gc->backGoLabel, "main1");
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

// Pictures 1 (a8) and 3 (a15) share the key 802: bought on one, the other shows at once.
TEST(Ep3Hints, ALockPictureBoughtOnA8ShowsFreeOnA15) {
  Ep3Play p;
  // Same progress as the wheel test above, with the wheels left untouched, so a15's rule still
  // asks for the picture and not for the lock button.
  p.room2({{"puzzle15", 2},
           {"puzzle9", 1},
           {"puzzle10", 1},
           {"ipuzzle1", 3},
           {"puzzle11", 2},
           {"puzzle12", 4},
           {"puzzle13", 3},
           {"puzzle14", 2},
           {"puzzle12a", 1},
           {"puzzle12b", 1}});
  // The entry is key 802 with the episode number 3 in front. Adding it by hand stands for having
  // bought the picture on a8, and it must be there before the hint is requested.
  p.f.shell().ZSarrShownHint->push_back(Value("3802"));
  // Read before the request, so that the comparison below would show a charge.
  const int coins = p.f.shell().TotalHintCount;
  p.open(15);
  p.gc->requestHint();
  ClipPtr picture = p.find("mcHintContainer");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->visible());
  // The key decides whether the hint is paid for, while the rule's own number decides the picture:
  // a15 shows 3, not a8's 1.
  EXPECT_EQ(picture->state(), 3);
  EXPECT_EQ(p.f.shell().TotalHintCount, coins);
  // Closing it there uncovers a15's clue for good.
  p.press("mcHintContainer.but");
  // Both sides are checked: the stored field, and the overlay actually visible in the close-up.
  EXPECT_EQ(p.num("slide2"), 1);
  EXPECT_TRUE(p.shown("panell.n15.slide2"));
}

}  // namespace
}  // namespace qm::testing
