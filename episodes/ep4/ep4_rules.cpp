/*
 * Steps two state machines by plain value changes: the typewriter takes one key per call, while a
 * board turn runs touch, then land when it answers Move, then checkStage.
 */
#include "episodes/ep4/ep4_rules.h"

namespace qm::ep4 {

Typewriter::Press Typewriter::press(int key, bool papersRead) {
  if (printed) return Press::Ignored;
  ++typed;
  const bool right = papersRead && accepted < static_cast<int>(kTypewriterKeys.size()) &&
                     key == kTypewriterKeys[static_cast<size_t>(accepted)] && typed == accepted + 1;
  // A wrong key isn't counted as a new first key: after 11, 3, a second 11 only clears the
  // attempt.
  if (!right) {
    restart();
    return Press::Restart;
  }
  ++accepted;
  if (accepted == static_cast<int>(kTypewriterKeys.size())) {
    printed = true;
    return Press::Printed;
  }
  return Press::Accepted;
}

void Board::reset() {
  piece.fill(false);
  for (int c : kBoardStart) piece[static_cast<size_t>(c)] = true;
  win = 0;
  selected = 0;
}

Board::Touch Board::touch(int cell) {
  if (cell < 1 || cell > 25 || solved()) return Touch::Nothing;
  if (piece[static_cast<size_t>(cell)]) {
    selected = cell;
    return Touch::Select;
  }
  return selected != 0 ? Touch::Move : Touch::Nothing;
}

void Board::land(int to) {
  if (selected == 0 || to < 1 || to > 25) return;
  piece[static_cast<size_t>(selected)] = false;
  piece[static_cast<size_t>(to)] = true;
  selected = to;
}

bool Board::checkStage() {
  if (solved()) return false;
  const BoardStage& st = kBoardStages[static_cast<size_t>(win)];
  for (int c : st.targets)
    if (!piece[static_cast<size_t>(c)]) return false;
  // The layout is about to be replaced, so a kept selection could name an empty cell and make
  // touch answer Move.
  selected = 0;
  ++win;
  piece.fill(false);
  // The last stage's nextPieces are zeros, which would mark the unused cell 0.
  if (!solved())
    for (int c : st.nextPieces) piece[static_cast<size_t>(c)] = true;
  return true;
}

}  // namespace qm::ep4
