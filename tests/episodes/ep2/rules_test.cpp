// Episode 2's puzzles as rules over their states, the item names and the progress step.
#include <gtest/gtest.h>

#include "episodes/ep2/ep2_rules.h"
#include "episodes/ep2/rgamecontainer2.h"

namespace qm::ep2 {
namespace {

// Walks the symbol at a12 along the bottom row to `to`: one tap selects it, each further tap
// moves it one cell.
int walk(SlidePuzzle& p, int to, bool& solved) {
  int taps = 1;
  EXPECT_EQ(p.tap(12).what, SlidePuzzle::Tap::Select);
  for (int c = 11; c >= to; --c) {
    const auto r = p.tap(c);
    EXPECT_EQ(r.what, SlidePuzzle::Tap::Move) << c;
    p.finishMove(r.from, r.to);
    solved = p.checkColumns() || solved;
    ++taps;
  }
  return taps;
}

TEST(Ep2SlidePuzzle, TwentyTapsFromTheStartSolveItColumnByColumn) {
  SlidePuzzle p;
  p.reset();
  EXPECT_EQ(p.cell[2], 4);
  EXPECT_EQ(p.cell[12], 1);
  int taps = 0;
  bool solved = false;
  // Symbol 1 under 4 (a8), 2 under 3 (a9), 3 under 2 (a7), 5 under 1 (a10), 4 under 5 (a11).
  const struct {
    int column, top, topSymbol;
  } columns[] = {{8, 3, 3}, {9, 1, 2}, {7, 4, 1}, {10, 5, 5}, {11, 0, 0}};
  for (const auto& c : columns) {
    taps += walk(p, c.column, solved);
    if (c.top) {
      EXPECT_EQ(p.cell[c.top], c.topSymbol) << c.column;  // the next pair shows
    }
  }
  EXPECT_EQ(taps, 20);
  EXPECT_TRUE(solved);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(p.cell[k], SlidePuzzle::kEmpty) << k;
}

TEST(Ep2SlidePuzzle, PassingOtherColumnsDoesNothingAndAFarEmptyCellKeepsTheSelection) {
  SlidePuzzle p;
  p.reset();
  bool solved = false;
  for (int column : {8, 9}) walk(p, column, solved);
  ASSERT_EQ(p.cell[12], 3);
  walk(p, 8, solved);  // symbol 3 past the columns of a9 and a8
  EXPECT_EQ(p.cell[8], 3);
  EXPECT_EQ(p.cell[1], 2);                                // its column not done yet
  EXPECT_EQ(p.tap(12).what, SlidePuzzle::Tap::Deselect);  // an empty cell, not a neighbour
  EXPECT_EQ(p.selected, 8);
  const auto on = p.tap(7);  // the neighbour, right after: still moves
  ASSERT_EQ(on.what, SlidePuzzle::Tap::Move);
  p.finishMove(on.from, on.to);
  EXPECT_FALSE(p.checkColumns());
  EXPECT_EQ(p.cell[4], 1);  // the column is done and the next pair shows
  EXPECT_EQ(p.cell[12], 5);
  EXPECT_FALSE(solved);
  EXPECT_EQ(p.tap(1).what, SlidePuzzle::Tap::Nothing);  // the top row takes no taps
}

TEST(Ep2SwapPuzzle, SevenSwapsAlongTheRailsReachTheGoal) {
  SwapPuzzle p;
  p.reset();
  const std::pair<int, int> swaps[] = {{2, 3}, {3, 4}, {1, 4}, {3, 6}, {2, 3}, {3, 4}, {4, 5}};
  for (const auto& [a, b] : swaps) {
    EXPECT_FALSE(p.solved());
    EXPECT_EQ(p.tap(a).what, SwapPuzzle::Tap::Picked);
    const auto r = p.tap(b);
    ASSERT_EQ(r.what, SwapPuzzle::Tap::Swap) << a << "-" << b;
    p.finishSwap(r.a, r.b);
  }
  EXPECT_TRUE(p.solved());
  EXPECT_EQ(p.tile, SwapPuzzle::goal());
}

TEST(Ep2SwapPuzzle, ATileThatIsNoPartnerUnpicksBothAndThePickedOneIgnoresATap) {
  SwapPuzzle p;
  p.reset();
  EXPECT_EQ(p.tap(1).what, SwapPuzzle::Tap::Picked);
  EXPECT_EQ(p.tap(1).what, SwapPuzzle::Tap::Nothing);
  EXPECT_EQ(p.tap(2).what, SwapPuzzle::Tap::Unpick);  // 1 and 2 share no rail
  EXPECT_EQ(p.tile, SwapPuzzle::start());
  EXPECT_EQ(p.first, 0);
}

TEST(Ep2DiscPuzzle, PairsAcrossTheRingsMatchOthersGoDark) {
  struct Case {
    const char *a, *b;
    bool match;
  } cases[] = {{"s1", "s2", false}, {"s1", "n2", false}, {"n3", "s3", true}, {"s1", "n1", true}};
  for (const auto& c : cases) {
    DiscPuzzle d;
    d.reset();
    EXPECT_EQ(d.tap(c.a), DiscPuzzle::Tap::First);
    EXPECT_EQ(d.tap(c.b), DiscPuzzle::Tap::Second);
    EXPECT_EQ(d.check(), c.match) << c.a << c.b;
    EXPECT_EQ(d.isLit(c.a), c.match);
    EXPECT_EQ(d.isLit(c.b), c.match);
    EXPECT_EQ(d.count, c.match ? 1 : 0);
  }
  DiscPuzzle d;
  d.reset();
  for (const char* k : {"1", "2", "3", "4"}) {
    d.tap(std::string("s") + k);
    EXPECT_EQ(d.tap(std::string("s") + k), DiscPuzzle::Tap::Nothing);  // a lit disc is ignored
    d.tap(std::string("n") + k);
    d.check();
  }
  EXPECT_TRUE(d.solved());
}

TEST(Ep2LampCode, TheOrderTwoOneFiveThreeFourLightsAllFiveAndAnyOtherEnterStartsOver) {
  LampCode l;
  l.reset();
  auto to = [&](int pos) {
    while (l.selector < pos) l.forward();
    while (l.selector > pos) l.back();
  };
  for (int pos : LampCode::code()) {
    EXPECT_FALSE(l.solved());
    to(pos);
    l.enter();
    EXPECT_TRUE(l.on[pos]) << pos;
  }
  EXPECT_TRUE(l.solved());
  // 2, then 2 again: every lamp off, the selector back at 1.
  l.reset();
  to(2);
  l.enter();
  l.enter();
  EXPECT_FALSE(l.on[2]);
  EXPECT_EQ(l.selector, 1);
  // Forward from 5 wraps to 1 with nothing highlighted; back from 1 stays and shows lamp 1.
  to(5);
  EXPECT_EQ(l.forward(), 0);
  EXPECT_EQ(l.selector, 1);
  EXPECT_EQ(l.back(), 1);
}

TEST(Ep2PathPuzzle, EachStageIsReachedByTurningItsTiles) {
  struct Stage {
    const std::array<int, 31>& start;
    const std::array<int, 21>& goal;
  } stages[] = {{PathPuzzle::start1(), PathPuzzle::goal1()},
                {PathPuzzle::start2(), PathPuzzle::goal2()}};
  for (const auto& s : stages) {
    auto tiles = s.start;
    EXPECT_FALSE(PathPuzzle::done(tiles, s.goal));
    for (int k = 1; k <= PathPuzzle::kTested; ++k)
      while (tiles[k] != s.goal[k]) tiles[k] = PathPuzzle::next(tiles[k]);
    EXPECT_TRUE(PathPuzzle::done(tiles, s.goal));
    tiles[25] = PathPuzzle::next(tiles[25]);  // a tile off the path is not tested
    EXPECT_TRUE(PathPuzzle::done(tiles, s.goal));
  }
  EXPECT_EQ(PathPuzzle::next(3), 1);  // the last state wraps
  // Tile a2 starts at its stage-1 goal; a1, a2, a4, a7, a8, a14, a17, a18, a19 at stage 2's.
  EXPECT_EQ(PathPuzzle::start1()[2], PathPuzzle::goal1()[2]);
  for (int k : {1, 2, 4, 7, 8, 14, 17, 18, 19})
    EXPECT_EQ(PathPuzzle::start2()[k], PathPuzzle::goal2()[k]) << k;
}

TEST(Ep2Tables, ItemNamesAndTheProgressStep) {
  EXPECT_EQ(Rgamecontainer2::itemName(22, 4), "אֶקְדָח");
  EXPECT_EQ(Rgamecontainer2::itemName(1, 5), "Access card");
  EXPECT_EQ(Rgamecontainer2::itemName(40, 1), "Lever");  // outside 1..26: English
  EXPECT_EQ(Rgamecontainer2::itemName(1, 6), "");
  const auto& step = Rgamecontainer2::episodeTables().progressStep;
  const std::pair<int, int> steps[] = {{54, 60}, {60, 65}, {58, 64}, {59, 64}, {0, 6}};
  for (const auto& [from, to] : steps) EXPECT_EQ(from + step(from), to) << from;
}

}  // namespace
}  // namespace qm::ep2
