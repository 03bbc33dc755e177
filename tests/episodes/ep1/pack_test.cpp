// Episode 1's pack: loaded into a child domain like the flow loads it, handed over, and left.
#include <gtest/gtest.h>

#include "engine/ui/common_code.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

TEST(Ep1Pack, LoadsBindsItsScenesAndStartsWithItsBar) {
  LoadedPack p;
  p.load();
  // The title page alone, as after a language change over the episode.
  p.f.shell().Game[1] = makeRecord();
  p.gc->getAccess(p.f.shell(), "english", 1);
  EXPECT_EQ(p.gc->sceneLabel(), "start");
  auto* bridge = dynamic_cast<engine::CommonCode*>(p.gc->objCommon.get());
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->rootAccess, &p.f.shell());
  ASSERT_TRUE(p.gc->titilepage);
  EXPECT_TRUE(p.gc->titilepage->visibleOnStage());
  p.f.wait(100);
  p.screenshot("ep1_title.png");
  const auto& bound = p.gc->boundLabels();
  for (const char* l : {"empty", "start", "game", "main1", "zoom2", "cong", "zoom51"})
    EXPECT_TRUE(bound.count(l)) << l;
  p.handOver();
  EXPECT_EQ(p.gc->sceneLabel(), "zoom2");  // a new game begins with the opening dialogue
  ASSERT_TRUE(p.gc->mcGamePlayUI);
  EXPECT_TRUE(p.gc->mcGamePlayUI->visibleOnStage());
  p.f.wait(1000);
  EXPECT_EQ(p.gc->mcGamePlayUI->child("timeText")->text(), "00:01");
  p.screenshot("ep1_bar.png");
  p.gc->gameMc()->gotoAndStop(std::string_view("main1"));
  p.gc->settingMc->setVisible(true);
  p.f.wait(100);
  p.screenshot("ep1_menu.png");
}

TEST(Ep1Pack, TheRoomsMusicPlaysFromThePackAndDipsForACloseUp) {
  LoadedPack p;
  p.load();
  auto rec = makeRecord();
  rec->set("saved", Value("saved"));
  rec->set("labelname", Value("main1"));
  rec->set("puzzle12", Value(9));
  p.f.shell().Game[1] = rec;
  p.handOver();
  ASSERT_EQ(p.gc->sceneLabel(), "main1");
  auto& snd = p.f.sound();
  EXPECT_EQ(snd.playing("music").value_or(""), "MsoundBg1");
  p.gc->gameMc()->child("panell")->setVisible(true);
  p.f.wait(1000);
  EXPECT_FLOAT_EQ(snd.volume("music").value_or(-1), 0.3f);
  p.gc->gameMc()->child("panell")->setVisible(false);
  p.f.wait(1000);
  EXPECT_FLOAT_EQ(snd.volume("music").value_or(-1), 1.0f);
  p.gc->playsoundk("sound7");
  EXPECT_EQ(snd.playing("episode").value_or(""), "sound7_1");
}

// The title page as it stays after a language change: Continue resumes, Play over a saved game
// asks first and only the pop-up's Play starts anew.
TEST(Ep1Pack, TitlePageContinueAndConfirmedNewGame) {
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    LoadedPack p;
    p.load();
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main2"));
    rec->set("puzzle12", Value(9));
    rec->set("timeCount", Value(40));
    p.f.shell().Game[1] = rec;
    p.gc->getAccess(p.f.shell(), "english", 1);
    ASSERT_EQ(p.gc->sceneLabel(), "start");
    EXPECT_EQ(p.gc->btnContinue->alpha(), 1);
    if (!confirm) {
      tap(p.f, p.gc->btnContinue);
      EXPECT_EQ(p.gc->sceneLabel(), "main2");
      EXPECT_EQ(p.gc->timeCount, 40);
      continue;
    }
    tap(p.f, p.gc->btnPlay);
    EXPECT_EQ(p.gc->sceneLabel(), "start");  // asks first
    ASSERT_TRUE(p.gc->MSharepopup->visible());
    tap(p.f, p.gc->MSharepopup->child("btnPlay"));
    EXPECT_FALSE(p.gc->MSharepopup->visible());
    EXPECT_EQ(p.gc->timeCount, 0);
    EXPECT_EQ(p.gc->sceneLabel(), "zoom2");  // a new game opens with the dialogue
    EXPECT_NE(p.f.shell().Game[1].get(), rec.get());
  }
}

TEST(Ep1Pack, UnloadingLeavesOnlyTheCachedClipsWithoutBindings) {
  LoadedPack p;
  p.load();
  p.handOver();
  ClipPtr bar = p.gc->mcGamePlayUI;
  std::weak_ptr<Clip> engine = p.gc;
  const TimerId clock = p.gc->id;
  auto& sh = p.f.shell();
  p.gc->removel();
  sh.panel("MC1")->removeChild(p.root.get());
  sh.MainRefMc = nullptr;
  p.root.reset();
  p.gc.reset();
  p.domain->unload();
  EXPECT_EQ(p.domain->liveInstances(), 0u);
  EXPECT_FALSE(p.f.host->player().scheduler().active(clock));
  EXPECT_FALSE(bar->disposed());
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_EQ(bar->child("Menu")->handlerCount(EventType::Press), 0u);
  p.f.wait(2000);  // nothing of the episode runs any more
  EXPECT_TRUE(engine.expired());
}

}  // namespace
}  // namespace qm::testing
