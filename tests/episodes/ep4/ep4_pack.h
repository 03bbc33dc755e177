#pragma once
// Episode 4's pack loaded into a child domain the way the flow loads it, handed over with a
// prepared record, and played through the pointer as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "episodes/ep4/rgamecontainer4.h"
#include "runtime/display/stage.h"
#include "shell/app_shell.h"
#include "tests/shell/episode_handover.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

using Fields = std::vector<std::pair<const char*, int>>;

struct Ep4Pack {
  ShellFixture f;
  std::shared_ptr<ClassDomain> domain;
  ClipPtr root, scene;
  std::shared_ptr<ep4::Rgamecontainer4> gc;

  void load() {
    startToMenus(f);
    loadPackagedEpisode(f, "QL_4", domain, root);
    ASSERT_TRUE(root);
    gc = std::dynamic_pointer_cast<ep4::Rgamecontainer4>(root->child("gamecontainer"));
    ASSERT_TRUE(gc);
  }
  // Resumes in `label` with the introduction over and these progress values; `items` are put
  // into the strip (a stack's count from its own field).
  void open(const char* label, const Fields& kv, const std::vector<int>& items = {}) {
    load();
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value(label));
    rec->set("panel1", Value(1));
    rec->set("task1", Value(1));
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    f.shell().Game[4] = rec;
    handOverEpisode(f, *gc, 4);
    scene = gc->gameMc();
    for (int item : items) gc->visibletrue(item);
    gc->GroupObjFun();
    f.wait(100);
  }
  Stage& stage() { return f.host->player().stage(); }
  ClipPtr at(std::string_view path) const { return scene->find(path); }
  static Point centre(const Clip& c) {
    Rect b = c.stageBounds();
    return b.empty() ? c.localToStage({0, 0}) : Point{b.x + b.w / 2, b.y + b.h / 2};
  }
  void press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    const Point p = centre(*c);
    stage().pointerDown(p);
    stage().pointerUp(p);
  }
  void press(std::string_view path) {
    ClipPtr c = at(path);
    ASSERT_TRUE(c) << path;
    press(c);
  }
  // Opens close-up k by its hotspot.
  void openCloseUp(int k) {
    press("mov" + std::to_string(k));
    f.wait(50);
  }
  ClipPtr inner(int k) const {
    const std::string n = std::to_string(k);
    return at("panell.n" + n + ".mc" + n + ".mc" + n + "a");
  }
  // Drags the strip's slot holding `item` onto `target` and releases it there.
  void dragTo(int item, const ClipPtr& target) {
    ClipPtr s = slotOf(item);
    ASSERT_TRUE(s) << item;
    ASSERT_TRUE(target);
    Point a = centre(*s), b = centre(*target);
    stage().pointerDown(a);
    for (int i = 1; i <= 6; ++i) {
      f.wait(42);
      const double t = i / 6.0;
      stage().pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    f.wait(42);
    stage().pointerUp(b);
  }
  ClipPtr slotOf(int item) const {
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
      if (gc->placed(k) && gc->slot(k)->state() == item) return gc->slot(k);
    return nullptr;
  }
  std::vector<int> strip() const { return gc->stripItems(); }
  int message() const {
    ClipPtr m = scene->child("Mtxt");
    return m && m->visible() ? m->state() : 0;
  }
  int32_t num(const char* k) const { return gc->num(k); }
  // Steps the game 20 ms at a time until `done` holds, at most `ms`.
  template <typename F>
  bool waitUntil(F done, int ms) {
    for (int t = 0; t < ms; t += 20) {
      if (done()) return true;
      f.wait(20);
    }
    return done();
  }
};

}  // namespace qm::testing
