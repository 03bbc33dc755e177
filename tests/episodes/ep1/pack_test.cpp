// Episode 1's pack: loaded into a child domain like the flow loads it, handed over, and left.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/ui/common_code.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

TEST(Ep1Pack, LoadsBindsItsScenesAndStartsWithItsBar) {
  LoadedPack p;
  p.load();
  // The title page alone, as after a language change over the episode.
  p.f.shell().Game[1] = makeRecord();
  // Called directly with an empty record, getAccess stops on the title page "start"; the handOver
  // further down is what carries the same instance on into "zoom2".
  p.gc->getAccess(p.f.shell(), "english", 1);
  EXPECT_EQ(p.gc->sceneLabel(), "start");
  auto* bridge = dynamic_cast<engine::CommonCode*>(p.gc->objCommon.get());
  ASSERT_TRUE(bridge);
  // Compares addresses: the bridge must point at the fixture's own shell object, so the shell has
  // to outlive the episode.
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
  // The 100 ms spent on the title page came before the hand-over; one second of play is enough for
  // the bar's clock to read 00:01.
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
  p.resumeIn("main1", {{"puzzle12", 9}});
  ASSERT_EQ(p.gc->sceneLabel(), "main1");
  auto& snd = p.f.sound();
  EXPECT_EQ(snd.playing("music").value_or(""), "MsoundBg1");
  // Showing the panel is all it takes to dip the music; no close-up is opened through the pointer.
  // The wait gives the volume time to reach its target.
  p.gc->gameMc()->child("panell")->setVisible(true);
  p.f.wait(1000);
  // An empty result becomes -1, which matches neither 0.3 nor 1.0, so a silent channel fails the
  // check instead of passing unnoticed.
  EXPECT_FLOAT_EQ(snd.volume("music").value_or(-1), 0.3f);
  p.gc->gameMc()->child("panell")->setVisible(false);
  p.f.wait(1000);
  EXPECT_FLOAT_EQ(snd.volume("music").value_or(-1), 1.0f);
  // The effect plays on the "episode" channel, apart from "music", and the asked name "sound7"
  // comes out as "sound7_1".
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
    // Entering through getAccess keeps the title page up even though the record is saved and names
    // "main2", so both buttons can be tried.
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
    // The new game puts another record object in place instead of clearing the saved one. `rec`
    // still holds the old object, so its address cannot have been reused and the pointer
    // comparison is reliable.
    EXPECT_NE(p.f.shell().Game[1].get(), rec.get());
  }
}

TEST(Ep1Pack, UnloadingLeavesOnlyTheCachedClipsWithoutBindings) {
  LoadedPack p;
  p.load();
  p.handOver();
  // A strong reference, so the bar can still be examined after the unload; the engine gets only a
  // weak one, which must not keep it alive. The timer id is copied now because `gc` is gone by the
  // time it is checked.
  ClipPtr bar = p.gc->mcGamePlayUI;
  std::weak_ptr<Clip> engine = p.gc;
  const TimerId clock = p.gc->id;
  auto& sh = p.f.shell();
  // The episode is told to leave first, then every strong reference the test knows of is dropped:
  // the parent clip's, the shell's, and the fixture's two. Unloading comes last, since one left
  // behind would keep an instance alive and fail the count below.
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

// Episode 1's play rules on its own strip art.
std::vector<int> stripOf(ep1::Rgamecontainer1& gc) {
  std::vector<int> out;
  // Slots count from 1 up to and including kSlots. Empty ones are skipped, and a slot's state is
  // its item number, so items 1 and 6 in the first two slots give {1, 6}.
  for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
    if (gc.placed(k)) out.push_back(gc.slot(k)->state());
  return out;
}

TEST(Ep1Play, TheStripArtTakesItemsShowsMarkersAndScrolls) {
  LoadedPack p;
  p.load();
  p.handOver();
  auto& gc = *p.gc;
  for (int item : {1, 6}) gc.visibletrue(item);
  EXPECT_EQ(stripOf(gc), (std::vector<int>{1, 6}));
  EXPECT_TRUE(gc.slot(1)->visibleOnStage());
  EXPECT_TRUE(gc.cell(1)->child("mc")->visible());  // the Dustbin is inspected
  EXPECT_FALSE(gc.cell(2)->child("mc")->visible());
  ASSERT_TRUE(gc.slot(1)->child("oc"));
  ASSERT_TRUE(gc.slot(1)->child("mj"));
  // Four places in view; the rest of the row lies beyond the strip's window.
  EXPECT_LT(gc.scrollTarget(1), -2500);
  EXPECT_TRUE(gc.scrollControl());
  // The slot is tested at its own centre, so a miss means that the strip's window cuts it off, not
  // that the point was badly chosen.
  EXPECT_FALSE(gc.slot(5)->hitTestPoint(gc.slot(5)->stageBounds().centre()));
  p.f.shell().str3 = 3;
  EXPECT_EQ(static_cast<engine::RoomEngine&>(gc).itemName(6), "carte d'accès");
  p.screenshot("ep1_strip.png");
}

TEST(Ep1Play, UsedUpInspectedItemsLeaveTheStrip) {
  LoadedPack p;
  p.load();
  p.handOver();
  auto& gc = *p.gc;
  for (int item : {1, 2, 6}) gc.visibletrue(item);
  struct Step {
    const char* field;
    int value;
    std::vector<int> after;
  } steps[] = {{"ipuzzle1", 1, {1, 2, 6}},
               {"ipuzzle1", 2, {2, 6}},
               {"ipuzzle2a", 1, {2, 6}},
               {"ipuzzle2b", 1, {6}}};
  // The steps build on one another in the same game. Item 1 survives ipuzzle1 at 1 and goes at 2;
  // item 2 survives ipuzzle2a alone and goes once ipuzzle2b is set as well; item 6 stays
  // throughout.
  for (const auto& s : steps) {
    gc.setNum(s.field, s.value);
    gc.inerwindowfun();
    EXPECT_EQ(stripOf(gc), s.after) << s.field << " " << s.value;
  }
  // One entry remains in the record, matching the single item left in the strip.
  EXPECT_EQ(gc.sharedobj.data->get("invFrameHint").array()->size(), 1u);
}

TEST(Ep1Play, TheGunAndTheBatteryTakenDuringTheTutorialEndIt) {
  for (bool tutorialShown : {false, true}) {
    LoadedPack p;
    p.load();
    p.handOver();
    auto& gc = *p.gc;
    ClipPtr scene = gc.gameMc();
    scene->child("tutorial")->setVisible(tutorialShown);
    // One half is already marked as taken, so picking up the battery, which is tied to "puzzle4b",
    // completes the pair.
    gc.setNum("puzzle4a", 1);
    ClipPtr battery = Clip::make(scene->context(), 1, {}, 40, 40);
    battery->setName("battery");
    battery->setPosition(300, 200);
    scene->addChild(battery);
    gc.object_takenfun2(battery, 8, "puzzle4b", 0);
    // Taken once before the press, so down and up land on the same point even if the press moves
    // the clip.
    const Point at = battery->stageBounds().centre();
    p.f.host->player().stage().pointerDown(at);
    p.f.host->player().stage().pointerUp(at);
    // The item reaches the strip and the progress count only after the taking has run its course,
    // so the checks wait for it.
    p.f.wait(1400);
    EXPECT_EQ(stripOf(gc), std::vector<int>{8}) << tutorialShown;
    EXPECT_EQ(gc.num("procount"), 5) << tutorialShown;
    // Only a tutorial that was showing gets its flags set; with it hidden, the same pick-up still
    // scores 5 but leaves them false.
    EXPECT_EQ(gc.flag("toturial3"), tutorialShown);
    EXPECT_EQ(gc.sharedobj.data->get("toturial2").toBool(), tutorialShown);
    EXPECT_FALSE(scene->child("tutorial")->visible());
  }
}

TEST(Ep1Play, DropTableInTheDesignsOrder) {
  const auto& t = ep1::Rgamecontainer1::episodePlayTables();
  std::vector<std::string> views;
  // The close-ups' drops are in their rows (close-up, state, item), the inspection's in the table.
  std::vector<std::tuple<int, std::string, int>> rowDrops;
  for (const auto& c : t.closeUpSteps)
    for (const auto& r : c.rows)
      for (const auto& a : r.arms)
        if (a.kind == engine::StepArm::Kind::Drop)
          rowDrops.emplace_back(c.closeUp, r.label, a.item);
  // Vectors compare in order, so moving a row fails as surely as changing one. The first entry
  // reads: close-up 4, in state "a1", takes item 6.
  EXPECT_EQ(rowDrops, (std::vector<std::tuple<int, std::string, int>>{
                          {4, "a1", 6}, {5, "a1", 7}, {6, "a2", 8}}));
  // Both table drops belong to "iner3", the view that the inspections below pair with item 4.
  for (const auto& d : t.drops) views.push_back(d.view);
  EXPECT_EQ(views, (std::vector<std::string>{"iner3", "iner3"}));
  std::vector<std::pair<int, std::string>> ins;
  for (const auto& i : t.inspections) ins.emplace_back(i.item, i.label);
  EXPECT_EQ(ins,
            (std::vector<std::pair<int, std::string>>{{1, "iner1"}, {2, "iner2"}, {4, "iner3"}}));
  // The order is not numeric: "zoom6" stands before "zoom4", so sorting the table would break this
  // check.
  EXPECT_EQ(t.doors, (std::vector<std::string>{"zoom1", "zoom2", "zoom3", "zoom6", "zoom4", "zoom5",
                                               "zoom7"}));
}

}  // namespace
}  // namespace qm::testing
