#pragma once
// Class definitions: the data a module's content is made of. The display tree instantiates clips
// from these; behaviour comes only from C++ classes named in `binds`, never from the data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::content {

struct TextStyle {
  double size = 14;
  uint32_t color = 0xFF202020;   // ARGB
  std::string align = "center";  // left|center|right
  bool bold = false;
};

// One step of a state's own script. Verbs: "stop", "play", "gotoAndStop" (label or number),
// "gotoAndPlay" (label or number), "call" (hook the behaviour answers; unknown hooks are skipped),
// "localize" (stop on the state labelled with the current language key, ignore taps),
// "ignoreTaps".
struct Action {
  std::string verb;
  std::string arg;
};

struct StateDef {
  int number = 1;                   // 1-based
  std::vector<std::string> labels;  // if two, the later one is the bound label
  std::vector<Action> actions;      // run when the clip enters this state
  std::optional<std::string> text;  // text shown in this state (localized clips, captions)
};

struct Look {
  double width = 0, height = 0;     // the clip's own box; 0x0 = pure container
  double originX = 0, originY = 0;  // registration point inside the box
  std::optional<uint32_t> fill;     // ARGB; none = transparent
  std::optional<uint32_t> stroke;   // ARGB outline
  bool showName = true;             // placeholder look prints the instance name
  bool isText = false;              // a text field: draws its text, no name
  TextStyle text;
};

struct ChildPlacement {
  std::string name;                // unique among placements that overlap in state range
  std::string className;           // may name a class of an imported module (resolved at run time)
  int fromState = 1, toState = 1;  // inclusive range of the parent's states
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  std::optional<double> width, height;  // override the class's look size
  bool visible = true;
  std::optional<std::string> text;
  std::optional<std::string> initialState;  // label or number as text
  std::optional<TextStyle> textStyle;
};

struct ClassDef {
  std::string name;
  std::string kind = "clip";  // "clip" or "sound"
  std::string binds;          // C++ behaviour class, "" for none
  int stateCount = 1;
  std::vector<StateDef> states;          // only states with labels/actions/text, sorted by number
  std::vector<ChildPlacement> children;  // depth order, first = bottom
  Look look;
  std::string sound;       // kind "sound": pack entry of the sound file ("" = silence)
  std::string sourceFile;  // for error messages
  bool playing = false;    // starts playing on its first state

  const StateDef* state(int n) const;
  // The state carrying `label`, 0 if none.
  int stateOfLabel(std::string_view label) const;
};

struct ContentSet {
  std::string module;
  int version = 1;
  std::vector<ClassDef> classes;
  std::vector<std::string> imports;
  // Entry names of the module's asset files ("assets/..."), sorted; sound entries must be here.
  std::vector<std::string> assets;

  const ClassDef* find(std::string_view name) const;
};

}  // namespace qm::content
