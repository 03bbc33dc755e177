// Episode 1's table rules: the code locks, the state a close-up opens at and the duel's counters.
#include <gtest/gtest.h>

#include "episodes/ep1/ep1_rules.h"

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
