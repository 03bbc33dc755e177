// The in-game interface: built by class name or taken from the shell's cache, set up again on
// reuse, and bound only to the engine that is playing.
#include <gtest/gtest.h>

#include "engine/ui/ui_clips.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"

namespace qm::testing {
namespace {

using Ep1 = EngineRun<ep1::Rgamecontainer1>;

TEST(PriceTiers, SwitchBetween4And5And9And10) {
  const std::vector<std::pair<int, std::string>> cases = {{0, "-10"}, {4, "-10"},  {5, "-20"},
                                                          {9, "-20"}, {10, "-40"}, {25, "-40"}};
  for (const auto& [done, walk] : cases) {
    EXPECT_EQ(engine::priceTier(done).walkthrough, walk) << done;
    EXPECT_EQ(engine::priceTier(done).hintBadgeState, done >= 10 ? 2 : 1) << done;
  }
  EXPECT_STREQ(engine::priceTier(9).puzzleVideo, "-10");
  EXPECT_STREQ(engine::priceTier(10).puzzleHint, "-10");
}

TEST(NameBox, EnglishThaiAndTheRest) {
  EXPECT_EQ(engine::nameBoxState("english"), 2);
  EXPECT_EQ(engine::nameBoxState("thailand"), 3);
  EXPECT_EQ(engine::nameBoxState("french"), 1);
  EXPECT_EQ(engine::nameBoxState(""), 1);
}

TEST(UiBuild, PlacesEveryClipAtRest) {
  Ep1 run;
  run.build();
  run.handOver();
  auto& e = *run.gc;
  ASSERT_TRUE(run.shell().uiModuleLoaded) << run.shell().alertmsg;
  ASSERT_TRUE(e.mcGamePlayUI);
  EXPECT_EQ(e.mcGamePlayUI->parent(), e.gameMc()->find("gamebtn").get());
  ASSERT_TRUE(e.settingMc);
  EXPECT_FALSE(e.settingMc->visible());
  EXPECT_EQ(e.settingMc->parent(), e.gameMc()->find("S_mc").get());
  ASSERT_TRUE(e.puzzle_design);
  EXPECT_FALSE(e.puzzle_design->visible());
  EXPECT_EQ(e.taskpan->parent(), e.gameMc()->find("taskcompl.mpan").get());
  EXPECT_FALSE(e.gameMc()->find("taskcompl")->visible());
  EXPECT_TRUE(e.gameMc()->find("taskcompl")->ignoresTaps());
  EXPECT_EQ(e.invUI_mc->parent(), e.gameMc()->find("mcContent.mcContainer.inventoryUI").get());
  EXPECT_EQ(e.sparks.size(), 5u);
  EXPECT_EQ(e.hintGlow->state(), 2);  // parked
  EXPECT_EQ(e.pauseMc->state(), 1);
  EXPECT_EQ(e.tweenbox->state(), 2);  // English layout
}

TEST(UiBuild, BeginnerInEpisode1SeesNoPrices) {
  for (bool beginner : {true, false}) {
    SCOPED_TRACE(beginner);
    Ep1 run;
    run.build();
    run.shell().BiginnerPlayer = beginner;
    run.handOver();
    EXPECT_EQ(run.gc->mcGamePlayUI->find("hint2.hint_btn")->visible(), !beginner);
    ClipPtr label = run.gc->puzzle_design->find("skipbtn.txt.txt");
    EXPECT_EQ(label->text(), "-10");
    EXPECT_EQ(label->alpha(), beginner ? 0 : 1);
  }
}

TEST(UiBuild, ClockTextShowsZeroThenCounts) {
  Ep1 run;
  run.build();
  run.handOver();
  ClipPtr t = run.gc->mcGamePlayUI->child("timeText");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "0:0");
  run.f.wait(1000);
  EXPECT_EQ(t->text(), "00:01");
  // With the menu shown the clock stands still.
  run.gc->settingMc->setVisible(true);
  run.f.wait(3000);
  EXPECT_EQ(t->text(), "00:01");
}

// A resumed game shows its play time at once, also after the bar's set-up has run again on a
// second entry into "game".
TEST(UiBuild, ClockTextShowsAResumedTimeAtOnce) {
  Ep1 run;
  run.build();
  auto rec = makeRecord();
  rec->set("saved", Value("saved"));
  rec->set("labelname", Value("main1"));
  rec->set("puzzle12", Value(9));
  rec->set("timeCount", Value(650));
  run.shell().Game[1] = rec;
  run.handOver();
  ClipPtr t = run.gc->mcGamePlayUI->child("timeText");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "10:50");
  run.f.wait(1000);
  EXPECT_EQ(t->text(), "10:51");
  run.gc->gameMc()->gotoAndStop(std::string_view("game"));
  t = run.gc->mcGamePlayUI->child("timeText");
  EXPECT_EQ(t->text(), "10:51");
}

TEST(UiBuild, CloseUpLowersTheMusic) {
  Ep1 run;
  run.build();
  run.shell().Game[1] = makeRecord();
  run.shell().Game[1]->set("saved", Value("saved"));
  run.shell().Game[1]->set("labelname", Value("main1"));
  run.shell().Game[1]->set("puzzle12", Value(9));
  run.handOver();
  ASSERT_EQ(run.scene(), "main1");
  run.f.wait(1000);
  EXPECT_EQ(run.gc->musicVolume(), 1.0);
  EXPECT_EQ(run.gc->mcGamePlayUI->child("s_hint")->alpha(), 1.0);
  run.gc->gameMc()->child("panell")->setVisible(true);
  run.f.wait(1000);
  EXPECT_EQ(run.gc->musicVolume(), 0.3);
  EXPECT_EQ(run.gc->mcGamePlayUI->child("s_hint")->alpha(), 0.5);
}

TEST(UiClips, CongratulationClipShowsThePromotionModuleOrTheOfflineCard) {
  Ep1 run;
  run.build();
  run.handOver();
  auto& sh = run.shell();
  ClipPtr offline = sh.getClass("MfgameCong");
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->child("promo_mc")->state(), 1);
  EXPECT_EQ(offline->find("promo_mc.Gplay_btn")->handlerCount(EventType::Press), 1u);
  EXPECT_EQ(offline->child("gcontactbtn")->handlerCount(EventType::Press), 1u);
  // With the exit-promotion module loaded its view moves in and the placement is this one.
  sh.promoLoaded = true;
  sh.exitPromoLoader = Clip::make(&run.f.host->player().context());
  sh.pause_promo = true;
  ClipPtr online = sh.getClass("MfgameCong");
  EXPECT_EQ(online->child("promo_mc")->state(), 2);
  EXPECT_EQ(sh.exitPromoLoader->parent(), online->find("promo_mc.exit_promo").get());
  EXPECT_TRUE(sh.congrate_promo);
  EXPECT_FALSE(sh.pause_promo);
}

// A second episode in the same run: the cached clips come back, set up anew, and a tap on them
// reaches only the engine now playing.
TEST(UiCache, SecondEpisodeReusesEveryClipAndOwnsItsBindings) {
  Ep1 run;
  run.build();
  run.handOver();
  auto& sh = run.shell();
  const auto first = run.gc;
  ClipPtr bar = first->mcGamePlayUI, menu = first->settingMc, tween = first->tweenbox;
  const size_t cached = sh.vq.size();
  EXPECT_GE(cached, 19u);
  EXPECT_EQ(bar->find("walk_btn.txt.txt")->text(), "-10");

  // Leave: the module's root comes out of the container and everything it made is disposed.
  sh.panel("MC1")->removeChild(run.root.get());
  run.root->dispose();
  sh.MainRefMc = nullptr;
  EXPECT_FALSE(bar->disposed());
  EXPECT_EQ(bar->child("Menu")->handlerCount(EventType::Press), 0u);

  // Episode 2, built on the same shell, with five more episodes completed and music off.
  sh.LearderValue = 5;
  sh.bgsoundon = false;
  sh.Language = "thailand";
  DisplayContext* ctx = &run.f.host->player().context();
  ClipPtr root2 = Clip::make(ctx);
  auto second = std::make_shared<ep1::Rgamecontainer1>();
  ClipPtr look = Clip::make(ctx);
  second->initFromClass(ctx, look->module(), &look->definition(), {});
  second->setName("gamecontainer");
  root2->addChild(second);
  // Same layout as the first.
  ClipPtr scene =
      Clip::make(ctx, static_cast<int>(fixtureSceneLabels().size()), fixtureSceneLabels());
  scene->setName("gameMc");
  for (const char* h : {"gamebtn", "S_mc", "puzzlebtn", "pausebtn"}) {
    ClipPtr c = Clip::make(ctx);
    c->setName(h);
    scene->addChild(c);
  }
  second->addChild(scene);
  second->init();
  sh.panel("MC1")->addChild(root2);
  sh.MainRefMc = root2;
  run.gc = second;
  run.handOver(2);

  EXPECT_EQ(sh.vq.size(), cached);  // nothing new made
  EXPECT_EQ(second->mcGamePlayUI, bar);
  EXPECT_EQ(second->settingMc, menu);
  EXPECT_EQ(second->tweenbox, tween);
  EXPECT_EQ(bar->parent(), scene->child("gamebtn").get());
  // The reuse reset ran the set-ups again with today's values.
  EXPECT_EQ(bar->find("walk_btn.txt.txt")->text(), "-20");
  EXPECT_EQ(menu->child("gbtnMute")->state(), 2);
  EXPECT_EQ(menu->child("gbtnMute1")->state(), 1);
  EXPECT_EQ(tween->state(), 3);  // the Thai layout of the name box
  // One binding on the menu button, the second engine's.
  EXPECT_EQ(bar->child("Menu")->handlerCount(EventType::Press), 1u);
  tap(run.f, bar->child("Menu"));
  EXPECT_TRUE(second->settingMc->visible());
}

}  // namespace
}  // namespace qm::testing
