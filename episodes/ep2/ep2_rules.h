#pragma once
// Episode 2's puzzles as plain rules over their states, apart from any clip: the slide puzzle of
// close-up a4, the swap puzzle of a5, the disc pairs of a13, the lamp code of a15 and the two
// stages of the path puzzle. The close-ups show these states on their clips and ask the rules
// what a tap does.
#include <array>
#include <string>
#include <vector>

namespace qm::ep2 {

// ---- a4: twelve cells, a1..a6 on top, a7..a12 below; states 1..5 symbols, 6 empty ----
struct SlidePuzzle {
  static constexpr int kEmpty = 6;
  std::array<int, 13> cell{};  // entry 0 unused
  int selected = 0;            // 0: none

  static const std::array<int, 13>& start();            // stArr4
  static const std::vector<int>& neighbours(int cell);  // adj4
  void reset();
  // A tap on a bottom cell: what it does to the selection, and the move it starts (from, to).
  enum class Tap { Nothing, Select, Deselect, Move };
  struct Result {
    Tap what = Tap::Nothing;
    int from = 0, to = 0;
  };
  Result tap(int k);
  // A move's end: the symbol passes on, the selection with it.
  void finishMove(int from, int to);
  // The column check after every move: rows that hold act; true once the last pair is done.
  bool checkColumns();
};

// ---- a5: six tiles on rails; a swap only between partners ----
struct SwapPuzzle {
  std::array<int, 7> tile{};  // states 1..6, entry 0 unused
  int first = 0, second = 0;

  static const std::array<int, 7>& start();           // puzfrmArr
  static const std::array<int, 7>& goal();            // puzcrctArr
  static const std::vector<int>& partners(int tile);  // mczm36adjarr
  void reset();
  enum class Tap { Nothing, Picked, Swap, Unpick };
  struct Result {
    Tap what = Tap::Nothing;
    int a = 0, b = 0;
  };
  Result tap(int k);
  void finishSwap(int a, int b);  // exchange the states, both unpicked
  bool solved() const;
};

// ---- a13: discs s1..s4 and n1..n4; a pair is s<k> with n<k> ----
struct DiscPuzzle {
  std::string first, second;  // the picked discs' names
  int count = 0;              // pairs found
  std::vector<std::string> lit;

  void reset();
  bool isLit(const std::string& disc) const;
  enum class Tap { Nothing, First, Second };
  Tap tap(const std::string& disc);
  // The pair check: true when the two picks match (they stay lit), else both go dark.
  bool check();
  bool solved() const { return count >= 4; }
};

// ---- a15: a selector over five lamps; the code 2, 1, 5, 3, 4 ----
struct LampCode {
  int selector = 1;          // 1..5 (6 wraps to 1)
  std::array<bool, 6> on{};  // entry 0 unused
  static const std::array<int, 5>& code();
  void reset();
  // Forward: the lamp to highlight, 0 on the wrap back to 1.
  int forward();
  int back();
  // Enter: the first rule that holds lights its lamp, else everything starts over.
  void enter();
  bool solved() const;
};

// ---- zoom51: thirty tiles of three states, two stages ----
struct PathPuzzle {
  static constexpr int kTiles = 30, kTested = 20, kStates = 3;
  static const std::array<int, 31>& start1();  // man_array
  static const std::array<int, 31>& start2();  // man_array1
  static const std::array<int, 21>& goal1();
  static const std::array<int, 21>& goal2();
  static int next(int state, int states = kStates) { return state >= states ? 1 : state + 1; }
  // Tiles a1..a20 show their goal states.
  static bool done(const std::array<int, 31>& tiles, const std::array<int, 21>& goal);
};

}  // namespace qm::ep2
