#pragma once
// Episode 2's pack loaded the way the flow loads it, handed over with a record, and played
// through the pointer as a finger would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "episodes/ep2/rgamecontainer2.h"
#include "runtime/display/stage.h"
#include "runtime/render/renderer.h"
#include "tests/shell/episode_handover.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

struct Ep2Play {
  using Fields = std::vector<std::pair<const char*, int>>;
  ShellFixture f;
  std::shared_ptr<ClassDomain> domain;
  ClipPtr root, scene;
  std::shared_ptr<ep2::Rgamecontainer2> gc;

  void load() {
    startToMenus(f);
    loadPackagedEpisode(f, "QL_2", domain, root);
    ASSERT_TRUE(root);
    gc = std::dynamic_pointer_cast<ep2::Rgamecontainer2>(root->find("gamecontainer"));
    ASSERT_TRUE(gc);
    // No interstitial is due: the shell hands each task board back at once.
    f.shell().numLastAdsSeenTime = 1;
    f.shell().numInterstitialAdsInterval = std::numeric_limits<int32_t>::max();
  }
  // Hands over a saved record in `label` with these progress values (none: a new game).
  void resumeIn(const std::string& label, const Fields& kv, const std::vector<int>& items = {}) {
    load();
    auto rec = makeRecord();
    if (!label.empty()) {
      rec->set("saved", Value("saved"));
      rec->set("labelname", Value(label));
    }
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    if (!items.empty()) {
      auto list = makeArray();
      for (int i : items) list->push_back(Value(i));
      rec->set("invFrameHint", Value(list));
    }
    f.shell().Game[2] = rec;
    handOverEpisode(f, *gc, 2);
    scene = gc->gameMc();
  }
  // In a room after the intro and its story pages, with these values and items.
  void inRoom(const std::string& room, Fields kv, const std::vector<int>& items = {}) {
    kv.insert(kv.begin(), {{"puzzle20", 1}, {"panel1", 1}, {"task1", 1}, {"panel4", 1}});
    resumeIn(room, kv, items);
    ASSERT_EQ(gc->sceneLabel(), room);
  }

  Stage& stage() { return f.host->player().stage(); }
  ClipPtr at(std::string_view path) const { return scene->find(path); }
  ClipPtr closeUp(int k) const {
    const std::string n = std::to_string(k);
    return at("panell.n" + n + ".mc" + n + ".mc" + n + "a");
  }
  static Point centre(const Clip& c) { return c.stageBounds().centre(); }
  void press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    const Point p = centre(*c);
    stage().pointerDown(p);
    stage().pointerUp(p);
  }
  void press(std::string_view path) { press(at(path)); }
  void open(int k) {
    press("mov" + std::to_string(k));
    ASSERT_EQ(at("panell")->state(), k);
  }
  // Presses `from` and carries it to `to` in frame-sized steps, releasing there.
  void drag(const ClipPtr& from, const ClipPtr& to) {
    ASSERT_TRUE(from);
    ASSERT_TRUE(to);
    Point a = centre(*from), b = centre(*to);
    stage().pointerDown(a);
    for (int i = 1; i <= 8; ++i) {
      f.wait(42);
      const double t = i / 8.0;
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
  int num(const char* k) const { return gc->num(k); }
  void screenshot(const std::string& name) {
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
      (void)saveScreenshot(f.host->player().stage(), std::string(dir) + "/" + name,
                           f.host->settings().str("font.path"));
  }
};

}  // namespace qm::testing
