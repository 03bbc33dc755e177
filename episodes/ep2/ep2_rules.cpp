/*
 * Turns taps into results and state changes for the slide, swap, disc and lamp puzzles, and
 * compares the path puzzle's tiles with fixed goals. A slide or swap takes two calls: tap() names
 * the move but leaves the board alone, and finishMove() or finishSwap() changes it, so the caller
 * can animate in between. checkColumns() must follow each finished slide, and check() must follow
 * a second disc pick, because tap() takes no further disc until then. The lamp code has no pending
 * step: enter() lights a lamp or resets at once.
 */
#include "episodes/ep2/ep2_rules.h"

#include <algorithm>

namespace qm::ep2 {

// ---- the slide puzzle ----

const std::array<int, 13>& SlidePuzzle::start() {
  // Symbol 4 waits in top cell 2 and symbol 1 in bottom cell 12; the other cells are empty (6).
  static const std::array<int, 13> s = {0, 6, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 1};
  return s;
}

const std::vector<int>& SlidePuzzle::neighbours(int k) {
  static const std::vector<std::vector<int>> adj = {
      {}, {2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5}, {8}, {7, 9}, {8, 10}, {9, 11}, {10, 12}, {11}};
  static const std::vector<int> none;
  return k >= 1 && k <= 12 ? adj[k] : none;
}

void SlidePuzzle::reset() {
  cell = start();
  selected = 0;
}

SlidePuzzle::Result SlidePuzzle::tap(int k) {
  if (k < 7 || k > 12) return {};
  const bool symbol = cell[k] != kEmpty;
  if (symbol) {
    selected = k;
    return {Tap::Select, 0, k};
  }
  if (!selected) return {};
  const auto& n = neighbours(selected);
  // Only the move is reported here; the cells change in finishMove(). With the symbol selected in
  // 12, a tap on 11 gives {Move, 12, 11}, while a tap on 9 gives Deselect.
  if (std::find(n.begin(), n.end(), k) != n.end()) return {Tap::Move, selected, k};
  return {Tap::Deselect, 0, 0};  // the selection stays, unmarked
}

void SlidePuzzle::finishMove(int from, int to) {
  cell[to] = cell[from];
  cell[from] = kEmpty;
  // The selection follows the symbol, so the next tap on an empty neighbour moves it on without
  // selecting it again.
  selected = to;
}

bool SlidePuzzle::checkColumns() {
  // Each pair met in its column shows the next pair: {bottom cell, its symbol, top cell, its
  // symbol}, then what appears.
  struct Row {
    int bottom, bottomSym, top, topSym;
    int newTop, newTopSym, newBottomSym;  // newTop 0: solved
  };
  static const Row rows[] = {
      {8, 1, 2, 4, 3, 3, 2},  {9, 2, 3, 3, 1, 2, 3},  {7, 3, 1, 2, 4, 1, 5},
      {10, 5, 4, 1, 5, 5, 4}, {11, 4, 5, 5, 0, 0, 0},
  };
  bool solved = false;
  // Symbol 1 reaching cell 8 under symbol 4 in cell 2 empties both, then puts 3 in top cell 3 and
  // 2 in bottom cell 12. A new bottom symbol enters at 12, which no row tests, so one call cannot
  // run on through several rows.
  for (const Row& r : rows) {
    if (cell[r.bottom] != r.bottomSym || cell[r.top] != r.topSym) continue;
    cell[r.bottom] = cell[r.top] = kEmpty;
    if (r.newTop) {
      cell[r.newTop] = r.newTopSym;
      cell[12] = r.newBottomSym;
    } else {
      solved = true;
    }
  }
  return solved;
}

// ---- the swap puzzle ----

const std::array<int, 7>& SwapPuzzle::start() {
  static const std::array<int, 7> s = {0, 2, 1, 3, 4, 5, 6};
  return s;
}

const std::array<int, 7>& SwapPuzzle::goal() {
  static const std::array<int, 7> g = {0, 1, 6, 2, 5, 3, 4};
  return g;
}

const std::vector<int>& SwapPuzzle::partners(int k) {
  static const std::vector<std::vector<int>> p = {{}, {4}, {3}, {2, 4, 6}, {1, 3, 5}, {4}, {3}};
  static const std::vector<int> none;
  return k >= 1 && k <= 6 ? p[k] : none;
}

void SwapPuzzle::reset() {
  tile = start();
  first = second = 0;
}

SwapPuzzle::Result SwapPuzzle::tap(int k) {
  if (k < 1 || k > 6 || k == first) return {};
  if (!first) {
    first = k;
    return {Tap::Picked, k, 0};
  }
  const int a = first;
  // Cleared before the partner test, so after a swap or a refusal the next tap starts a new pick.
  // Tapping 1 then 4 gives Swap; 1 then 2 gives Unpick.
  first = second = 0;
  const auto& p = partners(a);
  if (std::find(p.begin(), p.end(), k) != p.end()) return {Tap::Swap, a, k};
  return {Tap::Unpick, a, k};
}

void SwapPuzzle::finishSwap(int a, int b) {
  std::swap(tile[a], tile[b]);
}

bool SwapPuzzle::solved() const {
  for (int k = 1; k <= 6; ++k)
    if (tile[k] != goal()[k]) return false;
  return true;
}

// ---- the disc pairs ----

void DiscPuzzle::reset() {
  first.clear();
  second.clear();
  count = 0;
  lit.clear();
}

bool DiscPuzzle::isLit(const std::string& d) const {
  return std::find(lit.begin(), lit.end(), d) != lit.end();
}

DiscPuzzle::Tap DiscPuzzle::tap(const std::string& d) {
  // Refusing lit discs keeps a found pair out of play and stops one disc from being both picks.
  if (d.size() < 2 || isLit(d)) return Tap::Nothing;
  if (first.empty()) {
    first = d;
    lit.push_back(d);
    return Tap::First;
  }
  if (second.empty()) {
    second = d;
    lit.push_back(d);
    return Tap::Second;
  }
  return Tap::Nothing;
}

bool DiscPuzzle::check() {
  // A disc's number is its name from the second character on: s<k> pairs with n<k>, and two
  // discs of one ring (s1, s2) do not match.
  const bool match = first.size() >= 2 && second.size() >= 2 &&
                     first.substr(1) == second.substr(1) && first[0] != second[0];
  if (match) {
    ++count;
  } else {
    lit.erase(std::remove_if(lit.begin(), lit.end(),
                             [&](const std::string& d) { return d == first || d == second; }),
              lit.end());
  }
  first.clear();
  second.clear();
  return match;
}

// ---- the lamp code ----

const std::array<int, 5>& LampCode::code() {
  // enter() holds this same order in its own table, so a new code has to be changed in both.
  static const std::array<int, 5> c = {2, 1, 5, 3, 4};
  return c;
}

void LampCode::reset() {
  selector = 1;
  on.fill(false);
}

int LampCode::forward() {
  ++selector;
  if (selector >= 6) {
    selector = 1;
    return 0;
  }
  return selector;
}

int LampCode::back() {
  if (selector > 1) --selector;
  return selector;
}

void LampCode::enter() {
  // {selector, lamp that must be on (0: none), lamp lit}: the first that holds acts.
  struct Rule {
    int at, needs, lights;
  };
  static const Rule rules[] = {{2, 0, 2}, {1, 2, 1}, {5, 1, 5}, {3, 5, 3}, {4, 3, 4}};
  for (const Rule& r : rules) {
    // A lamp already lit skips its rule, so entering 2 twice finds no rule and resets. With lamp 2
    // on, entering 1 lights lamp 1, which then opens the rule for 5.
    if (selector != r.at || on[r.lights] || (r.needs && !on[r.needs])) continue;
    on[r.lights] = true;
    return;
  }
  reset();
}

bool LampCode::solved() const {
  for (int p = 1; p <= 5; ++p)
    if (!on[p]) return false;
  return true;
}

// ---- the path puzzle ----

const std::array<int, 31>& PathPuzzle::start1() {
  static const std::array<int, 31> s = {0, 2, 3, 2, 2, 2, 3, 3, 2, 3, 3, 3, 3, 3, 3, 2,
                                        3, 3, 3, 3, 2, 1, 2, 3, 2, 1, 3, 1, 2, 1, 2};
  return s;
}

const std::array<int, 31>& PathPuzzle::start2() {
  static const std::array<int, 31> s = {0, 1, 3, 3, 1, 2, 3, 3, 2, 3, 1, 3, 1, 1, 3, 2,
                                        3, 3, 3, 3, 2, 1, 2, 2, 2, 1, 3, 1, 2, 1, 2};
  return s;
}

const std::array<int, 21>& PathPuzzle::goal1() {
  static const std::array<int, 21> g = {0, 1, 3, 3, 3, 3, 1, 1, 3, 2, 2,
                                        2, 2, 2, 2, 3, 1, 1, 1, 1, 3};
  return g;
}

const std::array<int, 21>& PathPuzzle::goal2() {
  static const std::array<int, 21> g = {0, 1, 3, 1, 1, 1, 1, 3, 2, 2, 2,
                                        2, 2, 2, 3, 1, 1, 3, 3, 3, 3};
  return g;
}

bool PathPuzzle::done(const std::array<int, 31>& tiles, const std::array<int, 21>& goal) {
  // Tiles 21 to 30 are not compared and may show any state.
  for (int k = 1; k <= kTested; ++k)
    if (tiles[k] != goal[k]) return false;
  return true;
}

}  // namespace qm::ep2
