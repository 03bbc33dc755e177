#pragma once
// Wheel locks and keypads: one component, driven by a table. A wheel lock has N wheels, each
// stepped by its button (or by a press on the wheel itself) and checked on a lock button or on
// each step; a keypad has keys that type digits into a display, a clear key and an enter key
// that checks. Either opens on its answer once its gate allows (a progress field, or none) and
// answers a wrong or early try with the table's message. What it arms lives in its handlers, so
// arming again replaces it, and it dies with the episode.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/clip.h"

namespace qm::engine {

class RoomEngine;

struct CodeLockTable {
  enum class Kind { Wheels, Keypad };
  Kind kind = Kind::Wheels;

  // ---- the parts: children of the lock clip ----
  int count = 4;                         // wheels, or digit keys
  std::string wheelPrefix = "n";         // wheel k (1..count); its state is the symbol it shows
  std::string buttonPrefix = "a";        // the button of wheel k, or key k; "": the wheel itself
  std::string lockButton = "lock1";      // the check button (a caller may hand another); "": none
  EventType checkOn = EventType::Press;  // a press on the lock button, or a whole click
  bool checkEachStep = false;            // the check runs after every step as well
  std::string stepId = "clk_fun", checkId = "checkfun_open";  // the handlers' names

  // ---- the answer ----
  std::vector<int> answer;  // wheel k's state at [k - 1]
  std::vector<int> start;   // the wheels' states at every arming; empty: they stay
  // A keypad: key k types keyDigits[k - 1]; the entry holds maxDigits at most and opens when it
  // reads answerText. It shows in one text child (`display`) or one child a digit (`digits`).
  std::vector<std::string> keyDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  std::string answerText;
  size_t maxDigits = 4;
  std::string display;
  std::vector<std::string> digits;
  std::string clearKey = "clr", enterKey = "enter";
  bool clearTakesLast = false;  // the clear key takes the last digit only (else the entry)
  int wrongClearsMs = -1;       // a wrong entry is cleared this long after (-1: it stays)

  // ---- the gate: the lock opens only once num(gateField) >= gateAtLeast ----
  std::string gateField;  // "": no gate
  int32_t gateAtLeast = 1;
  int wrongMessage = 0;  // shown on a wrong or early try (0: nothing shows)

  // ---- a step ----
  std::string stepSound;
  bool stepSoundIsUi = true;  // the interface's sound, else the episode's cue
  int stepMs = 0;             // input off this long, then the wheel steps (0: at once)
  int pressedMs = 0;          // the button shows state 2 this long (0: no pressed look)
  bool pressedAtWrap = true;  // a wheel stepping from its last state shows its press too
  std::optional<GlowFilter> turningGlow;  // on the wheel while it turns
  bool setsDragGlow = false;     // a step sets the shared drag glow (alpha 1, blur 10, yellow)
  bool stepClearsHint = false;   // a step clears hintnewvar
  bool checkSetsHint = false;    // a check sets hintnewvar
  bool checkHidesHints = false;  // a check hides the hint layers first, right or wrong
  std::string keySound;          // a keypad's keys (clear and enter too), the episode's cue

  // ---- opening ----
  std::string field;    // the progress field set on opening ("": none)
  int32_t opensTo = 1;  // its value then; an opening below it raises it with a progress step
  bool progressStep = true;
  std::string openCue;      // a sound at once ("lock")
  bool openCueIsUi = true;  // the interface's sound, else the episode's cue
  std::string openSound;    // the episode's cue when the opening plays
  int openDelayMs = 500;
  std::string openLabel;        // the lock clip plays from here; "": on from where it rests
  bool releaseSteps = true;     // the wheel buttons or keys let go on opening
  bool releaseCheck = true;     // the lock button lets go on opening
  int lockButtonOpenState = 2;  // the lock button's state on opening (0: left)
  // The episode's own steps of an opening, before the lock clip plays.
  std::function<void(RoomEngine&)> onOpen;
  // After each step, told whether the lock now shows its answer (the tutorial's pointer).
  std::function<void(RoomEngine&, bool)> afterStep;
};

// Arms the lock on `lock` (the clip holding its parts); `lockButton` replaces the table's when
// the button lies outside the lock clip.
void armCodeLock(RoomEngine& e, const ClipPtr& lock, const CodeLockTable& table,
                 const ClipPtr& lockButton = nullptr);
// The wheels show the answer (the gate aside): for hints that point at the lock button.
bool codeLockShowsAnswer(const Clip& lock, const CodeLockTable& table);
// The gate allows an opening.
bool codeLockGateOpen(const RoomEngine& e, const CodeLockTable& table);
// A wheel steps on by one, from its last state back to 1.
inline int nextWheelState(int state, int states) {
  return state >= states ? 1 : state + 1;
}

}  // namespace qm::engine
