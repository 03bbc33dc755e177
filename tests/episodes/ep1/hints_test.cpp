// Episode 1's hint rules: by place and progress, the first step still to do.
#include <gtest/gtest.h>

#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"

namespace qm::testing {
namespace {

using Engine = engine::RoomEngine;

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
  return "?";
}

// The action the table picks at `place`, or "-" when no rule holds.
std::string pick(const Engine& e, const std::string& place) {
  for (const auto& r : ep1::Rgamecontainer1::HintCountFun1())
    if (r.where == place && (!r.unmet || r.unmet(e))) return describe(r.act);
  return "-";
}

struct Ep1Run : EngineRun<ep1::Rgamecontainer1> {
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
    ClipPtr at = gc->gameMc()->child("panell");
    for (const char* n : {"n3", "mc3", "mc3a"}) {
      ClipPtr c = Clip::make(ctx);
      c->setName(n);
      at->addChild(c);
      at = c;
    }
    for (int w = 1; w <= 4; ++w) {
      ClipPtr c = Clip::make(ctx, 9);
      c->setName("n" + std::to_string(w));
      at->addChild(c);
    }
    ClipPtr slot = Clip::make(ctx, 35);
    slot->setName("i1");
    slot->gotoAndStop(35);
    gc->gameMc()->find("mcContent.mcContainer")->addChild(slot);
  }
  void set(std::initializer_list<std::pair<const char*, int>> fields) {
    for (auto [k, v] : fields) gc->setNum(k, v);
  }
  void wheels(std::array<int, 4> v) {
    for (int w = 0; w < 4; ++w)
      gc->gameMc()->find("panell.n3.mc3.mc3a.n" + std::to_string(w + 1))->gotoAndStop(v[w]);
  }
};

TEST(Ep1Hints, TheRoomWalksTheCommonBlockThenTheCloseUps) {
  Ep1Run run;
  run.start();
  auto& e = *run.gc;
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
  run.set({{"puzzle3", 2}});
  EXPECT_EQ(pick(e, "a3"), "picture 2 key 801");
  run.wheels({3, 6, 9, 5});
  EXPECT_EQ(pick(e, "a3"), "hand 99");
  // Guided, a lock still shut: nothing (the clue overlays speak instead).
  e.setFlag("toturial1", true);
  run.wheels({1, 1, 1, 1});
  EXPECT_EQ(pick(e, "a3"), "none");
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
  slot->gotoAndStop(35);
  run.set({{"puzzle1", 1}, {"ipuzzle1", 2}, {"puzzle2", 1}});
  EXPECT_EQ(pick(e, "iner3"), "item 2");
  run.set({{"ipuzzle2b", 1}});
  EXPECT_EQ(pick(e, "iner3"), "picture 3 key 803");
  run.set({{"ipuzzle3", 2}});
  EXPECT_EQ(pick(e, "iner3"), "glow 3");
  e.setFlag("toturial1", true);
  EXPECT_EQ(pick(e, "iner3"), "hand 100");
  EXPECT_EQ(pick(e, "a5"), "leave");
  e.setFlag("toturial2", true);  // the guided mode is over
  run.set({{"puzzle3", 4}, {"puzzle4a", 1}, {"ipuzzle2a", 1}});
  EXPECT_EQ(pick(e, "a5"), "drag 7 path 11");
  EXPECT_EQ(pick(e, "a4"), "drag 6 path 10");
  EXPECT_EQ(pick(e, "a1"), "leave");
  EXPECT_EQ(pick(e, "a9"), "-");
}

}  // namespace
}  // namespace qm::testing
