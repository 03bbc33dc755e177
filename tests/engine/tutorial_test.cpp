// The guided tutorial's hooks: paging, the guided step of the clock and the final panel.
#include <gtest/gtest.h>

#include "tests/engine/help_fixture.h"
#include "tests/engine/play_fixture.h"

namespace qm::testing {
namespace {

TEST(Tutorial, PagingPlaysTheArrowPerPageAndTheLastPageStartsGuidedMode) {
  HelpRun run;
  auto rec = makeRecord();
  rec->set("saved", Value("saved"));
  rec->set("labelname", Value("main1"));
  run.start(rec);  // task1 0: the task is not introduced yet
  auto& e = run.e();
  ClipPtr tut = run.at("tutorial");
  tut->setVisible(true);
  tut->gotoAndStop(2);
  run.f.sound().clear();
  std::vector<int> arrows;
  for (int i = 0; i < 5; ++i) {
    e.tutolistener();
    arrows.push_back(run.plays("arrowsnd"));
  }
  EXPECT_EQ(arrows, (std::vector<int>{1, 2, 3, 4, 4}));  // none on arriving at page 7
  EXPECT_EQ(tut->state(), 7);
  EXPECT_TRUE(e.flag("toturial1"));
  EXPECT_TRUE(e.sharedobj.data->get("toturial1").toBool());
  EXPECT_EQ(e.skipBinds, 1);
  // The task introduction starts once; the hints wait for its end.
  EXPECT_FALSE(e.guidedHintAllowed());
  EXPECT_EQ(run.plays("bar"), 1);
  run.f.wait(5000);
  EXPECT_TRUE(run.at("BGHintpath_mc")->visible() == false);
  run.f.wait(1000);  // the introduction has ended: task1 1, the next tick shows a hint
  EXPECT_EQ(e.num("task1"), 1);
  run.f.wait(1000);
  EXPECT_TRUE(run.at("BGHintpath_mc")->visible());
}

TEST(Tutorial, TheGuidedHintComesAtMostOncePerTickAndOnlyInGuidedModeInTheRoom) {
  struct Case {
    bool t1, t2;
    const char* scene;
    int glows;  // "Mglowsnd1" over three ticks with a step done before each
  };
  const std::vector<Case> cases = {{true, false, "main1", 3},
                                   {false, false, "main1", 0},
                                   {true, true, "main1", 0},
                                   {true, false, "main2", 0}};
  for (const auto& c : cases) {
    HelpRun run;
    run.start();
    auto& e = run.e();
    e.setFlag("toturial1", c.t1);
    e.setFlag("toturial2", c.t2);
    e.gameMc()->gotoAndStop(std::string_view(c.scene));
    run.f.sound().clear();
    for (int tick = 0; tick < 3; ++tick) {
      e.allowGuidedHint();  // the player's next step
      run.f.wait(1000);
    }
    EXPECT_EQ(run.plays("Mglowsnd1"), c.glows) << c.scene << c.t1 << c.t2;
    EXPECT_TRUE(run.economy->calls.empty());
  }
}

TEST(Tutorial, WithoutANewStepTheGuidedModeWaits) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.setFlag("toturial1", true);
  e.allowGuidedHint();
  run.f.sound().clear();
  run.f.wait(3000);
  EXPECT_EQ(run.plays("Mglowsnd1"), 1);  // one hint, then the wait for the player
  // Inside a close-up the hand shows and closing is held until the leave glow.
  ClipPtr panell = run.at("panell");
  HelpRun::add(panell, "but", 1, 700, 0, 50, 40);
  panell->gotoAndStop(std::string_view("a1"));
  panell->setVisible(true);
  e.paneltweenend();  // armed: its close button is bound, the next tick may show a hint
  run.f.wait(1000);
  EXPECT_TRUE(run.at("FreeZoomHintpath_mc")->visible());
  EXPECT_FALSE(e.closeAllowed());
  tap(run.f, panell->child("but"));
  EXPECT_TRUE(panell->visible());
  e.itemTaken = 1;
  e.allowGuidedHint();
  run.f.wait(1000);
  EXPECT_TRUE(run.at("DownHintpath_mc")->visible());
  EXPECT_TRUE(e.closeAllowed());
  tap(run.f, panell->child("but"));
  EXPECT_FALSE(panell->visible());
}

TEST(Tutorial, TheScrollArrowsAskTheHintRulesOnlyInGuidedModeInTheRoom) {
  struct Case {
    bool t1, t2;
    const char* scene;
    bool hint;
  };
  const std::vector<Case> cases = {{true, false, "main1", true},
                                   {false, false, "main1", false},
                                   {true, true, "main1", false},
                                   {true, false, "main2", false}};
  for (const auto& c : cases) {
    HelpRun run;
    run.start();
    auto& e = run.e();
    e.setFlag("toturial1", c.t1);
    e.setFlag("toturial2", c.t2);
    e.gameMc()->gotoAndStop(std::string_view(c.scene));
    e.allowGuidedHint(false);
    run.f.sound().clear();
    e.zoomFunDispatch("mcDownRight");
    EXPECT_EQ(run.plays("Mglowsnd1"), c.hint ? 1 : 0) << c.scene << c.t1 << c.t2;
    EXPECT_EQ(run.at("BGHintpath_mc")->visible(), c.hint) << c.scene << c.t1 << c.t2;
    EXPECT_TRUE(run.economy->calls.empty());  // free, like every guided hint
  }
}

TEST(Tutorial, TheGuidedStepRefreshesTheRoomThroughTheEpisodesTable) {
  PlayRun run;
  run.start();
  auto& e = run.e();
  e.setNum("task1", 1);
  e.setFlag("toturial1", true);
  e.log.clear();
  e.allowGuidedHint();
  run.f.wait(1000);
  EXPECT_NE(std::find(e.log.begin(), e.log.end(), "room refresh"), e.log.end());
  EXPECT_FALSE(e.closeAllowed());  // no leave glow: the open view is held
  e.setFlag("toturial2", true);
  e.log.clear();
  e.allowGuidedHint();
  run.f.wait(1000);
  EXPECT_TRUE(e.log.empty());  // the guided mode is over: the tick only counts
}

TEST(Tutorial, TheFinalPanelsButtonsKeepHelpFreeOrEndIt) {
  for (bool end : {false, true}) {
    HelpRun run;
    run.start();
    auto& e = run.e();
    ClipPtr fin = run.at("FinalTut");
    fin->setVisible(true);
    if (end)
      e.Tutclosefun();
    else
      e.tutolisteneryes11();
    EXPECT_FALSE(fin->visible());
    EXPECT_TRUE(e.flag("FinalTutclose"));
    EXPECT_EQ(e.toturial4, end);
    EXPECT_EQ(e.sharedobj.data->get("toturial4").toBool(), end);
    e.requestHint();
    EXPECT_EQ(run.economy->calls.size(), end ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qm::testing
