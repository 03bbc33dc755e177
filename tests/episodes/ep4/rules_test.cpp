// Episode 4's rules that touch no clip: the board's stages, the typewriter's sequence, the
// keyhole pairing, the item names, the hint table's shape and the resume rules.
#include <gtest/gtest.h>

#include <set>

#include "episodes/ep4/rgamecontainer4.h"

namespace qm::ep4 {
namespace {

// Moves the pieces of `from` onto `to` one by one (any empty cell takes a move).
void arrange(Board& b, const std::array<int, 4>& to) {
  for (int target : to) {
    if (b.piece[static_cast<size_t>(target)]) continue;
    int from = 0;
    for (int c = 1; c <= 25 && !from; ++c) {
      const bool wanted = std::find(to.begin(), to.end(), c) != to.end();
      if (b.piece[static_cast<size_t>(c)] && !wanted) from = c;
    }
    ASSERT_NE(from, 0);
    ASSERT_EQ(b.touch(from), Board::Touch::Select);
    ASSERT_EQ(b.touch(target), Board::Touch::Move);
    b.land(target);
    if (b.checkStage()) return;
  }
}

TEST(Ep4Board, FourStagesEachStartingFromTheLastsPattern) {
  Board b;
  b.reset();
  for (int c : {1, 5, 12, 21}) EXPECT_TRUE(b.piece[static_cast<size_t>(c)]);
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(b.win, stage);
    arrange(b, kBoardStages[static_cast<size_t>(stage)].targets);
    EXPECT_EQ(b.win, stage + 1);
    EXPECT_EQ(b.selected, 0);  // a won stage starts the next with nothing selected
    int pieces = 0;
    for (int c = 1; c <= 25; ++c) pieces += b.piece[static_cast<size_t>(c)];
    EXPECT_EQ(pieces, stage < 3 ? 4 : 0);
    if (stage < 3) {
      for (int c : kBoardStages[static_cast<size_t>(stage)].nextPieces) {
        EXPECT_TRUE(b.piece[static_cast<size_t>(c)]);
      }
    }
  }
  EXPECT_TRUE(b.solved());
  // Solved: nothing reacts any more.
  EXPECT_EQ(b.touch(1), Board::Touch::Nothing);
  EXPECT_FALSE(b.checkStage());
}

TEST(Ep4Board, TouchesSelectMoveAndKeepTheSelection) {
  Board b;
  b.reset();
  EXPECT_EQ(b.touch(2), Board::Touch::Nothing);  // an empty cell, nothing selected
  EXPECT_EQ(b.touch(1), Board::Touch::Select);
  EXPECT_EQ(b.touch(1), Board::Touch::Select);  // the selected piece again: still selected
  EXPECT_EQ(b.selected, 1);
  EXPECT_EQ(b.touch(5), Board::Touch::Select);  // another piece takes the selection
  EXPECT_EQ(b.touch(25), Board::Touch::Move);   // any empty cell, not only a neighbour
  b.land(25);
  EXPECT_FALSE(b.piece[5]);
  EXPECT_TRUE(b.piece[25]);
  EXPECT_EQ(b.selected, 25);  // the moved piece stays selected
  EXPECT_EQ(b.touch(24), Board::Touch::Move);
  EXPECT_FALSE(b.checkStage());
  EXPECT_EQ(b.touch(0), Board::Touch::Nothing);
  EXPECT_EQ(b.touch(26), Board::Touch::Nothing);
}

TEST(Ep4Typewriter, SixKeysInOrderAfterThePapersAreRead) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool papersRead;
    bool prints;
    int typedAfter;
  };
  const std::vector<Case> cases = {
      {"the sequence", {11, 3, 8, 17, 27, 26}, true, true, 6},
      {"a wrong sixth key restarts", {11, 3, 8, 17, 27, 25}, true, false, 0},
      {"a wrong sixth, then the sequence",
       {11, 3, 8, 17, 27, 25, 11, 3, 8, 17, 27, 26},
       true,
       true,
       6},
      {"the papers not read", {11, 3, 8, 17, 27, 26}, false, false, 0},
      {"a key again in the middle", {11, 3, 3, 8, 17, 27, 26}, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Typewriter t;
    for (int k : c.keys) t.press(k, c.papersRead);
    EXPECT_EQ(t.printed, c.prints);
    EXPECT_EQ(t.typed, c.typedAfter);
  }
  // Once printed, every key is ignored: the print only animates.
  Typewriter t;
  for (int k : kTypewriterKeys) t.press(k, true);
  EXPECT_EQ(t.press(11, true), Typewriter::Press::Ignored);
  EXPECT_EQ(t.typed, 6);
}

TEST(Ep4Keyholes, EachKeyFitsItsOwnHoleOnly) {
  for (int key = 0; key <= 6; ++key)
    for (int hole = 1; hole <= 5; ++hole)
      EXPECT_EQ(keyFits(key, hole), key == hole && key <= 5) << key << " " << hole;
}

TEST(Ep4Items, NamesInEveryLanguageAndTheKeys) {
  EXPECT_EQ(Rgamecontainer4::itemName(1, 1), "Rake");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 4), "Hand bag");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 5), "Music Paper");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 6), "Keys");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 11), "Sensor Button");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 13), "Mobile");
  for (int item : {7, 8, 9, 10, 12}) EXPECT_EQ(Rgamecontainer4::itemName(1, item), "Key");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 0), "");
  EXPECT_EQ(Rgamecontainer4::itemName(1, 14), "");
  EXPECT_EQ(Rgamecontainer4::itemName(99, 2), "Lever");  // an unknown position reads English
  for (int lang = 1; lang <= 26; ++lang)
    for (int item = 1; item <= 13; ++item) {
      EXPECT_FALSE(Rgamecontainer4::itemName(lang, item).empty()) << lang << " " << item;
      // Item 12 and the never-given 7..10 are one key in every language.
      if (item >= 7 && item <= 10) {
        EXPECT_EQ(Rgamecontainer4::itemName(lang, item), Rgamecontainer4::itemName(lang, 12));
      }
    }
  EXPECT_EQ(Rgamecontainer4::itemName(3, 1), "Râteau");
}

TEST(Ep4Hints, TheTableHasItsContextsAndKinds) {
  using K = engine::RoomEngine::HintAction::Kind;
  const auto& rules = Rgamecontainer4::HintCountFun1();
  std::set<std::string> places;
  int glows = 0, items = 0, pictures = 0, hands = 0, leaves = 0, nothing = 0;
  for (const auto& r : rules) {
    places.insert(r.where);
    switch (r.act.kind) {
      case K::SceneGlow:
        ++glows;
        break;
      case K::Inventory:
        ++items;
        break;
      case K::Picture:
        ++pictures;
        break;
      case K::Hand:
        ++hands;
        break;
      case K::Leave:
        ++leaves;
        break;
      case K::Nothing:
        ++nothing;
        break;
    }
  }
  EXPECT_EQ(places.size(), 16u);  // the two rooms, a1..a14 but a12, the bag's view
  EXPECT_EQ(glows, 48);
  EXPECT_EQ(items, 16);
  EXPECT_EQ(pictures, 6);
  EXPECT_EQ(hands, 26);
  EXPECT_EQ(leaves, 10);
  EXPECT_EQ(nothing, 4);  // main2, a8, a9, a14 past their last rows
  // The three paper drag hints keep keys of their own.
  int paperKeys = 0;
  for (const auto& r : rules)
    if (r.where == "a8" && r.act.kind == K::Inventory && r.act.n == 5) {
      EXPECT_EQ(r.act.key, 2021 + paperKeys);
      ++paperKeys;
    }
  EXPECT_EQ(paperKeys, 3);
}

}  // namespace
}  // namespace qm::ep4
