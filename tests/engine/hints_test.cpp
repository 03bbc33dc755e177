// Hint requests, charging and display on the help fixture's rule table.
#include <gtest/gtest.h>

#include "tests/engine/help_fixture.h"

namespace qm::testing {
namespace {

// The state of the hint layers after a request: which are shown, at which state.
std::string shown(HelpRun& run) {
  std::string out;
  for (const char* n : {"BGHintpath_mc", "InvenHintpath_mc", "FreeZoomHintpath_mc",
                        "DownHintpath_mc", "mcHintContainer"}) {
    ClipPtr c = run.at(n);
    if (c->visible())
      out += std::string(out.empty() ? "" : " ") + n + ":" + std::to_string(c->state());
  }
  return out;
}

void openCloseUp(HelpRun& run, const char* label) {
  ClipPtr p = run.at("panell");
  p->gotoAndStop(std::string_view(label));
  p->setVisible(true);
}

TEST(Hints, WhileHelpIsFreeEveryKindShowsWithNoShellCall) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  ASSERT_FALSE(e.toturial4);
  // Each request, after the step before it is done.
  const std::vector<std::pair<std::function<void()>, const char*>> cases = {
      {[&] { e.requestHint(); }, "BGHintpath_mc:1"},
      {[&] { e.itemTaken = 1, e.requestHint(); }, "BGHintpath_mc:3"},
      {[&] { e.lockOpen = 1, run.give(2, 6), e.requestHint(); }, "InvenHintpath_mc:8"},
      {[&] { openCloseUp(run, "a3"), e.requestHint(); }, "mcHintContainer:1"},
      {[&] { run.at("panell")->setVisible(false), e.newBghintFun(); }, "BGHintpath_mc:21"},
  };
  for (const auto& [request, layers] : cases) {
    request();
    EXPECT_EQ(shown(run), layers);
  }
  EXPECT_TRUE(run.economy->calls.empty());
  EXPECT_TRUE(run.shell().ZSarrShownHint->empty());
}

TEST(Hints, AfterFreeHelpAListedKeyShowsAtOnceElseTheEconomyIsAsked) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  auto& sh = run.shell();
  e.setFlag("toturial4", true);
  sh.ZSarrShownHint->push_back(Value("11"));  // the first glow was bought before
  e.requestHint();
  EXPECT_EQ(shown(run), "BGHintpath_mc:1");
  EXPECT_TRUE(run.economy->calls.empty());
  // Not bought: the request goes out with the episode, the hint number and the kind.
  e.itemTaken = 1;
  e.requestHint();
  EXPECT_EQ(run.economy->calls, std::vector<std::string>{"hint 1 3 2"});
  EXPECT_EQ(shown(run), "");
  // A refusal changes nothing.
  run.economy->answers.back()(false);
  EXPECT_EQ(shown(run), "");
  EXPECT_TRUE(e.arrShownHint->empty());
  EXPECT_DOUBLE_EQ(sh.TotalHintCount, 25);
  // A grant shows it, logs HID, saves the log and clamps the coins.
  e.requestHint();
  sh.TotalHintCount = -3;
  run.economy->answers.back()(true);
  run.economy->answers.back()(true);  // a second answer is ignored
  EXPECT_EQ(shown(run), "BGHintpath_mc:3");
  ASSERT_EQ(e.arrShownHint->size(), 1u);
  EXPECT_EQ(e.sharedobj.data->get("arrShownHint").array()->size(), 1u);
  EXPECT_DOUBLE_EQ(sh.TotalHintCount, 0);
  EXPECT_EQ(e.mcGamePlayUI->find("store.tCoin_txt")->text(), "0");
  // Inventory and picture hints carry their own numbers; the special hint its room.
  e.lockOpen = 1;
  run.give(2, 6);
  e.requestHint();
  openCloseUp(run, "a3");
  e.requestHint();
  run.at("panell")->setVisible(false);
  e.newBghintFun();
  EXPECT_EQ(run.economy->calls,
            (std::vector<std::string>{"hint 1 3 2", "hint 1 3 2", "hint 1 106 1", "hint 1 801 4",
                                      "special 1 20"}));
}

TEST(Hints, TheSpecialHintOnlyInARoomWithNothingOpen) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.setFlag("toturial4", true);
  run.at("tutorial")->setVisible(true);
  e.newBghintFun();
  openCloseUp(run, "a1");
  run.at("tutorial")->setVisible(false);
  e.newBghintFun();
  run.at("panell")->setVisible(false);
  e.gameMc()->gotoAndStop(std::string_view("zoom3"));
  e.newBghintFun();
  EXPECT_TRUE(run.economy->calls.empty());
  run.shell().ZnewSarrShownHint->push_back(Value("12"));
  e.gameMc()->gotoAndStop(std::string_view("main2"));
  e.newBghintFun();
  EXPECT_TRUE(run.economy->calls.empty());
  EXPECT_EQ(shown(run), "BGHintpath_mc:22");
}

TEST(Hints, AnAnswerAfterTheEpisodeEndedDoesNothing) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.setFlag("toturial4", true);
  e.requestHint();
  ASSERT_EQ(run.economy->answers.size(), 1u);
  e.MFuntxt(5);
  e.owned().end();  // what the episode's unload does
  run.economy->answers[0](true);
  EXPECT_EQ(shown(run), "");
  run.f.wait(5000);
  EXPECT_TRUE(run.at("Mtxt")->visible());  // its delay died with it
}

TEST(HintDisplay, AnItemOutOfViewShowsTheArrowThenTheBlinkAfterAScroll) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.itemTaken = e.lockOpen = 1;
  run.give(1, 2);
  run.give(9, 6);  // beyond the four windows, to the right
  e.requestHint();
  ClipPtr layer = run.at("InvenHintpath_mc");
  EXPECT_EQ(shown(run), "InvenHintpath_mc:7");
  EXPECT_TRUE(e.reomvFin);
  EXPECT_EQ(e.hintGlow2->parent(), layer->child("mcHintVis1").get());  // the right side
  // The strip scrolls by five places: the item is in window 4, with no new request.
  run.at("mcContent.mcContainer")->setX(-450);
  e.OncompleteFunctionend();
  EXPECT_EQ(shown(run), "InvenHintpath_mc:8");
  EXPECT_FALSE(e.reomvFin);
  EXPECT_EQ(e.GetFinNo, 9);
  EXPECT_EQ(e.FHitHHno, 4);
  EXPECT_EQ(e.cell(9)->state(), 2);  // blinking
  EXPECT_TRUE(e.guidedHintAllowed());
  EXPECT_TRUE(run.economy->calls.empty());
  // Held in two slots in view: the later one is marked.
  e.GlowVisFalseFun();
  run.give(6, 6);
  run.give(7, 6);
  e.InventoryDisplay();
  EXPECT_EQ(e.GetFinNo, 9);
  run.at("mcContent.mcContainer")->setX(0);
  e.InventoryDisplay();
  EXPECT_EQ(e.GetFinNo, 9);  // none in view now: the arrow, and the last found slot is kept
  EXPECT_TRUE(e.reomvFin);
  run.give(2, 6);
  e.InventoryDisplay();
  EXPECT_EQ(e.GetFinNo, 2);
  run.give(3, 6);
  e.InventoryDisplay();
  EXPECT_EQ(e.GetFinNo, 3);
  EXPECT_EQ(e.FHitHHno, 3);
  run.at("mcContent.mcContainer")->setX(-450);
  // An item before the windows: the arrow on the left.
  e.GlowVisFalseFun();
  run.give(1, 5);
  e.invDisNo = 5;
  e.InventoryDisplay();
  EXPECT_EQ(e.hintGlow2->parent(), layer->child("mcHintVis").get());
}

TEST(HintDisplay, TheDraggingHandRunsOneSecondWithInputOff) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.itemTaken = e.lockOpen = e.useItem = 1;
  run.give(3, 7);
  ClipPtr hintBtn = e.mcGamePlayUI->child("hint_btn");
  const size_t bound = hintBtn->handlerCount(EventType::Press);
  e.requestHint();
  EXPECT_EQ(run.at("InvenHintpath_mc")->state(), 11);
  ClipPtr holder = run.at("InvenHintpath_mc.ImcHintVis3");
  EXPECT_EQ(e.Hand_mc1->parent(), holder.get());
  EXPECT_FALSE(e.inputOn());
  EXPECT_EQ(hintBtn->handlerCount(EventType::Press), bound - 1);
  run.f.wait(500);
  EXPECT_FALSE(e.inputOn());
  run.f.wait(550);
  EXPECT_TRUE(e.inputOn());
  EXPECT_FALSE(holder->visible());
  EXPECT_DOUBLE_EQ(holder->x(), 53 + 180);  // back home
  EXPECT_EQ(hintBtn->handlerCount(EventType::Press), bound);
  EXPECT_FALSE(e.invDrag);
}

TEST(HintDisplay, PointingHandLeaveGlowAndClearingEveryLayer) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.setFlag("toturial4", true);  // never charged
  openCloseUp(run, "a1");
  e.allowClose(false);
  e.requestHint();
  EXPECT_EQ(shown(run), "FreeZoomHintpath_mc:1");
  e.itemTaken = 1;
  e.requestHint();
  EXPECT_EQ(shown(run), "DownHintpath_mc:1");
  EXPECT_TRUE(e.closeAllowed());
  EXPECT_TRUE(run.economy->calls.empty());
  // Everything at once, then one clear.
  for (const char* n : {"BGHintpath_mc", "InvenHintpath_mc", "FreeZoomHintpath_mc",
                        "DownHintpath_mc", "mcHintContainer", "Mtxt"})
    run.at(n)->setVisible(true);
  e.GolwDISINV = true;
  e.cell(4)->gotoAndPlay(2);
  e.GlowVisFalseFun();
  EXPECT_EQ(shown(run), "");
  EXPECT_FALSE(run.at("Mtxt")->visible());
  EXPECT_EQ(e.cell(4)->state(), 1);
  EXPECT_EQ(e.hintGlow->state(), 2);  // parked
}

TEST(HintDisplay, ASceneGlowFromAnOpenCloseUpClosesItAndShowsTheRoom) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  openCloseUp(run, "a2");
  e.mcGamePlayUI->child("s_hint")->setAlpha(0.5);
  e.requestHint();
  ClipPtr panell = run.at("panell");
  EXPECT_FALSE(panell->visible());
  EXPECT_EQ(panell->state(), 1);
  EXPECT_EQ(run.scene(), "main1");
  EXPECT_EQ(shown(run), "BGHintpath_mc:4");
  EXPECT_EQ(e.hintGlow->parent(), run.at("BGHintpath_mc.mcHintVis").get());
  EXPECT_DOUBLE_EQ(e.mcGamePlayUI->child("s_hint")->alpha(), 1);
  EXPECT_EQ(e.refreshes, 1);  // the room refreshed
  EXPECT_FALSE(e.guidedHintAllowed());
}

TEST(HintDisplay, ThePictureClosesThroughItsButton) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  openCloseUp(run, "a3");
  e.requestHint();
  ClipPtr pic = run.at("mcHintContainer");
  ASSERT_TRUE(pic->visible());
  e.hideHint();
  EXPECT_FALSE(pic->visible());
  EXPECT_EQ(pic->state(), 1);
  EXPECT_EQ(e.picturesClosed, std::vector<int>{1});
}

}  // namespace
}  // namespace qm::testing
