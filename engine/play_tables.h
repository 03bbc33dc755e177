#pragma once
// What an episode names of play inside its rooms: which items open an inspection, which rooms own
// which close-ups, its doors, its item names, and its rules as ordered {condition, action} lists
// (drop rules, what follows a landed pickup, what a room entry removes). The engine walks each
// list in order; an entry is a line that can be read against the episode's design.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/clip.h"

namespace qm::engine {

class RoomEngine;

// One rule: when `holds`, `act` runs.
struct PlayRule {
  std::function<bool(RoomEngine&)> holds;
  std::function<void(RoomEngine&)> act;
};

// A drop rule applies only while the close-up frame shows `view`; a rule of no view applies while
// no close-up is open (a drop onto the scene's own objects).
struct DropRule {
  std::string view;
  PlayRule rule;
};

// A close-up as rows. Each row scripts one state (a label, or a state number) of close-up k's
// state clip: while the progress shows the state passed it jumps on to the next label, and
// otherwise it arms what the state waits for (an object to take, a button to tap, a drop onto
// the state clip, a message spot, the spark, a code lock, or a step of the episode's own). Cue
// rows play a sound as the state clip reaches a state. The engine binds them
// (engine/closeup_steps.cpp).
struct CodeLockTable;

// What a state arms. Clip paths are under the state clip; "" is the state clip itself.
struct StepArm {
  enum class Kind { Pickup, Tap, Drop, MessageSpot, Spark, CodeLock, Text, Step, Message, Reach };
  Kind kind = Kind::Step;
  std::string clip{};
  int item = 0;           // the item taken or dropped; the message a spot shows
  std::string field{};    // the progress field the pickup, tap or drop records
  int32_t takenAt = 1;    // a pickup's object is gone once its field reaches this
  int record = 1;         // a pickup's record (1..5: object_takenfun .. object_takenfun5)
  std::string label{};    // a tap: the label the clip plays from
  std::string sound{};    // a tap's or a drop's sound
  bool onlyItem = false;  // a drop: the rule holds for this item alone
  std::function<CodeLockTable(const RoomEngine&)> lock{};
  std::function<void(RoomEngine&, const ClipPtr& stateClip)> step{};
};

StepArm pickup(std::string clip, int item, std::string field, int32_t takenAt = 1, int record = 1);
StepArm tap(std::string clip, std::string field, std::string label, std::string sound = "");
// A drop onto the state clip while it shows the row's state.
StepArm drop(int item, std::string field, std::string sound = "", bool onlyItem = false);
StepArm messageSpot(int message);  // the state clip's `hit` shows the message
StepArm spark();                   // the first spark into the state clip's `spark`
StepArm codeLock(std::string clip, std::function<CodeLockTable(const RoomEngine&)> table);
StepArm text(std::string clip);  // a text clip to the player's language
StepArm step(std::function<void(RoomEngine&, const ClipPtr& stateClip)> fn);
StepArm message(int message);  // the message shows at once
// The state passes by itself: `field` is raised to at least `value`, and the state clip goes on
// to `label` (none: it stays).
StepArm reach(std::string field, int32_t value, std::string label = "");
// A step that is the episode's own, as a member of its class.
template <class Episode>
StepArm step(void (Episode::*fn)()) {
  return step([fn](RoomEngine& e, const ClipPtr&) { (static_cast<Episode&>(e).*fn)(); });
}
// A table's hook that is a member of the episode's class: the one cast back to it, here.
template <class Episode, class... A>
auto member(void (Episode::*fn)(A...)) {
  return [fn](RoomEngine& e, A... a) { (static_cast<Episode&>(e).*fn)(a...); };
}
template <class Episode>
StepArm step(void (Episode::*fn)(const ClipPtr& stateClip)) {
  return step([fn](RoomEngine& e, const ClipPtr& sc) { (static_cast<Episode&>(e).*fn)(sc); });
}

struct StepRow {
  std::string label;  // the state it scripts: a label or a state number
  // Jump on while num(field) >= passedAt: to `next`; with no next label the state stays and its
  // pickups show taken. No field: the state always arms.
  std::string field;
  int32_t passedAt = 1;
  std::string next;
  std::vector<StepArm> arms;
  bool hint = true;  // an armed state has the next hint worked out anew
  // Armed each time the state shows, passed or not, before the jump.
  std::vector<StepArm> first{};
  // The state waits: the state clip stops and input comes on. Without it only the clip stops,
  // so a run that turned input off keeps it off.
  bool waits = true;
};

struct CueRow {
  std::string at;  // a label or a state number of the state clip
  std::string sound;
  bool ui = false;  // the interface's sound rather than the episode's cue
  // A cue of no sound stops the episode's cue channel at its state.
};

struct CloseUpSteps {
  int closeUp = 0;
  std::string stateClip;  // under the frame `panell`; "" for n<k>.mc<k>.mc<k>a
  std::vector<StepRow> rows;
  std::vector<CueRow> cues;
};

// An item that opens an inspection instead of being dragged: the frame's label and its set-up
// (none: input comes on); the rows of the frame's state (`closeUpSteps`) are bound after it.
struct Inspection {
  int item = 0;
  std::string label;
  std::function<void(RoomEngine&)> setUp;
};

// The frame states whose close-ups belong to a room (closing one returns to that room).
struct CloseUpRoom {
  std::string room;
  int first = 1, last = 1;
  // The set-up of close-up k (moviefun), run when it opens.
  std::function<void(RoomEngine&, int k)> setUp;
};

struct PlayTables {
  std::vector<Inspection> inspections;
  std::string inspectionRoom = "main1";  // the room an inspection opens over
  std::vector<CloseUpRoom> closeUpRooms;
  // Close-ups written as rows, bound after the set-up each time one opens.
  std::vector<CloseUpSteps> closeUpSteps;
  // Doors whose position (from 1) is the scene-glow register of a door hint.
  std::vector<std::string> doors;
  // An item's name in the language at position `str3` (1 to 26); "" for none.
  std::function<std::string(int str3, int item)> itemName;
  std::vector<DropRule> drops;
  std::vector<PlayRule> afterPickup;  // after every landing, in order
  std::vector<PlayRule> usedUp;       // on room entry: used-up items leave the strip
};

}  // namespace qm::engine
