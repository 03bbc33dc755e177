// Episode 1's tutorial: where the interface build leaves it, the guided strip's skip and its
// answers, and the lock clue that stays after its picture is closed.
#include <gtest/gtest.h>

#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"

namespace qm::testing {
namespace {

struct TutorialRun : EngineRun<ep1::Rgamecontainer1> {
  ClipPtr tut, panell;
  static ClipPtr add(const ClipPtr& parent, const std::string& name, ClipPtr c) {
    if (ClipPtr old = parent->child(name)) old->removeFromParent();
    c->setName(name);
    parent->addChild(c);
    return c;
  }
  void start(std::initializer_list<std::pair<const char*, Value>> fields) {
    build();
    ClipPtr scene = gc->gameMc();
    DisplayContext* ctx = scene->context();
    tut = add(scene, "tutorial", Clip::make(ctx, 8));
    double x = 0;
    for (const char* n : {"btnclose", "skip", "yesbtn", "nobtn", "txt"}) {
      add(tut, n, Clip::make(ctx, 3, {}, 60, 30))->setPosition(x, 200);
      x += 80;
    }
    panell = add(scene, "panell", Clip::make(ctx, 4, {"", "a1", "a2", "a3"}));
    panell->setVisible(false);
    ClipPtr n3 = add(panell, "n3", Clip::make(ctx));
    for (const char* s : {"slide1", "slide2"}) add(n3, s, Clip::make(ctx))->setVisible(false);
    add(scene, "mcHintContainer", Clip::make(ctx, 4));
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    rec->set("task1", Value(1));
    for (const auto& [k, v] : fields) rec->set(k, v);
    shell().Game[1] = rec;
    handOver();
  }
};

TEST(Ep1Tutorial, TheBuildLeavesTheTutorialWhereTheRecordSays) {
  struct Case {
    bool panel1, t1, t2;
    bool shown;
    int page;
    bool hintNext;
  };
  const std::vector<Case> cases = {
      {false, false, false, false, 1, false},  // the story text first
      {true, false, false, true, 2, false},    // the pages start
      {true, true, false, true, 7, true},      // resumed in guided mode
      {true, true, true, false, 7, true},      // over
  };
  for (const auto& c : cases) {
    TutorialRun run;
    run.start({{"panel1", Value(c.panel1 ? 1 : 0)},
               {"toturial1", Value(c.t1)},
               {"toturial2", Value(c.t2)}});
    EXPECT_EQ(run.tut->visible(), c.shown) << c.panel1 << c.t1 << c.t2;
    if (c.shown) EXPECT_EQ(run.tut->state(), c.page) << c.panel1 << c.t1 << c.t2;
    EXPECT_EQ(run.gc->hintnewvar, c.hintNext) << c.panel1 << c.t1 << c.t2;
  }
}

TEST(Ep1Tutorial, TheSkipAsksAndYesEndsBeginnerHelpWhileNoGoesBack) {
  TutorialRun run;
  run.start({{"panel1", Value(1)}, {"toturial1", Value(true)}});
  auto& e = *run.gc;
  ASSERT_EQ(run.tut->state(), 7);
  tap(run.f, run.tut->child("skip"));
  EXPECT_EQ(run.tut->state(), 8);
  EXPECT_FALSE(e.hintnewvar);
  tap(run.f, run.tut->child("nobtn"));
  EXPECT_EQ(run.tut->state(), 7);
  EXPECT_TRUE(e.hintnewvar);
  EXPECT_FALSE(e.toturial4);
  tap(run.f, run.tut->child("skip"));
  tap(run.f, run.tut->child("yesbtn"));
  EXPECT_FALSE(run.tut->visible());
  EXPECT_TRUE(e.toturial4);
  EXPECT_TRUE(e.flag("toturial2"));
  EXPECT_TRUE(e.sharedobj.data->get("toturial4").toBool());
  EXPECT_TRUE(e.closecheck);
}

TEST(Ep1Tutorial, AClosedLockCluePictureLeavesItsOverlayOnceAndOnlyInCloseUpThree) {
  TutorialRun run;
  run.start({{"panel1", Value(1)}, {"toturial1", Value(true)}, {"toturial2", Value(true)}});
  auto& e = *run.gc;
  ClipPtr pic = e.gameMc()->child("mcHintContainer");
  ClipPtr slide1 = run.panell->find("n3.slide1");
  // Elsewhere: no overlay.
  pic->setVisible(true);
  pic->gotoAndStop(1);
  e.hideHint();
  EXPECT_FALSE(slide1->visible());
  run.panell->gotoAndStop(std::string_view("a3"));
  run.panell->setVisible(true);
  pic->setVisible(true);
  pic->gotoAndStop(1);
  e.hideHint();
  EXPECT_TRUE(slide1->visible());
  EXPECT_EQ(e.num("slide1"), 1);
  EXPECT_EQ(e.sharedobj.data->get("slide1").toInt(), 1);
  slide1->setVisible(false);
  pic->setVisible(true);
  pic->gotoAndStop(1);
  e.hideHint();
  EXPECT_FALSE(slide1->visible());  // seen once: nothing new
  pic->setVisible(true);
  pic->gotoAndStop(2);
  e.hideHint();
  EXPECT_TRUE(run.panell->find("n3.slide2")->visible());
}

}  // namespace
}  // namespace qm::testing
