#pragma once
// Episode 1's pack resumed in its room and played through the pointer, as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/display/stage.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {

struct PlayPack : LoadedPack {
  ClipPtr scene, panell;

  // In the room after the opening dialogue and its story text, with these progress values and
  // items in the strip; the tutorial is over, or (`guided`) in its guided part.
  void open(const std::vector<std::pair<const char*, int>>& kv, const std::vector<int>& items = {},
            bool guided = false) {
    load();
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    rec->set("panel1", Value(1));
    rec->set("task1", Value(1));
    rec->set("toturial1", Value(true));
    rec->set("toturial2", Value(!guided));
    rec->set("toturial4", Value(!guided));
    rec->set("FinalTutclose", Value(!guided));
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    f.shell().Game[1] = rec;
    handOver();
    scene = gc->gameMc();
    ASSERT_EQ(gc->sceneLabel(), "main1");
    panell = scene->child("panell");
    ASSERT_TRUE(panell);
    for (int item : items) gc->visibletrue(item);
  }
  Stage& stage() { return f.host->player().stage(); }
  ClipPtr at(std::string_view path) const { return scene->find(path); }
  static Point centre(const Clip& c) { return c.stageBounds().centre(); }

  void press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    const Point p = centre(*c);
    stage().pointerDown(p);
    stage().pointerUp(p);
  }
  void press(std::string_view path) { press(at(path)); }
  // Presses `from` and carries it through `via` in frame-sized steps, releasing at the last point.
  void drag(const ClipPtr& from, const std::vector<Point>& via) {
    ASSERT_TRUE(from);
    Point a = centre(*from);
    stage().pointerDown(a);
    for (Point b : via) {
      for (int i = 1; i <= 8; ++i) {
        f.wait(42);
        const double t = i / 8.0;
        stage().pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
      a = b;
    }
    f.wait(42);
    stage().pointerUp(a);
  }
  // The strip slot showing `item`, or null.
  ClipPtr slotOf(int item) const {
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
      if (gc->placed(k) && gc->slot(k)->state() == item) return gc->slot(k);
    return nullptr;
  }
  std::vector<int> strip() const { return gc->stripItems(); }
  // Presses an item of the strip: inspectable items open their inspection.
  void inspect(int item) {
    ClipPtr s = slotOf(item);
    ASSERT_TRUE(s) << item;
    press(s);
  }
  int message() const {
    ClipPtr m = scene->child("Mtxt");
    return m && m->visible() ? m->state() : 0;
  }
};

}  // namespace qm::testing
