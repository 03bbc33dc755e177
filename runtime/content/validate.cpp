#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "runtime/content/content_io.h"
#include "runtime/content/json_read.h"

namespace qm::content {

using detail::describe;
using detail::wholeNumber;

namespace {

bool isHookName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// A state reference (label or number) that `cls` can resolve.
bool resolvesState(const ClassDef& cls, std::string_view ref) {
  if (auto n = wholeNumber(ref)) return *n >= 1 && *n <= cls.stateCount;
  return cls.stateOfLabel(ref) != 0;
}

std::string rangeText(int from, int to) {
  return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
}

void checkStyle(const TextStyle& t, const std::string& where, std::vector<std::string>& errors) {
  if (t.align != "left" && t.align != "center" && t.align != "right")
    errors.push_back(where + ": text align \"" + t.align + "\" is not left, center or right");
  if (!(t.size > 0)) errors.push_back(where + ": text size must be above 0");
}

void checkActions(const ClassDef& c, const StateDef& s, const std::string& where,
                  std::vector<std::string>& errors) {
  for (const auto& a : s.actions) {
    const std::string at = where + ": state " + std::to_string(s.number) + ": action \"" + a.verb +
                           (a.arg.empty() ? "" : ":" + a.arg) + "\"";
    if (a.verb == "stop" || a.verb == "play" || a.verb == "localize" || a.verb == "ignoreTaps") {
      if (!a.arg.empty()) errors.push_back(at + ": takes no argument");
    } else if (a.verb == "gotoAndStop" || a.verb == "gotoAndPlay") {
      if (a.arg.empty())
        errors.push_back(at + ": needs a label or state number");
      else if (!resolvesState(c, a.arg))
        errors.push_back(at + ": no state \"" + a.arg + "\" in 1.." + std::to_string(c.stateCount) +
                         " or among the labels");
    } else if (a.verb == "call") {
      if (!isHookName(a.arg)) errors.push_back(at + ": needs a hook name (letters, digits, '_')");
    } else {
      errors.push_back(at +
                       ": unknown verb (stop, play, gotoAndStop, gotoAndPlay, call, "
                       "localize, ignoreTaps)");
    }
  }
}

void checkClass(const ContentSet& set, const ClassDef& c, const ClassExists& external,
                std::vector<std::string>& errors) {
  const std::string where = describe(c.sourceFile, c.name.empty() ? "?" : c.name);
  if (c.name.empty()) errors.push_back(where + ": class without a name");
  if (c.kind != "clip" && c.kind != "sound")
    errors.push_back(where + ": kind \"" + c.kind + "\" is not \"clip\" or \"sound\"");
  if (c.stateCount < 1) errors.push_back(where + ": state count must be 1 or more");

  if (c.kind == "sound" && !c.sound.empty() &&
      std::find(set.assets.begin(), set.assets.end(), c.sound) == set.assets.end())
    errors.push_back(where + ": sound \"" + c.sound + "\" is not among the module's assets");
  if (c.kind != "sound" && !c.sound.empty())
    errors.push_back(where + ": only sound classes have a sound");

  std::map<std::string, int> labelAt;
  int previous = 0;
  for (const auto& s : c.states) {
    if (s.number < 1 || s.number > c.stateCount)
      errors.push_back(where + ": state " + std::to_string(s.number) + " is outside 1.." +
                       std::to_string(c.stateCount));
    if (s.number <= previous)
      errors.push_back(where + ": state " + std::to_string(s.number) +
                       " is listed twice or out of order");
    previous = s.number;
    for (const auto& l : s.labels) {
      if (l.empty())
        errors.push_back(where + ": state " + std::to_string(s.number) + " has an empty label");
      auto [it, fresh] = labelAt.emplace(l, s.number);
      if (!fresh)
        errors.push_back(where + ": label \"" + l + "\" is on state " + std::to_string(it->second) +
                         " and state " + std::to_string(s.number));
    }
    checkActions(c, s, where, errors);
  }

  if (c.look.width < 0 || c.look.height < 0)
    errors.push_back(where + ": look size must not be negative");
  checkStyle(c.look.text, where, errors);

  for (size_t i = 0; i < c.children.size(); ++i) {
    const auto& k = c.children[i];
    const std::string kw = describe(c.sourceFile, c.name, k.name.empty() ? "?" : k.name);
    if (k.name.empty()) errors.push_back(kw + ": child without a name");
    if (k.fromState > k.toState || k.fromState < 1 || k.toState > c.stateCount)
      errors.push_back(kw + ": state range " + rangeText(k.fromState, k.toState) +
                       " is outside 1.." + std::to_string(c.stateCount));
    for (size_t j = 0; j < i; ++j) {
      const auto& o = c.children[j];
      if (o.name == k.name && o.fromState <= k.toState && k.fromState <= o.toState)
        errors.push_back(kw + ": name also used by a child in states " +
                         rangeText(o.fromState, o.toState));
    }
    if ((k.width && *k.width < 0) || (k.height && *k.height < 0))
      errors.push_back(kw + ": size must not be negative");
    if (k.textStyle) checkStyle(*k.textStyle, kw, errors);
    const ClassDef* target = set.find(k.className);
    if (k.className.empty()) {
      errors.push_back(kw + ": no class given");
    } else if (!target && !(external && external(k.className))) {
      errors.push_back(kw + ": class \"" + k.className + "\" is not in module \"" + set.module +
                       "\" or its imports");
    }
    if (target && k.initialState && !resolvesState(*target, *k.initialState))
      errors.push_back(kw + ": initial state \"" + *k.initialState + "\" is not a state of \"" +
                       k.className + "\"");
  }
}

// Depth-first walk over placements inside the set; a back edge is a class placing itself.
void findCycles(const ContentSet& set, std::vector<std::string>& errors) {
  std::map<std::string_view, int> mark;  // 1 = on the path, 2 = done
  std::vector<std::string_view> path;
  std::function<void(const ClassDef&)> visit = [&](const ClassDef& c) {
    mark[c.name] = 1;
    path.push_back(c.name);
    std::set<std::string_view> seen;
    for (const auto& k : c.children) {
      if (!seen.insert(k.className).second) continue;
      const ClassDef* t = set.find(k.className);
      if (!t) continue;
      int m = mark[t->name];
      if (m == 1) {
        std::string chain;
        auto from = std::find(path.begin(), path.end(), t->name);
        for (auto it = from; it != path.end(); ++it) chain += std::string(*it) + " -> ";
        chain += t->name;
        errors.push_back(describe(c.sourceFile, c.name, k.name) + ": class \"" + t->name +
                         "\" places itself (" + chain + ")");
      } else if (m == 0) {
        visit(*t);
      }
    }
    path.pop_back();
    mark[c.name] = 2;
  };
  for (const auto& c : set.classes)
    if (mark[c.name] == 0) visit(c);
}

}  // namespace

std::vector<std::string> validate(const ContentSet& set, const ClassExists& externalClassExists) {
  std::vector<std::string> errors;
  std::map<std::string, const ClassDef*> byName;
  for (const auto& c : set.classes) {
    auto [it, fresh] = byName.emplace(c.name, &c);
    if (!fresh)
      errors.push_back(describe(c.sourceFile, c.name) + ": class name already used in " +
                       it->second->sourceFile);
  }
  for (const auto& c : set.classes) checkClass(set, c, externalClassExists, errors);
  if (byName.size() == set.classes.size()) findCycles(set, errors);
  return errors;
}

}  // namespace qm::content
