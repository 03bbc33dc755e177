// The task panel's slides, its hold and the shell's task step.
#include <gtest/gtest.h>

#include "runtime/display/stage.h"
#include "tests/engine/help_fixture.h"

namespace qm::testing {
namespace {

RecordRef freshTask() {
  auto r = makeRecord();
  r->set("saved", Value("saved"));
  r->set("labelname", Value("main1"));
  return r;  // task1 0: the introduction is due
}

TEST(TaskPanel, TheIntroductionRunsItsFiveMovesThenMarksTheTaskSeen) {
  HelpRun run;
  run.start(freshTask());
  auto& e = run.e();
  const auto places = engine::RoomEngine::TaskPlaces{};
  ClipPtr bar = e.mcGamePlayUI->child("bar");
  ClipPtr panel = run.at("taskcompl");
  run.f.sound().clear();
  e.taskappearfun();
  EXPECT_TRUE(panel->visible());
  EXPECT_FALSE(e.inputOn());
  EXPECT_EQ(run.plays("bar"), 1);
  // Each step: the time from the start, what holds then (-1: moving). Tweens end on frames, so
  // each time lies a little past the sum of the moves before it.
  struct Step {
    int atMs;
    double barX, panelY;
    bool input;
    int taskopen, bars;
  };
  const std::vector<Step> steps = {
      {870, places.barIn, -1, false, 1, 1},                  // bar in, the panel drops
      {1900, places.barIn, places.panelShown, false, 1, 1},  // down: held 2000 ms
      {3800, places.barIn, places.panelShown, false, 1, 1},  // still held
      {3950, places.barIn, -1, false, 2, 1},                 // rising
      {4980, -1, places.panelAway, false, 2, 2},             // up: the bar slides out
      {5850, places.barOut, places.panelAway, true, 2, 2},   // out
  };
  int now = 0;
  for (const auto& s : steps) {
    run.f.wait(s.atMs - now);
    now = s.atMs;
    if (s.barX != -1) {
      EXPECT_DOUBLE_EQ(bar->x(), s.barX) << s.atMs;
    }
    if (s.panelY != -1) {
      EXPECT_DOUBLE_EQ(panel->y(), s.panelY) << s.atMs;
    }
    EXPECT_EQ(e.inputOn(), s.input) << s.atMs;
    EXPECT_EQ(run.plays("taskopen"), s.taskopen) << s.atMs;
    EXPECT_EQ(run.plays("bar"), s.bars) << s.atMs;
  }
  EXPECT_EQ(e.num("task1"), 1);
  EXPECT_EQ(e.sharedobj.data->get("task1").toInt(), 1);
  EXPECT_FALSE(panel->visible());
  EXPECT_TRUE(e.guidedHintAllowed());
  EXPECT_EQ(run.plays("tasktick"), 0);
  EXPECT_EQ(run.online->taskCompleted, 0);
}

TEST(TaskPanel, ATapOnTheTaskButtonWhileThePanelMovesDoesNothing) {
  HelpRun run;
  run.start(freshTask());
  auto& e = run.e();
  run.f.sound().clear();
  e.taskappearfun();
  run.f.wait(400);
  tap(run.f, e.mcGamePlayUI->child("taskl"));
  run.f.wait(1500);
  tap(run.f, e.mcGamePlayUI->child("taskl"));
  EXPECT_EQ(run.plays("bar"), 1);
  run.f.wait(4000);
  EXPECT_EQ(e.num("task1"), 1);
  // At rest the button works: the same sequence with the task open, task1 stays 1.
  tap(run.f, e.mcGamePlayUI->child("taskl"));
  EXPECT_EQ(run.plays("bar"), 3);
  run.f.wait(6000);
  EXPECT_TRUE(e.inputOn());
  EXPECT_EQ(e.num("task1"), 1);
}

TEST(TaskPanel, ADoneTaskTicksCallsTheShellOnceAndItsAnswerLeadsOn) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  run.f.sound().clear();
  e.setNum("tasvar1", 1);
  e.taskappearfun();
  EXPECT_EQ(run.at("taskcompl.txt")->state(), 2);
  EXPECT_TRUE(e.taskpan->child("a1")->visible());
  run.f.wait(870);
  EXPECT_EQ(run.plays("tasktick"), 1);
  EXPECT_EQ(run.online->taskCompleted, 0);
  run.f.wait(1000);
  EXPECT_EQ(run.online->taskCompleted, 1);
  EXPECT_EQ(e.num("tasvar1"), 2);
  EXPECT_EQ(e.sharedobj.data->get("tasvar1").toInt(), 2);
  EXPECT_EQ(run.scene(), "zoom3");
  // The strip is put away with the panel at once, not slid out over the next scene.
  ClipPtr bar = e.mcGamePlayUI->child("bar");
  EXPECT_DOUBLE_EQ(bar->x(), engine::RoomEngine::TaskPlaces{}.barOut);
  run.f.wait(5000);
  EXPECT_EQ(run.online->taskCompleted, 1);
  EXPECT_EQ(run.plays("bar"), 1);
  EXPECT_DOUBLE_EQ(bar->x(), engine::RoomEngine::TaskPlaces{}.barOut);
}

TEST(TaskPanel, ASecondTaskOnlySlidesAwayAndAtCongNothingMoves) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.setNum("tasvar2", 1);
  run.f.sound().clear();
  e.taskappearfun();
  run.f.wait(1900);
  EXPECT_EQ(run.plays("tasktick"), 1);
  EXPECT_EQ(run.online->taskCompleted, 1);
  run.f.wait(4000);
  EXPECT_EQ(e.num("tasvar2"), 1);
  EXPECT_FALSE(run.at("taskcompl")->visible());
  EXPECT_EQ(run.scene(), "main1");
  // An unanswered task step leaves the panel down, input on.
  run.online->answer = false;
  e.taskappearfun();
  run.f.wait(6000);
  EXPECT_TRUE(run.at("taskcompl")->visible());
  EXPECT_TRUE(e.inputOn());
}

TEST(TaskPanel, APanelLeftShownAfterTheTaskLetsTheScenesTapsThroughItsShade) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.setNum("task1", 1);
  e.setNum("tasvar1", 2);  // acknowledged: the duel and the closing dialogue follow
  ClipPtr scene = e.gameMc();
  // A button of the scene under the whole-screen shade.
  ClipPtr button = HelpRun::add(scene, "duelbtn", 1, 300, 200, 100, 60);
  ClipPtr shade =
      HelpRun::replace(scene, "taskalpha", Clip::make(scene->context(), 1, {}, 800, 480));
  shade->setVisible(false);
  const Point at = button->stageBounds().centre();
  Stage& stage = run.f.host->player().stage();
  tap(run.f, e.mcGamePlayUI->child("taskl"));
  EXPECT_FALSE(shade->ignoresTaps());  // shown with the panel, it holds the scene
  run.f.wait(2400);
  ASSERT_TRUE(shade->visible());
  ASSERT_TRUE(run.at("taskcompl")->visible());  // left shown for the next scene
  EXPECT_TRUE(e.inputOn());
  EXPECT_TRUE(shade->ignoresTaps());
  EXPECT_EQ(stage.hitTarget(at), button.get());
  // Shown again, the shade holds the taps again.
  tap(run.f, e.mcGamePlayUI->child("taskl"));
  EXPECT_FALSE(shade->ignoresTaps());
}

}  // namespace
}  // namespace qm::testing
