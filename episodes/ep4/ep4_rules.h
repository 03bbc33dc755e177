#pragma once
// Episode 4's rules that are tables and small state machines touching no clip: the two wheel
// locks and the pad's codes, the typewriter's sequence, the board's stages and the keyhole
// pairing. The close-ups drive their clips from these.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::ep4 {

// ---- locks ----
// Panel a4's four wheels (n1..n4) and panel a10's five, as the wheel states that open them.
inline const std::vector<int> kLockA4 = {5, 4, 2, 3};
inline const std::vector<int> kLockA10 = {6, 2, 3, 4, 5};
// Panel a7's pad: the first code at "a4", the second at "a5".
inline const std::string kPadCode1 = "7136";
inline const std::string kPadCode2 = "5885";
// The message of every refused lock or pad, and of a hint area before its clue.
constexpr int kWrongCodeMessage = 20;
constexpr int kEarlyClueMessage = 2;

// ---- the typewriter of panel a9 ----
inline const std::array<int, 6> kTypewriterKeys = {11, 3, 8, 17, 27, 26};
constexpr int kTypewriterKeyCount = 31;
// One attempt at the sequence. A key is taken only while the stand's papers are read; any other
// press starts the attempt again. The sixth right key prints, and from then on nothing counts.
struct Typewriter {
  int typed = 0;         // keys pressed in this attempt (the counter clip shows typed + 1)
  int accepted = 0;      // right keys in a row
  bool printed = false;  // the result is recorded; the print only animates
  enum class Press { Ignored, Accepted, Printed, Restart };
  Press press(int key, bool papersRead);
  void restart() { typed = accepted = 0; }
};

// ---- the board "zoom2" ----
struct BoardStage {
  std::array<int, 4> targets;     // the cells that win the stage
  std::array<int, 4> nextPieces;  // the pieces the next stage starts with (none after the last)
};
inline const std::array<int, 4> kBoardStart = {1, 5, 12, 21};
inline const std::array<BoardStage, 4> kBoardStages = {{
    {{7, 9, 17, 19}, {10, 11, 15, 20}},
    {{3, 11, 13, 15}, {1, 5, 21, 25}},
    {{8, 12, 14, 18}, {7, 9, 17, 19}},
    {{1, 7, 19, 25}, {0, 0, 0, 0}},
}};
// The board's cells (1..25, row by row), the stage and the selection. A selected piece moves to
// any empty cell (the board keeps no neighbour rule).
struct Board {
  std::array<bool, 26> piece{};  // [cell] holds a piece
  int win = 0;                   // stages won
  int selected = 0;              // the selected cell, 0 none
  enum class Touch { Nothing, Select, Move };
  void reset();
  // What a touch on `cell` does: select a piece, move the selection there, or nothing.
  Touch touch(int cell);
  // The move to `to` lands: the piece goes there and stays selected.
  void land(int to);
  // The stage check after a move: true when the stage was won (the next stage set up, or, for
  // the fourth, every cell emptied).
  bool checkStage();
  bool solved() const { return win >= 4; }
};

// ---- the keyholes of panel a13 ----
// Key k<i> turns only in keyhole m<i>.
constexpr bool keyFits(int key, int hole) {
  return key >= 1 && key <= 5 && key == hole;
}
constexpr int kKeyPuzzleMessage = 9, kWrongKeyholeMessage = 10;

}  // namespace qm::ep4
