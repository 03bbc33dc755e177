#pragma once
// Episode 3 on its real pack, loaded into a child domain the way the flow loads it and handed
// over, then played as a person plays it: taps on what shows, items dragged from the strip, time
// passing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "episodes/ep3/rgamecontainer3.h"
#include "tests/shell/episode_handover.h"
#include "tests/shell/pause_fake_episode.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

using Fields = std::vector<std::pair<const char*, int>>;

struct Ep3Play {
  ShellFixture f;
  std::shared_ptr<ClassDomain> domain;
  ClipPtr root;
  std::shared_ptr<ep3::Rgamecontainer3> gc;

  void load() {
    startToMenus(f);
    loadPackagedEpisode(f, "QL_3", domain, root);
    ASSERT_TRUE(root);
    gc = std::dynamic_pointer_cast<ep3::Rgamecontainer3>(root->child("gamecontainer"));
    ASSERT_TRUE(gc);
  }
  // A new game: it opens on the call.
  void fresh() {
    load();
    handOverEpisode(f, *gc, 3);
  }
  // A saved game resuming at `label` with these fields, the strip holding `strip` in slot order.
  void resumeIn(const std::string& label, const Fields& kv, std::vector<int> strip = {}) {
    load();
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value(label));
    rec->set("zoom3", Value(9));
    rec->set("panel1", Value(1));
    rec->set("task1", Value(1));
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    auto arr = makeArray();
    for (int item : strip) arr->push_back(Value(item));
    rec->set("invFrameHint", Value(arr));
    f.shell().Game[3] = rec;
    handOverEpisode(f, *gc, 3);
  }
  // Room 1 after the call and the first story text; room 2 with task 1 acknowledged.
  void room1(const Fields& kv = {}, std::vector<int> strip = {}) { resumeIn("main1", kv, strip); }
  void room2(Fields kv = {}, std::vector<int> strip = {}) {
    Fields base = {{"puzzle7", 3}, {"puzzle8", 2}, {"puzzle8a", 1}, {"tasvar1", 2}};
    base.insert(base.end(), kv.begin(), kv.end());
    resumeIn("main2", base, strip);
  }

  ClipPtr scene() const { return gc->gameMc(); }
  ClipPtr find(std::string_view path) const { return scene()->find(path); }
  ClipPtr panell() const { return find("panell"); }
  ClipPtr sc(int k) const {
    const std::string n = std::to_string(k);
    return find("panell.n" + n + ".mc" + n + ".mc" + n + "a");
  }
  ClipPtr view() const { return find("panell.mc"); }
  std::string label(std::string_view path) const {
    ClipPtr c = find(path);
    return c ? c->currentLabel() : std::string("<missing>");
  }
  Stage& stage() { return f.host->player().stage(); }
  void press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    tap(f, c);
  }
  void press(std::string_view path) {
    ClipPtr c = find(path);
    ASSERT_TRUE(c) << path;
    tap(f, c);
  }
  void open(int k) { press("mov" + std::to_string(k)); }
  void close() { press("panell.but"); }
  int slotOf(int item) const {
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
      if (gc->placed(k) && gc->slot(k)->state() == item) return k;
    return 0;
  }
  // Presses the slot holding `item` (an openable item opens its view).
  void pressItem(int item) {
    const int k = slotOf(item);
    ASSERT_NE(k, 0) << "item " << item << " is not in the strip";
    const Point at = gc->slot(k)->stageBounds().centre();
    stage().pointerDown(at);
    f.wait(50);
    stage().pointerUp(at);
  }
  // Drags the strip's slot that holds `item` onto `target` and lets go there.
  void drop(int item, const ClipPtr& target) {
    ASSERT_TRUE(target);
    const int k = slotOf(item);
    ASSERT_NE(k, 0) << "item " << item << " is not in the strip";
    const Point from = gc->slot(k)->stageBounds().centre(), to = target->stageBounds().centre();
    stage().pointerDown(from);
    f.wait(50);
    stage().pointerMove(to);
    f.wait(50);
    stage().pointerUp(to);
  }
  void take(const ClipPtr& object) {
    press(object);
    f.wait(1600);
  }
  bool waitFor(const std::function<bool()>& done, int limitMs) {
    for (int t = 0; t < limitMs && !done(); t += 50) f.wait(50);
    return done();
  }
  std::vector<int> strip() const { return gc->stripItems(); }
  std::string countOn(int item) const {
    const int k = slotOf(item);
    ClipPtr t = k ? gc->slot(k)->child("txt") : nullptr;
    return t ? t->text() : std::string("<none>");
  }
  bool countShown(int item) const {
    const int k = slotOf(item);
    ClipPtr t = k ? gc->slot(k)->child("txt") : nullptr;
    return t && t->visible();
  }
  int num(const char* k) const { return gc->num(k); }
  int message() const {
    ClipPtr m = find("Mtxt");
    return m && m->visible() ? m->state() : 0;
  }
  bool shown(std::string_view path) const {
    ClipPtr c = find(path);
    return c && c->visibleOnStage();
  }
};

}  // namespace qm::testing
