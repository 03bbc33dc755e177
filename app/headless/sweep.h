#pragma once
// The sweep: the headless runner walks the interface by itself. From a seed storage and a start
// script it lists the controls a player can press, presses each (drags each draggable item onto
// each shown target) from the same starting state, goes breadth first to a depth and a budget of
// actions, and after every action checks what must always hold: nothing reported as an error,
// nothing drawn as a placeholder, a way back out of every view opened, input alive, the game
// left and resumed where it was, every text in its box. Each failure is written as a runner
// script that replays it as it stands.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/common/game_host.h"

namespace qm::headless {

// A fresh private folder "<prefix>-XXXXXX" under the system's temporary folder; "" on failure.
std::string makeTempDir(const char* prefix);

struct SweepOptions {
  HostOptions host;         // data, settings, overrides, game; the storage is the sweep's own
  std::string seed;         // a storage folder copied for each run, or a .conf file (the shell's
                            // state file); "" for a first start
  std::string startScript;  // the runner script that reaches the first screen
  std::string startName = "start";
  int depth = 2;          // actions from the first screen
  int budget = 200;       // actions in all
  int breadth = 0;        // taps tried from each state, spread over its controls (0: all)
  int64_t waitMs = 1500;  // virtual time after each action before the checks
  std::vector<double> scales = {1};  // the output drawn at these multiples of the design size
  std::string knownFile;             // findings reported as known instead of failing
  std::string outDir;                // where the report and the failure scripts go ("" for none)
  // Random mode: random controls and waits, from this seed, for this much virtual time.
  bool random = false;
  uint64_t randomSeed = 1;
  int64_t randomMs = 60 * 60 * 1000;
};

struct SweepFinding {
  int invariant = 0;
  std::string view;                  // what it is about: a view's label, a class, a clip
  std::string message;               // what was found
  std::vector<std::string> actions;  // runner lines after the start script
  bool known = false;
  std::string knownAs;  // the known line's note
};

struct SweepResult {
  int actions = 0, states = 0, runs = 0;
  std::vector<SweepFinding> findings;
  int failures() const;  // findings not known
};

// One entry of the known findings file: "INVARIANT VIEW NOTE..." a line, `#` comments. A VIEW
// ending in `*` matches every view it begins.
struct KnownFinding {
  int invariant = 0;
  std::string view, note;
  bool matches(const SweepFinding& f) const;
};
std::vector<KnownFinding> parseKnown(const std::string& text);

// Views with no way back by design, each with the reason.
struct NoWayBack {
  const char* view;
  const char* reason;
};
const std::vector<NoWayBack>& noWayBackViews();

// Runs the sweep; progress and the report go to `out`.
SweepResult runSweep(const SweepOptions& options, std::ostream& out);

}  // namespace qm::headless
