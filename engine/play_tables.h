#pragma once
// What an episode names of play inside its rooms: which items open an inspection, which rooms own
// which close-ups, its doors, its item names, and its rules as ordered {condition, action} lists
// (drop rules, what follows a landed pickup, what a room entry removes). The engine walks each
// list in order; an entry is a line that can be read against the episode's design.
#include <functional>
#include <string>
#include <vector>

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

// The drop most close-ups take: while the frame shows `view` and the clip at `target` (a path
// under the frame `panell`) shows `label`, the engine's drop check runs with that clip as the one
// tested and the one played on. With `onlyItem` the rule holds for that item alone, so a later
// rule on the same clip and label can take another item.
DropRule closeUpDrop(std::string view, std::string target, std::string label, int item,
                     std::string field, std::string sound = "", bool onlyItem = false);

// An item that opens an inspection instead of being dragged: the frame's label and its set-up.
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
  // Doors whose position (from 1) is the scene-glow register of a door hint.
  std::vector<std::string> doors;
  // An item's name in the language at position `str3` (1 to 26); "" for none.
  std::function<std::string(int str3, int item)> itemName;
  std::vector<DropRule> drops;
  std::vector<PlayRule> afterPickup;  // after every landing, in order
  std::vector<PlayRule> usedUp;       // on room entry: used-up items leave the strip
};

}  // namespace qm::engine
