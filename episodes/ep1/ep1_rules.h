#pragma once
// Episode 1's rules that are tables on its progress fields: the two code locks, the state a
// close-up opens at and the duel's counters. They touch no clip.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/progress.h"

namespace qm::ep1 {

// ---- code locks (close-up 3) ----
using Wheels = std::array<int, 4>;  // the states shown by n1..n4

struct CodeLock {
  const char* state;     // the state of mc3a that holds the lock
  Wheels start;          // wheel values at every set-up
  Wheels code;           // the values that open it
  int32_t puzzle3Open;   // puzzle3 once it is open (it is closed at puzzle3Open - 1)
  const char* slide;     // its clue overlay in close-up 3
  bool usesBlueprint;    // opening it removes the assembled blueprint (item 4)
  bool unbindsOnOpen;    // lock 1 lets go of its wheels and button; lock 2 keeps them
  const char* wheelTap;  // the handlers' names
  const char* check;
};
const std::array<CodeLock, 2>& codeLocks();
// The lock whose state is `label` ("a2", "a3"), or null.
const CodeLock* lockAt(std::string_view label);
// A wheel steps on by one; from its last state back to 1.
int nextWheel(int value, int states = 9);
// The check: the exact code, and only once the fitting puzzle is solved (`ipuzzle3` >= 2).
bool lockOpens(const CodeLock& lock, const Wheels& wheels, int32_t ipuzzle3);
// The message of a check that fails.
constexpr int kWrongCodeMessage = 14;

// ---- close-ups ----
// What opening close-up k shows for the progress: the state label reached by the state
// scripts' jumps, the message it shows (0 none) and whether the device's power-up plays. An
// empty label: the close-up is finished and its hotspot hidden.
struct CloseUpView {
  std::string state;
  int message = 0;
  bool powerUp = false;
  bool operator==(const CloseUpView&) const = default;
};
CloseUpView closeUpView(int k, const engine::ProgressFields& f);

// ---- the duel ----
struct DuelNumbers {
  static constexpr int kPlayerStart = 10;   // countt, bar l2 at 10
  static constexpr int kOpponentStart = 6;  // countt2
  static constexpr int kOpponentBarStart = 8;
  static constexpr int kShieldBreaksAt = 5;  // countt at the fifth hit taken
  static constexpr int kTimerMs = 850;
  static constexpr int kFireDelayMs = 50;
  static constexpr const char* kSkipKey = "11";  // episode 1, puzzle 1
};
// The shield's crack stage for the player's counter ("a2".."a5"; "" leaves it).
const char* shieldStage(int countt);
// The counters and bars of one fight, as the duel's scripts move them.
struct DuelTally {
  int countt = DuelNumbers::kPlayerStart, countt2 = DuelNumbers::kOpponentStart;
  int l1 = DuelNumbers::kOpponentBarStart, l2 = DuelNumbers::kPlayerStart;
  int glass = 0;
  void restart() { *this = DuelTally{}; }
  // The opponent's attack lands; true once the player has lost.
  bool hitTaken();
  // The player's shot passes "s1" then "s2"; true once the player has won.
  bool shotS1();
  void shotS2();
  bool won() const { return l1 == 1; }
  bool lost() const { return l2 == 1; }
  // The shield breaks at the fifth hit (once).
  bool breaksNow() const { return countt == DuelNumbers::kShieldBreaksAt && glass == 0; }
};

}  // namespace qm::ep1
