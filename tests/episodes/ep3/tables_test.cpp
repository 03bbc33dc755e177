// Episode 3's rules that need no rooms: the tile puzzle's sums, the progress count, the item
// names, the keypad's keys and the wheel lock's answer.
#include <gtest/gtest.h>

#include <algorithm>

#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {
namespace {

using Tiles = Rgamecontainer3::Tiles;

Tiles swapped(Tiles t, std::initializer_list<std::pair<int, int>> swaps) {
  for (auto [a, b] : swaps) std::swap(t[a - 1], t[b - 1]);
  return t;
}

// Ten swaps (tile numbers as the player taps them) that turn the start layout into a square of
// rows and columns of 65.
const std::initializer_list<std::pair<int, int>> kSolvingSwaps = {
    {2, 9}, {3, 12}, {4, 20}, {5, 23}, {6, 13}, {7, 16}, {8, 24}, {11, 25}, {15, 17}, {19, 21}};

TEST(Ep3TilePuzzle, StartLayoutHasOnlyTheMiddleRowAndColumnRight) {
  const auto sums = Rgamecontainer3::tileSums(Rgamecontainer3::zm53_Arr());
  EXPECT_EQ(sums, (std::array<int, 10>{55, 60, 65, 70, 75, 15, 40, 65, 90, 115}));
  EXPECT_FALSE(Rgamecontainer3::tilesSolved(Rgamecontainer3::zm53_Arr()));
}

TEST(Ep3TilePuzzle, SwapsThatSolveAndSwapsThatBreak) {
  const Tiles solved = swapped(Rgamecontainer3::zm53_Arr(), kSolvingSwaps);
  EXPECT_TRUE(Rgamecontainer3::tilesSolved(solved));
  // Its diagonals do not count: this square's are not 65.
  EXPECT_NE(solved[0] + solved[6] + solved[12] + solved[18] + solved[24], 65);
  struct Case {
    const char* what;
    std::pair<int, int> swap;
    bool stillSolved;
  };
  const Case cases[] = {
      {"two tiles of one row: two columns change", {1, 2}, false},
      {"two tiles of one column: two rows change", {1, 6}, false},
      {"any two tiles, far apart", {3, 22}, false},
  };
  for (const Case& c : cases) {
    const Tiles t = swapped(solved, {c.swap});
    EXPECT_EQ(Rgamecontainer3::tilesSolved(t), c.stillSolved) << c.what;
    const auto before = Rgamecontainer3::tileSums(solved), after = Rgamecontainer3::tileSums(t);
    const int r1 = (c.swap.first - 1) / 5, r2 = (c.swap.second - 1) / 5;
    if (r1 == r2) {
      EXPECT_EQ(after[r1], before[r1]) << c.what;
    }
  }
}

TEST(Ep3Progress, ThirtyNineStepsMakeExactlyOneHundred) {
  const auto& step = Rgamecontainer3::episodeTables().progressStep;
  ASSERT_TRUE(step);
  EXPECT_EQ(63 + step(63), 66);
  EXPECT_EQ(66 + step(66), 68);
  int32_t count = 0;
  for (int i = 0; i < 39; ++i) count += step(count);
  EXPECT_EQ(count, 100);
}

TEST(Ep3Items, NamesByLanguagePosition) {
  EXPECT_EQ(Rgamecontainer3::itemName(1, 11), "Screws");
  EXPECT_EQ(Rgamecontainer3::itemName(1, 19), "Globe table");
  EXPECT_EQ(Rgamecontainer3::itemName(23, 1), "ถังขยะ");
  EXPECT_EQ(Rgamecontainer3::itemName(11, 1), "垃圾桶\u200b\u200b");
  EXPECT_EQ(Rgamecontainer3::itemName(12, 1), "垃圾桶\u200b\u200b");
  EXPECT_EQ(Rgamecontainer3::itemName(26, 20), "किताब");
  for (int str3 = 1; str3 <= 26; ++str3) {
    for (int never : {7, 8, 12}) EXPECT_EQ(Rgamecontainer3::itemName(str3, never), "");
    for (int item : {1, 2, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20})
      EXPECT_NE(Rgamecontainer3::itemName(str3, item), "") << str3 << " " << item;
  }
  EXPECT_EQ(Rgamecontainer3::itemName(99, 5), "Fuse");  // outside the panel: English
  EXPECT_EQ(Rgamecontainer3::itemName(1, 21), "");
}

TEST(Ep3Locks, KeypadKeysAndWheelAnswer) {
  const auto keypad = Rgamecontainer3::keypadLock();
  // The code 8052 is typed with the keys a8, a10, a5 and a2.
  std::string typed;
  for (int key : {8, 10, 5, 2}) typed += keypad.keyDigits[key - 1];
  EXPECT_EQ(typed, keypad.answerText);
  EXPECT_EQ(keypad.answerText, "8052");
  EXPECT_EQ(keypad.maxDigits, 4u);
  EXPECT_EQ(keypad.wrongMessage, 8);
  EXPECT_FALSE(keypad.progressStep);
  const auto wheels = Rgamecontainer3::wheelLock();
  EXPECT_EQ(wheels.answer, (std::vector<int>{4, 5, 6, 2}));
  EXPECT_EQ(wheels.start, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(wheels.gateField, "puzzle14");
  EXPECT_EQ(wheels.opensTo, 3);
  EXPECT_TRUE(wheels.progressStep);
}

}  // namespace
}  // namespace qm::ep3
