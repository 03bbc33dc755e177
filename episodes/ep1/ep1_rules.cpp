/*
 * Answers questions about locks, close-ups and the duel from plain numbers, leaving display and
 * saving to the callers. The lock table is shared by the wheel check and the close-up set-up,
 * while close-up states are worked out afresh from the progress fields. Only the duel's tally
 * keeps state, changed hit by hit.
 */
#include "episodes/ep1/ep1_rules.h"

namespace qm::ep1 {

// ---- code locks ----

const std::array<CodeLock, 2>& codeLocks() {
  static const std::array<CodeLock, 2> locks = {{
      {"a2", {3, 5, 4, 2}, {5, 2, 3, 4}, 2, "slide1", false, true, "keyclickln3", "keycheckln3"},
      {"a3", {1, 1, 1, 1}, {3, 6, 9, 5}, 3, "slide2", true, false, "keyclickln3a", "keycheckln3a"},
  }};
  return locks;
}

const CodeLock* lockAt(std::string_view label) {
  for (const auto& l : codeLocks())
    if (label == l.state) return &l;
  return nullptr;
}

int nextWheel(int value, int states) {
  return value >= states ? 1 : value + 1;
}

bool lockOpens(const CodeLock& lock, const Wheels& wheels, int32_t ipuzzle3) {
  return ipuzzle3 >= 2 && wheels == lock.code;
}

// ---- close-ups ----

CloseUpView closeUpView(int k, const engine::ProgressFields& f) {
  auto n = [&](const char* key) { return f.num(key); };
  switch (k) {
    case 1:
      return {n("puzzle1") < 1 ? "a1" : ""};
    case 2:
      return {n("puzzle2") < 1 ? "a1" : ""};
    case 3: {
      static const char* const states[] = {"a1", "a2", "a3", "a4"};
      int32_t p = n("puzzle3");
      // A negative puzzle3 opens at "a1"; 1 gives "a2", the first lock.
      return {p >= 4 ? "" : states[p < 0 ? 0 : p]};
    }
    case 4:
      if (n("puzzle4a") >= 1 && n("puzzle4b") >= 1) return {""};
      return {n("puzzle4") < 1 ? "a1" : "a2"};
    case 5:
      return {n("puzzle5") < 1 ? "a1" : ""};
    case 6:
      if (n("puzzle6") >= 2) return {""};
      return {n("puzzle6") < 1 ? "a1" : "a2"};
    case 7:
      if (n("puzzle7") >= 2) return {""};
      // The tests run in order of need: puzzle6 = 2, puzzle6a = 1 and puzzle5 = 0 give "a2" with
      // message 6.
      if (n("puzzle6") < 2) return {"a1", 7};
      if (n("puzzle6a") < 1) return {"a1", 0, true};  // the power-up plays into "a2"
      if (n("puzzle5") < 1) return {"a2", 6};
      return {n("puzzle7") < 1 ? "a3" : "a4"};
    default:
      return {""};
  }
}

// ---- the duel ----

const char* shieldStage(int countt) {
  switch (countt) {
    case 9:
      return "a2";
    case 8:
      return "a3";
    case 7:
      return "a4";
    case 6:
      return "a5";
    default:
      return "";
  }
}

bool DuelTally::hitTaken() {
  if (lost()) return true;  // the loss panel keeps the timer from attacking
  --countt;
  l2 = countt;
  return lost();
}

bool DuelTally::shotS1() {
  if (won()) return true;
  // The bar jumps from 8 to 5 on the first shot, then follows the counter. The fourth shot leaves
  // it at 2, and shotS2 takes it to 1, which wins.
  --countt2;
  l1 = countt2;
  return won();
}

void DuelTally::shotS2() {
  if (l1 == 2) l1 = 1;
}

}  // namespace qm::ep1
