/*
 * Answers questions about loaded class definitions: which state, picture or placement values apply
 * at a state number, and which class has a name. It also converts input modes and colours to and
 * from text. Several lookups rely on the vectors already being sorted by state and do not check
 * it.
 */
#include "runtime/content/class_def.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "runtime/content/content_io.h"

namespace qm::content {

const StateDef* ClassDef::state(int n) const {
  // Binary search; a state without an entry of its own gives null, since lower_bound may land on a
  // later one.
  auto it = std::lower_bound(states.begin(), states.end(), n,
                             [](const StateDef& s, int v) { return s.number < v; });
  return it != states.end() && it->number == n ? &*it : nullptr;
}

const std::string* ClassDef::pictureAt(int n) const {
  // Finds the first picture after n and steps back one. With pictures at states 3 and 7, n = 5
  // gives the one from 3, and n = 2 gives null.
  auto it = std::upper_bound(pictures.begin(), pictures.end(), n,
                             [](int v, const auto& p) { return v < p.first; });
  return it == pictures.begin() ? nullptr : &std::prev(it)->second;
}

std::string pictureEntry(std::string_view className, std::string_view picture,
                         std::string_view density) {
  constexpr std::string_view head = "assets/images/", tail = ".png";
  std::string entry;
  entry.reserve(head.size() + className.size() + 1 + picture.size() + density.size() + tail.size());
  entry.append(head).append(className).append(1, '/').append(picture).append(density).append(tail);
  return entry;
}

int ClassDef::stateOfLabel(std::string_view label) const {
  // If several states share a label, the first in the vector wins.
  for (const auto& s : states)
    for (const auto& l : s.labels)
      if (l == label) return s.number;
  return 0;
}

PlacementValues ChildPlacement::valuesAt(int state) const {
  PlacementValues v{x, y, scaleX, scaleY, rotation, alpha, visible};
  for (const auto& k : keys) {
    // Keys are in state order, so later ones cannot apply. Each earlier key overwrites just the
    // fields it sets: x = 10 at state 2 and alpha = 0 at state 4 both hold at state 5.
    if (k.state > state) break;
    if (k.x) v.x = *k.x;
    if (k.y) v.y = *k.y;
    if (k.scaleX) v.scaleX = *k.scaleX;
    if (k.scaleY) v.scaleY = *k.scaleY;
    if (k.rotation) v.rotation = *k.rotation;
    if (k.alpha) v.alpha = *k.alpha;
    if (k.visible) v.visible = *k.visible;
  }
  return v;
}

namespace {
constexpr std::pair<InputMode, const char*> kInputModes[] = {
    {InputMode::All, "all"},
    {InputMode::Self, "self"},
    {InputMode::Children, "children"},
    {InputMode::None, "none"},
};
}  // namespace

std::optional<InputMode> parseInputMode(std::string_view text) {
  for (auto [mode, name] : kInputModes)
    if (text == name) return mode;
  return std::nullopt;
}

const char* inputModeName(InputMode mode) {
  for (auto [m, name] : kInputModes)
    if (m == mode) return name;
  return "all";
}

// The pointer refers into `classes`, so changing that vector can leave it dangling.
const ClassDef* ContentSet::find(std::string_view name) const {
  for (const auto& c : classes)
    if (c.name == name) return &c;
  return nullptr;
}

std::optional<uint32_t> parseColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  uint32_t v = 0;
  for (char ch : text.substr(1)) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return std::nullopt;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  // Six digits carry no alpha, so the colour becomes opaque: "#102030" gives 0xFF102030. Eight
  // digits are read with alpha first.
  if (text.size() == 7) v |= 0xFF000000u;
  return v;
}

std::string formatColor(uint32_t argb) {
  // Room for "#", eight digits and the closing null.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%08x", static_cast<unsigned>(argb));
  return buf;
}

// Returns a reference to one of the arguments, so the caller must keep `english` and
// `translations` alive while using it.
const std::string& textIn(const std::string& english,
                          const std::map<std::string, std::string>& translations,
                          const std::string& language) {
  if (translations.empty()) return english;
  auto it = translations.find(language);
  return it != translations.end() ? it->second : english;
}

}  // namespace qm::content
