#pragma once
// Episode 1's room on its real pack, played as a person plays it: taps on what the room and the
// close-ups show, items dragged from the strip, time passing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {

using Fields = std::vector<std::pair<const char*, int>>;

struct RoomPlay : LoadedPack {
  // The room after the dialogue and the tutorial, with these fields besides.
  void start(Fields extra = {}, std::vector<int> strip = {}) {
    load();
    Fields kv = {{"puzzle12", 9}, {"panel1", 1}, {"task1", 1}};
    kv.insert(kv.end(), extra.begin(), extra.end());
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    for (const char* b : {"toturial1", "toturial2", "toturial3", "FinalTutclose"})
      rec->set(b, Value(true));
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    f.shell().Game[1] = rec;
    handOver();
    for (int item : strip) gc->visibletrue(item);
  }
  // The room entered again with these fields changed, as a resumed record would build it.
  void reenter(const Fields& kv) {
    for (const auto& [k, v] : kv) gc->setNum(k, v);
    gc->gotoScene("main3");
    gc->gotoScene("main1");
  }
  ClipPtr scene() const { return gc->gameMc(); }
  ClipPtr find(std::string_view path) const { return scene()->find(path); }
  ClipPtr panell() const { return find("panell"); }
  // The state clip of close-up k.
  ClipPtr sc(int k) const {
    const std::string n = std::to_string(k);
    return find("panell.n" + n + ".mc" + n + ".mc" + n + "a");
  }
  Stage& stage() { return f.host->player().stage(); }
  void press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    tap(f, c);
  }
  void press(std::string_view path) { press(find(path)); }
  void open(int k) { press("mov" + std::to_string(k)); }
  void close() { press("panell.but"); }
  // Drags the strip's slot that holds `item` onto `target` and lets go there.
  void drop(int item, const ClipPtr& target) {
    ASSERT_TRUE(target);
    int k = 1;
    while (k <= engine::RoomEngine::kSlots && !(gc->placed(k) && gc->slot(k)->state() == item)) ++k;
    ASSERT_LE(k, engine::RoomEngine::kSlots) << "item " << item << " is not in the strip";
    const Point from = gc->slot(k)->stageBounds().centre(), to = target->stageBounds().centre();
    stage().pointerDown(from);
    f.wait(50);
    stage().pointerMove(to);
    f.wait(50);
    stage().pointerUp(to);
  }
  // Advances the game until `done` holds, at most `limitMs`.
  bool waitFor(const std::function<bool()>& done, int limitMs) {
    for (int t = 0; t < limitMs && !done(); t += 50) f.wait(50);
    return done();
  }
  std::vector<int> strip() const { return gc->stripItems(); }
  int num(const char* k) const { return gc->num(k); }
  // The message shown, 0 when none.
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
