// Episode 1's table rules: the code locks, the state a close-up opens at, the hint rules and the
// duel's counters.
#include <gtest/gtest.h>

#include <algorithm>

#include "episodes/ep1/ep1_rules.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::ep1 {
namespace {

engine::ProgressFields fieldsOf(std::initializer_list<std::pair<const char*, int32_t>> kv) {
  engine::ProgressFields f;
  for (const auto& [k, v] : kv) f.setNum(k, v);
  return f;
}

TEST(Ep1Locks, StartValuesCodesAndTheBlueprintCondition) {
  const auto& [lock1, lock2] = codeLocks();
  EXPECT_EQ(lock1.start, (Wheels{3, 5, 4, 2}));
  EXPECT_EQ(lock2.start, (Wheels{1, 1, 1, 1}));
  EXPECT_EQ(lockAt("a2"), &lock1);
  EXPECT_EQ(lockAt("a3"), &lock2);
  EXPECT_EQ(lockAt("a4"), nullptr);
  // No wheel turned, and the right code before the fitting puzzle is solved: closed.
  EXPECT_FALSE(lockOpens(lock1, lock1.start, 2));
  EXPECT_FALSE(lockOpens(lock1, {5, 2, 3, 4}, 1));
  EXPECT_TRUE(lockOpens(lock1, {5, 2, 3, 4}, 2));
  EXPECT_FALSE(lockOpens(lock2, {5, 2, 3, 4}, 2));
  EXPECT_TRUE(lockOpens(lock2, {3, 6, 9, 5}, 2));
  EXPECT_EQ(lock1.puzzle3Open, 2);
  EXPECT_EQ(lock2.puzzle3Open, 3);
  EXPECT_TRUE(lock2.usesBlueprint);
  EXPECT_FALSE(lock1.usesBlueprint);
  EXPECT_TRUE(lock1.unbindsOnOpen);
  EXPECT_FALSE(lock2.unbindsOnOpen);  // lock 2 keeps its wheels bound
}

TEST(Ep1Locks, WheelsStepOnAndWrapFromNine) {
  EXPECT_EQ(nextWheel(1), 2);
  EXPECT_EQ(nextWheel(9), 1);
  // Lock 2's third wheel needs eight steps from 1 to 9; its code is reached from the start.
  Wheels w = codeLocks()[1].start;
  int steps = 0;
  while (w[2] != 9) w[2] = nextWheel(w[2]), ++steps;
  EXPECT_EQ(steps, 8);
  // Every code is reachable from every start by taps alone.
  for (const auto& lock : codeLocks())
    for (int i = 0; i < 4; ++i) {
      int v = lock.start[i], n = 0;
      while (v != lock.code[i] && n < 9) v = nextWheel(v), ++n;
      EXPECT_EQ(v, lock.code[i]);
    }
}

TEST(Ep1CloseUps, StateShownByProgress) {
  struct Case {
    int k;
    engine::ProgressFields f;
    CloseUpView view;
  };
  const std::vector<Case> cases = {
      {1, fieldsOf({}), {"a1"}},
      {1, fieldsOf({{"puzzle1", 1}}), {""}},
      {2, fieldsOf({}), {"a1"}},
      {2, fieldsOf({{"puzzle2", 1}}), {""}},
      {3, fieldsOf({}), {"a1"}},
      {3, fieldsOf({{"puzzle3", 1}}), {"a2"}},
      {3, fieldsOf({{"puzzle3", 2}}), {"a3"}},
      {3, fieldsOf({{"puzzle3", 3}}), {"a4"}},
      {3, fieldsOf({{"puzzle3", 4}}), {""}},
      {4, fieldsOf({}), {"a1"}},
      {4, fieldsOf({{"puzzle4", 1}}), {"a2"}},
      {4, fieldsOf({{"puzzle4", 1}, {"puzzle4b", 1}}), {"a2"}},  // the Gun still there
      {4, fieldsOf({{"puzzle4", 1}, {"puzzle4a", 1}}), {"a2"}},
      {4, fieldsOf({{"puzzle4", 1}, {"puzzle4a", 1}, {"puzzle4b", 1}}), {""}},
      {5, fieldsOf({}), {"a1"}},
      {5, fieldsOf({{"puzzle5", 1}}), {""}},
      {6, fieldsOf({}), {"a1"}},
      {6, fieldsOf({{"puzzle6", 1}}), {"a2"}},
      {6, fieldsOf({{"puzzle6", 2}}), {""}},
      {7, fieldsOf({{"puzzle6", 1}}), {"a1", 7}},
      {7, fieldsOf({{"puzzle6", 2}}), {"a1", 0, true}},
      {7, fieldsOf({{"puzzle6", 2}, {"puzzle6a", 1}}), {"a2", 6}},
      {7, fieldsOf({{"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle5", 1}}), {"a3"}},
      {7, fieldsOf({{"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle5", 1}, {"puzzle7", 1}}), {"a4"}},
      {7, fieldsOf({{"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle5", 1}, {"puzzle7", 2}}), {""}},
      {8, fieldsOf({}), {""}},
  };
  for (const auto& c : cases) {
    CloseUpView v = closeUpView(c.k, c.f);
    EXPECT_EQ(v.state, c.view.state) << c.k;
    EXPECT_EQ(v.message, c.view.message) << c.k;
    EXPECT_EQ(v.powerUp, c.view.powerUp) << c.k;
  }
}

// ---- hint rules ----

constexpr HintAction Glow(int h) {
  return {HintKind::Glow, h, 0, h};
}
constexpr HintAction Item(int f) {
  return {HintKind::Item, f, 0, 100 + f};
}
constexpr HintAction Drag(int f, int d) {
  return {HintKind::Drag, f, d, 100 + f};
}
constexpr HintAction Pic(int p, int key) {
  return {HintKind::Picture, p, 0, key};
}
constexpr HintAction Hand(int n) {
  return {HintKind::Hand, n, 0, 0};
}
constexpr HintAction Leave{HintKind::Leave, 0, 0, 0};
constexpr HintAction None{HintKind::None, 0, 0, 0};

// Progress at the end of each stage of play, in order.
const engine::ProgressFields kNew = fieldsOf({});
const engine::ProgressFields kItemsTaken = fieldsOf({{"puzzle1", 1}, {"puzzle2", 1}});
const engine::ProgressFields kInspected = fieldsOf({{"puzzle1", 1},
                                                    {"puzzle2", 1},
                                                    {"ipuzzle1", 2},
                                                    {"ipuzzle2", 1},
                                                    {"ipuzzle2a", 1},
                                                    {"ipuzzle2b", 1},
                                                    {"ipuzzle3", 2},
                                                    {"puzzle3", 1}});
engine::ProgressFields with(engine::ProgressFields f,
                            std::initializer_list<std::pair<const char*, int32_t>> kv) {
  for (const auto& [k, v] : kv) f.setNum(k, v);
  return f;
}

struct HintCase {
  const char* what;
  const char* context;
  engine::ProgressFields fields;
  HintAction expected;
  bool guided = false;
  Wheels wheels{};
  std::vector<int> inventory{};
};

TEST(Ep1Hints, RulesAsTable) {
  const auto done = with(kInspected, {{"puzzle3", 4},
                                      {"puzzle4", 1},
                                      {"puzzle4a", 1},
                                      {"puzzle4b", 1},
                                      {"puzzle5", 1},
                                      {"puzzle6", 2},
                                      {"puzzle7", 2}});
  const std::vector<HintCase> cases = {
      // The room walks the common block, then the close-ups in order.
      {"room new", "main1", kNew, Glow(1)},
      {"room dustbin taken", "main1", with(kNew, {{"puzzle1", 1}}), Glow(2)},
      {"room both taken", "main1", kItemsTaken, Item(1)},
      {"room dustbin emptied", "main1", with(kItemsTaken, {{"ipuzzle1", 2}}), Item(2)},
      {"room file half emptied", "main1", with(kItemsTaken, {{"ipuzzle1", 2}, {"ipuzzle2a", 1}}),
       Item(2)},
      {"room pieces out", "main1",
       with(kItemsTaken, {{"ipuzzle1", 2}, {"ipuzzle2a", 1}, {"ipuzzle2b", 1}}), Item(4)},
      {"room locks", "main1", kInspected, Glow(3)},
      {"room cabinet", "main1", with(kInspected, {{"puzzle3", 4}, {"puzzle4a", 1}}), Glow(4)},
      {"room mount", "main1", with(kInspected, {{"puzzle3", 4}, {"puzzle4a", 1}, {"puzzle4b", 1}}),
       Glow(5)},
      {"room all done", "main1", done, None},
      {"other scene", "zoom1", kNew, None},
      {"other state", "a8", kNew, None},
      // Close-ups 1 and 2: the item, then the way out.
      {"cu1 item", "a1", kNew, Hand(1)},
      {"cu1 done", "a1", with(kNew, {{"puzzle1", 1}}), Leave},
      {"cu2 item", "a2", kNew, Hand(2)},
      {"cu2 done", "a2", with(kNew, {{"puzzle2", 1}}), Leave},
      // Close-up 3.
      {"cu3 tap first", "a3", kNew, Hand(3)},
      {"cu3 guided, dustbin not taken", "a3", with(kNew, {{"puzzle3", 1}}), Leave, true},
      {"cu3 unguided goes to the room block", "a3", with(kNew, {{"puzzle3", 1}}), Glow(1)},
      {"cu3 lock1 wheels right", "a3", kInspected, Hand(99), false, {5, 2, 3, 4}},
      {"cu3 lock1 wheels right but puzzle unsolved",
       "a3",
       with(kInspected, {{"ipuzzle3", 1}}),
       Item(4),
       false,
       {5, 2, 3, 4}},
      {"cu3 lock1 clue", "a3", kInspected, Pic(1, 801), false, {3, 5, 4, 2}},
      {"cu3 guided lock shows nothing", "a3", kInspected, None, true, {3, 5, 4, 2}},
      {"cu3 lock2 wheels right",
       "a3",
       with(kInspected, {{"puzzle3", 2}}),
       Hand(99),
       false,
       {3, 6, 9, 5}},
      {"cu3 lock2 clue under the same key",
       "a3",
       with(kInspected, {{"puzzle3", 2}}),
       Pic(2, 801),
       false,
       {1, 1, 1, 1}},
      {"cu3 card", "a3", with(kInspected, {{"puzzle3", 3}}), Hand(4)},
      {"cu3 done", "a3", with(kInspected, {{"puzzle3", 4}}), Leave},
      // Close-up 4.
      {"cu4 guided, locks open first", "a4", kInspected, Leave, true},
      {"cu4 locks", "a4", kInspected, Glow(3)},
      {"cu4 card", "a4", with(kInspected, {{"puzzle3", 4}}), Drag(6, 10)},
      {"cu4 gun", "a4", with(kInspected, {{"puzzle3", 4}, {"puzzle4", 1}}), Hand(5)},
      {"cu4 battery", "a4", with(kInspected, {{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}}),
       Hand(6)},
      {"cu4 done", "a4",
       with(kInspected, {{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}, {"puzzle4b", 1}}), Leave},
      // Close-up 5.
      {"cu5 guided", "a5", kNew, Leave, true},
      {"cu5 gun first", "a5", with(kInspected, {{"puzzle3", 4}}), Glow(4)},
      {"cu5 drag gun", "a5", with(kInspected, {{"puzzle3", 4}, {"puzzle4a", 1}}), Drag(7, 11)},
      {"cu5 done", "a5", with(kInspected, {{"puzzle3", 4}, {"puzzle4a", 1}, {"puzzle5", 1}}),
       Leave},
      // Close-up 6.
      {"cu6 guided", "a6", kNew, Leave, true},
      {"cu6 tap", "a6", kNew, Hand(7)},
      {"cu6 battery first", "a6", with(kInspected, {{"puzzle3", 4}, {"puzzle6", 1}}), Glow(4)},
      {"cu6 drag battery", "a6",
       with(kInspected, {{"puzzle3", 4}, {"puzzle6", 1}, {"puzzle4b", 1}}), Drag(8, 12)},
      {"cu6 done", "a6", done, None},
      // Close-up 7.
      {"cu7 guided", "a7", kNew, Leave, true},
      {"cu7 power", "a7", with(done, {{"puzzle6", 1}, {"puzzle7", 0}}), Glow(6)},
      {"cu7 first tap", "a7", with(done, {{"puzzle7", 0}}), Hand(8)},
      {"cu7 second tap", "a7", with(done, {{"puzzle7", 1}}), Hand(9)},
      {"cu7 done", "a7", done, None},
      // Inspections.
      {"iner1 tap", "iner1", kItemsTaken, Hand(10)},
      {"iner1 piece", "iner1", with(kItemsTaken, {{"ipuzzle1", 1}}), Hand(14)},
      {"iner1 done", "iner1", with(kItemsTaken, {{"ipuzzle1", 2}}), Hand(100)},
      {"iner2 tap", "iner2", kItemsTaken, Hand(15)},
      {"iner2 p5", "iner2", with(kItemsTaken, {{"ipuzzle2", 1}}), Hand(16)},
      {"iner2 p6", "iner2", with(kItemsTaken, {{"ipuzzle2", 1}, {"ipuzzle2a", 1}}), Hand(17)},
      {"iner2 done", "iner2",
       with(kItemsTaken, {{"ipuzzle2", 1}, {"ipuzzle2a", 1}, {"ipuzzle2b", 1}}), Hand(100)},
      {"iner3 item 3 first", "iner3", kNew, Drag(3, 13), false, {}, {3, 5}},
      {"iner3 item 5", "iner3", kItemsTaken, Drag(5, 14), false, {}, {5}},
      {"iner3 file not emptied", "iner3", with(kItemsTaken, {{"ipuzzle1", 2}, {"ipuzzle2a", 1}}),
       Item(2)},
      {"iner3 guided puzzle", "iner3", with(kInspected, {{"ipuzzle3", 1}}), None, true},
      {"iner3 puzzle picture", "iner3", with(kInspected, {{"ipuzzle3", 1}}), Pic(3, 803)},
      {"iner3 solved guided", "iner3", kInspected, Hand(100), true},
      {"iner3 solved", "iner3", kInspected, Glow(3)},
  };
  for (const auto& c : cases) {
    HintView v;
    v.fields = &c.fields;
    v.guided = c.guided;
    v.wheels = c.wheels;
    auto inv = c.inventory;
    v.inInventory = [inv](int item) {
      return std::find(inv.begin(), inv.end(), item) != inv.end();
    };
    HintAction a = chooseHint(c.context, v);
    EXPECT_EQ(a, c.expected) << c.what;
  }
}

TEST(Ep1Hints, PaidKindsAndTheirKeys) {
  EXPECT_TRUE(Glow(3).paid());
  EXPECT_TRUE(Item(4).paid());
  EXPECT_TRUE(Drag(6, 10).paid());
  EXPECT_EQ(Drag(6, 10).key, 106);
  EXPECT_TRUE(Pic(1, 801).paid());
  EXPECT_FALSE(Hand(99).paid());
  EXPECT_FALSE(Leave.paid());
  EXPECT_FALSE(None.paid());
}

// The engine's hint choice reads its context, the wheels and the strip from the pack's clips.
TEST(Ep1Hints, ContextWheelsAndStripComeFromTheScene) {
  testing::LoadedPack p;
  p.load();
  auto rec = makeRecord();
  rec->set("saved", Value("saved"));
  rec->set("labelname", Value("main1"));
  rec->set("puzzle12", Value(9));
  p.f.shell().Game[1] = rec;
  p.handOver();
  ASSERT_EQ(p.gc->hintContext(), "main1");
  ClipPtr panell = p.gc->gameMc()->child("panell");
  panell->setVisible(true);
  panell->gotoAndStop(std::string_view("a3"));
  EXPECT_EQ(p.gc->hintContext(), "a3");
  ClipPtr lock = panell->find("n3.mc3.mc3a");
  ASSERT_TRUE(lock->gotoAndStop(std::string_view("a2")));
  for (int i = 0; i < 4; ++i) lock->child("n" + std::to_string(i + 1))->gotoAndStop(5 - i);
  EXPECT_EQ(p.gc->hintView().wheels, (Wheels{5, 4, 3, 2}));
  panell->gotoAndStop(std::string_view("iner3"));
  EXPECT_EQ(p.gc->hintContext(), "iner3");
  auto view = p.gc->hintView();
  EXPECT_FALSE(view.inInventory(3));
  ClipPtr slot = p.gc->gameMc()->find("mcContent.mcContainer.i2");
  slot->gotoAndStop(3);
  slot->setVisible(true);
  EXPECT_TRUE(view.inInventory(3));
  EXPECT_FALSE(view.inInventory(5));
  panell->setVisible(false);
  p.gc->gameMc()->gotoAndStop(std::string_view("zoom1"));
  EXPECT_EQ(p.gc->hintContext(), "zoom1");
}

// ---- the duel ----

TEST(Ep1Duel, NineHitsLoseAndARestartGoesBackTo10And6) {
  DuelTally t;
  EXPECT_EQ(t.l1, 8);  // the opponent's bar starts at 8, not 6
  EXPECT_EQ(t.l2, 10);
  int hits = 0;
  std::vector<std::string> stages;
  bool broke = false;
  while (!t.hitTaken()) {
    ++hits;
    stages.emplace_back(shieldStage(t.countt));
    if (t.breaksNow()) broke = true, t.glass = 1;
  }
  EXPECT_EQ(hits + 1, 9);
  EXPECT_TRUE(t.lost());
  EXPECT_TRUE(broke);
  EXPECT_EQ(stages[0], "a2");  // cracks at the first four hits
  EXPECT_EQ(stages[3], "a5");
  EXPECT_EQ(stages[4], "");
  EXPECT_TRUE(t.hitTaken());  // the loss holds; the counter stops
  EXPECT_EQ(t.countt, 1);
  t.restart();
  EXPECT_EQ(t.countt, 10);
  EXPECT_EQ(t.countt2, 6);
  EXPECT_EQ(t.l1, 8);
  EXPECT_EQ(t.l2, 10);
  EXPECT_EQ(t.glass, 0);
}

TEST(Ep1Duel, TheFourthShotWins) {
  DuelTally t;
  t.shotS1();
  EXPECT_EQ(t.l1, 5);  // the bar jumps from 8 to 5 at the first hit scored
  for (int shot = 2; shot <= 4; ++shot) {
    EXPECT_FALSE(t.won()) << shot;
    EXPECT_FALSE(t.shotS1());
    t.shotS2();
  }
  EXPECT_TRUE(t.won());
  EXPECT_EQ(t.countt2, 2);
  EXPECT_EQ(DuelNumbers::kTimerMs, 850);
  EXPECT_STREQ(DuelNumbers::kSkipKey, "11");
}

}  // namespace
}  // namespace qm::ep1
