/*
 * Builds class definitions through chained calls, packs them into a module and runs them in a
 * player that tests step frame by frame. A test fills some ClassBuilders, passes them to load,
 * which adds them to the main domain, and then gets clips by class name, either loose or attached
 * to the stage root. Classes must be loaded before clips of them are made. Warnings from the
 * player's context and lines written by scripts collect in two lists that tests compare with
 * expected text.
 */
#pragma once
// Small content sets built in code, and a player on virtual time, for the conformance tables.
#include <memory>
#include <string>
#include <vector>

#include "runtime/player/player.h"

namespace qm::testing {

struct ClassBuilder {
  content::ClassDef def;
  explicit ClassBuilder(std::string name, int states = 1) {
    def.name = std::move(name);
    def.stateCount = states;
  }
  // Finds the entry for state n or adds it. After adding, the list is sorted by number, which
  // moves entries about, so the second call looks the new one up again; it ends there because n
  // now exists. Don't hold the reference across a call that may add another state.
  content::StateDef& st(int n) {
    for (auto& s : def.states)
      if (s.number == n) return s;
    content::StateDef s;
    s.number = n;
    def.states.push_back(s);
    std::sort(def.states.begin(), def.states.end(),
              [](auto& a, auto& b) { return a.number < b.number; });
    return st(n);
  }
  ClassBuilder& label(int n, std::string l) {
    st(n).labels.push_back(std::move(l));
    return *this;
  }
  ClassBuilder& action(int n, std::string verb, std::string arg = "") {
    st(n).actions.push_back({std::move(verb), std::move(arg)});
    return *this;
  }
  ClassBuilder& text(int n, std::string t) {
    st(n).text = std::move(t);
    return *this;
  }
  ClassBuilder& box(double w, double h) {
    def.look.width = w;
    def.look.height = h;
    return *this;
  }
  ClassBuilder& binds(std::string b) {
    def.binds = std::move(b);
    return *this;
  }
  ClassBuilder& playing() {
    def.playing = true;
    return *this;
  }
  ClassBuilder& child(std::string name, std::string cls, int from, int to, double x = 0,
                      double y = 0) {
    content::ChildPlacement p;
    p.name = std::move(name);
    p.className = std::move(cls);
    p.fromState = from;
    p.toState = to;
    p.x = x;
    p.y = y;
    def.children.push_back(std::move(p));
    return *this;
  }
  // Valid only after child() has been called, and only until the next call to it, which may move
  // the entries.
  content::ChildPlacement& lastChild() { return def.children.back(); }
};

inline std::shared_ptr<ModuleContent> moduleOf(std::string name,
                                               std::vector<ClassBuilder> classes) {
  auto m = std::make_shared<ModuleContent>();
  m->content.module = std::move(name);
  for (auto& c : classes) m->content.classes.push_back(c.def);
  return m;
}

struct PlayerFixture {
  Player player{800, 480};
  std::vector<std::string> log;
  std::vector<std::string> warnings;

  PlayerFixture() {
    // The callback captures this fixture, as do the scripts from logs(), so it must stay at one
    // address while in use.
    player.context().warn = [this](const std::string& w) { warnings.push_back(w); };
  }
  void load(std::vector<ClassBuilder> classes) {
    auto s = player.mainDomain()->addModule(moduleOf("test", std::move(classes)));
    // Throws instead of asserting, so that it also works from the constructors of derived
    // fixtures, where fatal assertions cannot be used.
    if (!s) throw std::runtime_error(s.error());
  }
  ClipPtr make(std::string_view cls) {
    auto r = player.mainDomain()->create(cls);
    if (!r) throw std::runtime_error(r.error());
    return *r;
  }
  ClipPtr onStage(std::string_view cls, std::string name = "") {
    auto c = make(cls);
    if (!name.empty()) c->setName(std::move(name));
    player.stage().root()->addChild(c);
    return c;
  }
  void frames(int n) {
    // The next frame time is asked for again on each pass, so n frames are stepped one by one.
    for (int i = 0; i < n; ++i) player.advanceTo(player.nextFrameAt());
  }
  Script logs(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  std::string joined() const {
    std::string out;
    for (auto& l : log) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

}  // namespace qm::testing
