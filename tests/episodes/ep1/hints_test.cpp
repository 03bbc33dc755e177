// Episode 1's hint rules: by place and progress, the first step still to do.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

using Engine = engine::RoomEngine;

// Turns an action into a short text, so that the tables below can state what they expect as plain
// strings and a failure prints both sides readably. An action that carries a path reads
// differently from one that doesn't: n = 3 with m = 13 gives "drag 3 path 13", while n = 2 with m
// = 0 gives "item 2".
std::string describe(const Engine::HintAction& a) {
  using K = Engine::HintAction::Kind;
  switch (a.kind) {
    case K::SceneGlow:
      return "glow " + std::to_string(a.n);
    case K::Inventory:
      return a.m ? "drag " + std::to_string(a.n) + " path " + std::to_string(a.m)
                 : "item " + std::to_string(a.n);
    case K::Picture:
      return "picture " + std::to_string(a.n) + " key " + std::to_string(a.m);
    case K::Hand:
      return "hand " + std::to_string(a.n);
    case K::Leave:
      return "leave";
    case K::Nothing:
      return "none";
  }
  // Reached only if the kind holds a value outside the cases above; no expected string uses "?",
  // so such an action fails its check.
  return "?";
}

// The action the table picks at `place`, or "-" when no rule holds.
std::string pick(const Engine& e, const std::string& place) {
  // The first rule that holds wins, so the order of the rules is part of what these tests check. A
  // rule without an `unmet` condition holds whenever its place matches.
  for (const auto& r : ep1::Rgamecontainer1::HintCountFun1())
    if (r.where == place && (!r.unmet || r.unmet(e))) return describe(r.act);
  // Differs from "none": "-" means that no rule matched, "none" that a rule matched and asks for
  // no hint.
  return "-";
}

// A run on hand-made clips instead of the pack. Call start() first: set() and wheels() work on the
// container and clips it prepares.
struct Ep1Run : EngineRun<ep1::Rgamecontainer1> {
  // The record is filled and stored in slot 1 before handOver(), and the extra clips are added
  // only afterwards, through the container's own scene.
  void start() {
    build();
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    shell().Game[1] = rec;
    handOver();
    // Close-up 3's lock wheels and one strip slot, as the episode's art has them.
    DisplayContext* ctx = gc->gameMc()->context();
    // `at` moves down with each clip added, so the loop builds the nested chain panell.n3.mc3.mc3a
    // rather than three siblings. wheels() looks its clips up by that path.
    ClipPtr at = gc->gameMc()->child("panell");
    for (const char* n : {"n3", "mc3", "mc3a"}) {
      ClipPtr c = Clip::make(ctx);
      c->setName(n);
      at->addChild(c);
      at = c;
    }
    // Nine states, one for each digit. The wheel n3 made here sits under mc3a and is not the n3
    // directly under panell.
    for (int w = 1; w <= 4; ++w) {
      ClipPtr c = Clip::make(ctx, 9);
      c->setName("n" + std::to_string(w));
      at->addChild(c);
    }
    // A slot's state is the number of the item it shows; these tests use state 35 for a slot
    // without an item.
    for (const char* name : {"i1", "i2"}) {
      ClipPtr slot = Clip::make(ctx, 35);
      slot->setName(name);
      slot->gotoAndStop(35);
      gc->gameMc()->find("mcContent.mcContainer")->addChild(slot);
    }
  }
  // Adds to the progress already there; fields set by earlier calls keep their values.
  void set(std::initializer_list<std::pair<const char*, int>> fields) {
    for (auto [k, v] : fields) gc->setNum(k, v);
  }
  // Takes the digits from left to right: v[0] goes to n1 and v[3] to n4. States count from 1, so
  // the digits run from 1 to 9.
  void wheels(std::array<int, 4> v) {
    for (int w = 0; w < 4; ++w)
      gc->gameMc()->find("panell.n3.mc3.mc3a.n" + std::to_string(w + 1))->gotoAndStop(v[w]);
  }
};

using Fields = std::vector<std::pair<const char*, int>>;

// Progress at the end of each stage of play, in order.
const Fields kItemsTaken = {{"puzzle1", 1}, {"puzzle2", 1}};
const Fields kInspected = {{"puzzle1", 1},   {"puzzle2", 1},   {"ipuzzle1", 2}, {"ipuzzle2", 1},
                           {"ipuzzle2a", 1}, {"ipuzzle2b", 1}, {"ipuzzle3", 2}, {"puzzle3", 1}};
// Holds only what follows kInspected and belongs on the right of it: puzzle3 is 1 there and 4
// here, and the later value has to win.
const Fields kDone = {{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}, {"puzzle4b", 1},
                      {"puzzle5", 1}, {"puzzle6", 2}, {"puzzle7", 2}};
// Takes the left side by value, so the shared constants stay unchanged. Duplicates are kept:
// kInspected + {{"puzzle3", 4}} lists puzzle3 as 1 and then as 4, and setting them in order leaves
// 4.
Fields operator+(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows are filled by position. One may stop after `want` and take the defaults, but one that needs
// `strip` must also spell out `guided` and `wheels`.
struct PlaceCase {
  const char* what;
  const char* place;
  Fields fields;  // set in order over a fresh record, a later value winning
  const char* want;
  bool guided = false;
  std::array<int, 4> wheels{1, 1, 1, 1};
  std::vector<int> strip{};  // the items shown in the strip's first slots
};

// Every place of the episode at the stages of play, each case on a fresh record.
TEST(Ep1Hints, EveryPlaceAtEachStageAsATable) {
  const Fields inspected = kInspected, taken = kItemsTaken, done = kInspected + kDone;
  const std::vector<PlaceCase> cases = {
      {"another scene", "zoom1", {}, "-"},
      {"cu1 item", "a1", {}, "hand 1"},
      {"cu1 done", "a1", {{"puzzle1", 1}}, "leave"},
      {"cu2 item", "a2", {}, "hand 2"},
      {"cu2 done", "a2", {{"puzzle2", 1}}, "leave"},
      {"cu3 tap first", "a3", {}, "hand 3"},
      {"cu3 guided, dustbin not taken", "a3", {{"puzzle3", 1}}, "leave", true},
      {"cu3 unguided goes to the room block", "a3", {{"puzzle3", 1}}, "glow 1"},
      {"cu3 lock1 wheels right but puzzle unsolved",
       "a3",
       inspected + Fields{{"ipuzzle3", 1}},
       "item 4",
       false,
       {5, 2, 3, 4}},
      {"cu3 lock1 clue", "a3", inspected, "picture 1 key 801", false, {3, 5, 4, 2}},
      {"cu3 guided lock shows nothing", "a3", inspected, "none", true, {3, 5, 4, 2}},
      {"cu4 guided, locks open first", "a4", inspected, "leave", true},
      {"cu4 locks", "a4", inspected, "glow 3"},
      {"cu4 card", "a4", inspected + Fields{{"puzzle3", 4}}, "drag 6 path 10"},
      {"cu4 gun", "a4", inspected + Fields{{"puzzle3", 4}, {"puzzle4", 1}}, "hand 5"},
      {"cu4 battery", "a4", inspected + Fields{{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}},
       "hand 6"},
      {"cu4 done", "a4", done, "leave"},
      {"cu5 guided", "a5", {}, "leave", true},
      {"cu5 gun first", "a5", inspected + Fields{{"puzzle3", 4}}, "glow 4"},
      {"cu5 drag gun", "a5", inspected + Fields{{"puzzle3", 4}, {"puzzle4a", 1}}, "drag 7 path 11"},
      {"cu5 done", "a5", inspected + Fields{{"puzzle3", 4}, {"puzzle4a", 1}, {"puzzle5", 1}},
       "leave"},
      {"cu6 guided", "a6", {}, "leave", true},
      {"cu6 tap", "a6", {}, "hand 7"},
      {"cu6 battery first", "a6", inspected + Fields{{"puzzle3", 4}, {"puzzle6", 1}}, "glow 4"},
      {"cu6 drag battery", "a6",
       inspected + Fields{{"puzzle3", 4}, {"puzzle6", 1}, {"puzzle4b", 1}}, "drag 8 path 12"},
      {"cu6 done", "a6", done, "-"},
      {"cu7 guided", "a7", {}, "leave", true},
      {"cu7 power", "a7", done + Fields{{"puzzle6", 1}, {"puzzle7", 0}}, "glow 6"},
      {"cu7 first tap", "a7", done + Fields{{"puzzle7", 0}}, "hand 8"},
      {"cu7 second tap", "a7", done + Fields{{"puzzle7", 1}}, "hand 9"},
      {"cu7 done", "a7", done, "-"},
      {"iner1 tap", "iner1", taken, "hand 10"},
      {"iner1 piece", "iner1", taken + Fields{{"ipuzzle1", 1}}, "hand 14"},
      {"iner1 done", "iner1", taken + Fields{{"ipuzzle1", 2}}, "hand 100"},
      {"iner2 tap", "iner2", taken, "hand 15"},
      {"iner2 p5", "iner2", taken + Fields{{"ipuzzle2", 1}}, "hand 16"},
      {"iner2 p6", "iner2", taken + Fields{{"ipuzzle2", 1}, {"ipuzzle2a", 1}}, "hand 17"},
      {"iner2 done", "iner2", taken + Fields{{"ipuzzle2", 1}, {"ipuzzle2a", 1}, {"ipuzzle2b", 1}},
       "hand 100"},
      {"iner3 item 3 before item 5", "iner3", {}, "drag 3 path 13", false, {1, 1, 1, 1}, {5, 3}},
      {"iner3 item 5", "iner3", taken, "drag 5 path 14", false, {1, 1, 1, 1}, {5}},
      {"iner3 guided puzzle", "iner3", inspected + Fields{{"ipuzzle3", 1}}, "none", true},
      {"iner3 solved guided", "iner3", inspected, "hand 100", true},
  };
  // All cases share one run, so anything a case changes must be put back before the next one.
  Ep1Run run;
  run.start();
  auto& e = *run.gc;
  // Collects every field that any case names, with the value 0. Repeats do no harm. A field no
  // case names, such as puzzle12, keeps what start() gave it.
  Fields fresh;
  for (const auto& c : cases)
    for (const auto& [k, v] : c.fields) fresh.push_back({k, 0});
  for (const auto& c : cases) {
    // Without this reset, puzzle1 from "cu1 done" would still be set in the rows after it.
    for (auto [k, v] : fresh) e.setNum(k, v);
    for (auto [k, v] : c.fields) e.setNum(k, v);
    e.setFlag("toturial1", c.guided);
    e.setFlag("toturial2", false);
    run.wheels(c.wheels);
    // Slots beyond the end of the list are emptied: {5} puts i1 at 5 and i2 at 35, and an empty
    // list clears both.
    for (int k = 1; k <= 2; ++k)
      e.gameMc()
          ->find("mcContent.mcContainer.i" + std::to_string(k))
          ->gotoAndStop(k <= static_cast<int>(c.strip.size()) ? c.strip[k - 1] : 35);
    EXPECT_EQ(pick(e, c.place), c.want) << c.what;
  }
}

// Progress builds up here: each step sets only what changed since the one before.
TEST(Ep1Hints, TheRoomWalksTheCommonBlockThenTheCloseUps) {
  Ep1Run run;
  run.start();
  auto& e = *run.gc;
  // "item 2" is expected twice because ipuzzle2a alone doesn't finish that item; the hint moves on
  // once ipuzzle2b is set too.
  const std::vector<std::pair<std::vector<std::pair<const char*, int>>, const char*>> steps = {
      {{}, "glow 1"},
      {{{"puzzle1", 1}}, "glow 2"},
      {{{"puzzle2", 1}}, "item 1"},
      {{{"ipuzzle1", 2}}, "item 2"},
      {{{"ipuzzle2a", 1}}, "item 2"},
      {{{"ipuzzle2b", 1}}, "item 4"},
      {{{"ipuzzle3", 2}}, "glow 3"},
      {{{"puzzle3", 4}}, "glow 4"},
      {{{"puzzle4a", 1}, {"puzzle4b", 1}}, "glow 5"},
      {{{"puzzle5", 1}}, "glow 6"},
      {{{"puzzle6", 2}}, "glow 7"},
      {{{"puzzle7", 2}}, "-"},
  };
  for (const auto& [fields, want] : steps) {
    for (auto [k, v] : fields) e.setNum(k, v);
    // The first step has no fields, and calling back() on an empty vector is undefined, hence the
    // check.
    EXPECT_EQ(pick(e, "main1"), want) << (fields.empty() ? "" : fields.back().first);
  }
  EXPECT_EQ(pick(e, "main2"), "-");
}

TEST(Ep1Hints, CloseUpThreeWheelsRightGiveTheFreeHandElseTheClue) {
  Ep1Run run;
  run.start();
  auto& e = *run.gc;
  run.set({{"puzzle1", 1},
           {"puzzle2", 1},
           {"ipuzzle1", 2},
           {"ipuzzle2a", 1},
           {"ipuzzle2b", 1},
           {"ipuzzle3", 2},
           {"puzzle3", 1}});
  EXPECT_EQ(pick(e, "a3"), "picture 1 key 801");
  run.wheels({5, 2, 3, 4});
  EXPECT_EQ(pick(e, "a3"), "hand 99");
  // The wheels still stand at 5 2 3 4, which opened the first lock. Getting the clue here shows
  // that the second lock doesn't accept that code.
  run.set({{"puzzle3", 2}});
  EXPECT_EQ(pick(e, "a3"), "picture 2 key 801");
  run.wheels({3, 6, 9, 5});
  EXPECT_EQ(pick(e, "a3"), "hand 99");
  // Guided, a lock still shut: nothing (the clue overlays speak instead).
  e.setFlag("toturial1", true);
  // Turned away from the right code, because matching wheels would not test the shut lock.
  run.wheels({1, 1, 1, 1});
  EXPECT_EQ(pick(e, "a3"), "none");
  // From here on the wheels no longer matter: they still read 1 1 1 1, yet the hint moves to the
  // next tap.
  run.set({{"puzzle3", 3}});
  EXPECT_EQ(pick(e, "a3"), "hand 4");
  run.set({{"puzzle3", 4}});
  EXPECT_EQ(pick(e, "a3"), "leave");
}

TEST(Ep1Hints, InspectionThreeAndTheGuidedVariants) {
  Ep1Run run;
  run.start();
  auto& e = *run.gc;
  ClipPtr slot = e.gameMc()->find("mcContent.mcContainer.i1");
  slot->gotoAndStop(3);
  EXPECT_EQ(pick(e, "iner3"), "drag 3 path 13");  // before any rule about the Dustbin
  // Emptied again, since an item 3 in the strip would keep winning over the rules checked next.
  slot->gotoAndStop(35);
  run.set({{"puzzle1", 1}, {"ipuzzle1", 2}, {"puzzle2", 1}});
  EXPECT_EQ(pick(e, "iner3"), "item 2");
  // ipuzzle2a is still unset, so at this place ipuzzle2b alone is enough to move past "item 2".
  run.set({{"ipuzzle2b", 1}});
  EXPECT_EQ(pick(e, "iner3"), "picture 3 key 803");
  run.set({{"ipuzzle3", 2}});
  EXPECT_EQ(pick(e, "iner3"), "glow 3");
  e.setFlag("toturial1", true);
  EXPECT_EQ(pick(e, "iner3"), "hand 100");
  EXPECT_EQ(pick(e, "a5"), "leave");
  // toturial1 stays set; toturial2 overrides it, and the unguided rules apply again.
  e.setFlag("toturial2", true);  // the guided mode is over
  run.set({{"puzzle3", 4}, {"puzzle4a", 1}, {"ipuzzle2a", 1}});
  EXPECT_EQ(pick(e, "a5"), "drag 7 path 11");
  EXPECT_EQ(pick(e, "a4"), "drag 6 path 10");
  EXPECT_EQ(pick(e, "a1"), "leave");
  EXPECT_EQ(pick(e, "a9"), "-");
}

// The rules read close-up 3's wheels and the strip's slots where the episode's pack has them.
TEST(Ep1Hints, WheelsAndStripAreReadFromThePack) {
  LoadedPack p;
  p.load();
  p.resumeIn("main1", {{"puzzle12", 9}});
  auto& e = *p.gc;
  // Leaves puzzle3 at 1, so the first lock and its code 5 2 3 4 are the ones being checked.
  for (auto [k, v] : kInspected) e.setNum(k, v);
  ClipPtr panell = e.gameMc()->child("panell");
  panell->setVisible(true);
  // The panel's state, and then the lock's, are chosen before the wheels are looked up, so these
  // are the wheels of the first lock's view.
  panell->gotoAndStop(std::string_view("a3"));
  ClipPtr lock = panell->find("n3.mc3.mc3a");
  ASSERT_TRUE(lock);
  ASSERT_TRUE(lock->gotoAndStop(std::string_view("a2")));
  const std::array<int, 4> code{5, 2, 3, 4};
  for (int i = 0; i < 4; ++i) lock->child("n" + std::to_string(i + 1))->gotoAndStop(code[i]);
  EXPECT_EQ(pick(e, "a3"), "hand 99");
  // One wrong wheel is enough: 5 2 3 5 brings the clue back.
  lock->child("n4")->gotoAndStop(5);
  EXPECT_EQ(pick(e, "a3"), "picture 1 key 801");
  panell->gotoAndStop(std::string_view("iner3"));
  ClipPtr slot = e.gameMc()->find("mcContent.mcContainer.i2");
  ASSERT_TRUE(slot);
  // Uses the second slot, so the rule has to look beyond the first one.
  slot->gotoAndStop(3);
  slot->setVisible(false);  // a hidden slot holds nothing
  // With the slot passed over, the rules fall through to the locks, as puzzle3 is still below 4.
  EXPECT_EQ(pick(e, "iner3"), "glow 3");
  slot->setVisible(true);
  EXPECT_EQ(pick(e, "iner3"), "drag 3 path 13");
}

}  // namespace
}  // namespace qm::testing
