#pragma once
// Class definitions: the data a module's content is made of. The display tree instantiates clips
// from these; behaviour comes only from C++ classes named in `binds`, never from the data.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::content {

// Placements nest at most this deep (edges from a class to the innermost class it places); the
// display tree refuses to build deeper, so the checks refuse such content when it is packed.
inline constexpr int kMaxPlacementDepth = 64;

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
  // The text in other languages, by language key, from the language catalogues; `text` is the
  // English one and stands in for a language without an entry.
  std::map<std::string, std::string> translations;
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

// Which clips of a subtree take taps; the display tree's input switches, named.
enum class InputMode {
  All,       // the clip and its children
  Self,      // the clip only: taps on its children land on it
  Children,  // its children only: a tap on the clip itself goes to its parent
  None,      // nothing: taps pass through to what lies beneath
};
std::optional<InputMode> parseInputMode(std::string_view text);
const char* inputModeName(InputMode mode);

struct GlowFilter {
  uint32_t color = 0xFFFF00;  // RGB
  double alpha = 1, blurX = 6, blurY = 6, strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  bool operator==(const GlowFilter&) const = default;
};

// A scroll window in the clip's own space: what lies outside neither draws nor takes taps.
struct WindowRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The display values a placement takes from one of the parent's states on; unset ones carry on.
struct PlacementKey {
  int state = 1;
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  std::optional<bool> visible;
};

// The placement's display values at one state: its own, then every key up to that state.
struct PlacementValues {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  bool operator==(const PlacementValues&) const = default;
};

struct ChildPlacement {
  std::string name;                // unique among placements that overlap in state range
  std::string className;           // may name a class of an imported module (resolved at run time)
  int fromState = 1, toState = 1;  // inclusive range of the parent's states
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  std::optional<double> width, height;  // override the class's look size
  bool visible = true;
  std::optional<std::string> text;
  std::map<std::string, std::string> textTranslations;  // by language key, as StateDef's
  std::optional<std::string> initialState;              // label or number as text
  std::optional<TextStyle> textStyle;
  // Override the class's own settings (see ClassDef).
  std::optional<InputMode> input;
  std::optional<bool> handCursor;
  std::optional<std::vector<GlowFilter>> filters;
  std::optional<WindowRect> window;
  std::vector<PlacementKey> keys;  // sorted by state, each inside fromState..toState

  PlacementValues valuesAt(int state) const;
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
  // Set on every instance as it is built (a placement may override them).
  InputMode input = InputMode::All;
  bool handCursor = false;
  std::vector<GlowFilter> filters;
  std::optional<WindowRect> window;
  // Pictures drawn in place of the look, each from its state on until the next (sorted by
  // state). A name is the art's: assets/images/<Class>/<name>.png, and <name>@2x.png at twice
  // the size.
  std::vector<std::pair<int, std::string>> pictures;

  const StateDef* state(int n) const;
  // The picture shown at state n, null for the look.
  const std::string* pictureAt(int n) const;
  // The state carrying `label`, 0 if none.
  int stateOfLabel(std::string_view label) const;
};

// The text to show in `language`: its translation, or the English text without one.
const std::string& textIn(const std::string& english,
                          const std::map<std::string, std::string>& translations,
                          const std::string& language);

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
