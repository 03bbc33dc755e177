// Leaving an episode through MainMenu: saved, stopped, unloaded with all it made; where it goes;
// the in-game reset's replay on the saved record; scene moves the episode cannot take.
#include <gtest/gtest.h>

#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

// Episode 1 open and shown in its room.
void playEpisodeOne(FlowFixture& f) {
  f.toSelection();
  f.tapPath("mMc2.levePanel.levels.lpan.L1");
  f.wait(50);
  ASSERT_EQ(f.scene(), "main1");
}

TEST(FlowLeaving, HomeFromARoomSavesStopsUnloadsAndShowsTheTitle) {
  FlowFixture f;
  playEpisodeOne(f);
  auto& sh = f.shell();
  f.wait(3000);  // the clock counts, the episode's own timer blinks
  std::weak_ptr<ClassDomain> domain = f.flow().AD;
  std::weak_ptr<Clip> root = sh.MainRefMc;
  const int before = f.journalCount("blink");
  ASSERT_GT(before, 0);
  ASSERT_EQ(sh.gamecontainer()->timeCount, 3);

  f.tapPath("episode.gamecontainer.gameMc.bar.home");
  EXPECT_EQ(sh.screen(), shell::kTitle);
  EXPECT_FALSE(sh.episodeLoaded());
  EXPECT_EQ(sh.panel("MC1")->numChildren(), 0u);
  // Saved: the progress and the record, in memory and in the files.
  EXPECT_EQ((*sh.PROGRESS_COUNT)[1].toInt(), 5);
  EXPECT_EQ(sh.sharedobj3->get("PROGRESS_COUNT").array()->at(1).toInt(), 5);
  EXPECT_NE(sh.sharedobj3->get("PROGRESS_COUNT").array(), sh.PROGRESS_COUNT);  // a copy
  auto range = fromJson(f.rangeFile());
  ASSERT_TRUE(range && range->isRecord());
  RecordRef game1 = range->record()->get("Game1").record();
  ASSERT_TRUE(game1);
  EXPECT_EQ(game1->get("labelname").toText(), "main1");
  EXPECT_EQ(game1->get("timeCount").toInt(), 3);
  EXPECT_EQ(f.journalCount("removel"), 1);
  // Unloaded: no clip, timer or engine of it is left.
  ASSERT_TRUE(domain.lock());
  EXPECT_TRUE(domain.lock()->unloaded());
  // Only the root itself lives on, disposed, as MainRefMc.
  EXPECT_LE(domain.lock()->liveInstances(), 1u);
  EXPECT_TRUE(!root.lock() || root.lock()->disposed());
  EXPECT_EQ(FixtureEpisode::live(), 0);
  f.wait(3000);
  EXPECT_EQ(f.journalCount("blink"), before);
  // MainRefMc still names the episode that was left.
  EXPECT_TRUE(sh.MainRefMc);
}

TEST(FlowLeaving, WhereMainMenuGoes) {
  const struct {
    bool levelVar, menuVar;
    int screen;
  } cases[] = {{true, false, shell::kSelectionLevel},
               {false, true, shell::kTitle},
               {false, false, shell::kSelectionLevel},
               {true, true, shell::kSelectionLevel}};
  for (const auto& c : cases) {
    FlowFixture f;
    playEpisodeOne(f);
    auto& sh = f.shell();
    sh.LevelVar = c.levelVar;
    sh.MenuVar = c.menuVar;
    f.flow().MainMenu(sh);
    EXPECT_EQ(sh.screen(), c.screen) << c.levelVar << c.menuVar;
    EXPECT_FALSE(sh.episodeLoaded());
  }
}

TEST(FlowLeaving, WithoutAnEpisodeMainMenuStillSavesAndNavigates) {
  FlowFixture f;
  f.toTitle();
  auto& sh = f.shell();
  sh.bgsoundon = false;
  sh.MenuVar = true;
  f.flow().MainMenu(sh);
  EXPECT_EQ(sh.screen(), shell::kTitle);
  EXPECT_FALSE(sh.sharedobj3->get("bgsoundon").toBool());
  auto root = fromJson(*f.host->storage().readText("quillmere.conf"));
  ASSERT_TRUE(root && root->isRecord());
  EXPECT_FALSE(root->record()->get("bgsoundon").toBool());
}

TEST(FlowLeaving, LeavingOutsidePlayOnlyStoresTheRecord) {
  FlowFixture f;
  playEpisodeOne(f);
  auto& sh = f.shell();
  (*sh.PROGRESS_COUNT)[1] = Value(0);
  sh.gamecontainer()->gameMc()->gotoAndStop("start");
  f.flow().MainMenu(sh);
  EXPECT_EQ((*sh.PROGRESS_COUNT)[1].toInt(), 0);
  EXPECT_EQ(f.journalCount("removel"), 0);
  EXPECT_FALSE(sh.episodeLoaded());
}

TEST(FlowLeaving, LeavingFromCongRecordsTheEpisodeFinished) {
  FlowFixture f;
  playEpisodeOne(f);
  auto& sh = f.shell();
  sh.gamecontainer()->gameMc()->gotoAndStop("cong");
  f.flow().MainMenu(sh);
  EXPECT_EQ((*sh.PROGRESS_COUNT)[1].toInt(), 100);
  EXPECT_EQ(sh.sharedobj3->get("PROGRESS_COUNT").array()->at(1).toInt(), 100);
}

TEST(FlowLeaving, NextFromCongLeavesTheNextEpisodesRecordAlone) {
  FlowFixture f;
  playEpisodeOne(f);
  auto& sh = f.shell();
  RecordRef next = makeRecord();
  next->set("saved", Value("saved"));
  next->set("labelname", Value("zoom2"));
  sh.Object1to10->set("Game2", Value(next));
  sh.LevelOpenedArr2->push_back(Value(2));
  sh.gamecontainer()->gameMc()->gotoAndStop("cong");
  sh.nextstop = false;  // as once the congratulation stars have ended
  f.flow().NextlevelFun(sh);
  EXPECT_EQ((*sh.PROGRESS_COUNT)[1].toInt(), 100);
  EXPECT_EQ(sh.ssst, 2);
  EXPECT_EQ(sh.lastEntryNo, 2);  // the game page's entry names the next episode
  EXPECT_EQ(sh.screen(), shell::kGamePage);
  EXPECT_EQ(sh.Game[2], next);
  EXPECT_EQ(next->get("labelname").toText(), "zoom2");
  f.wait(50);
  EXPECT_EQ(f.scene(), "zoom2");                  // episode 2 resumes its own record
  EXPECT_TRUE(sh.panel("hidepanel")->visible());  // and covers the banner area
  EXPECT_EQ(sh.panel("MC1")->y(), 0);
}

TEST(FlowLeaving, TheInGameResetReplaysOnTheSavedRecord) {
  FlowFixture f;
  playEpisodeOne(f);
  auto& sh = f.shell();
  f.tapPath("episode.gamecontainer.gameMc.room.hot1");
  ASSERT_EQ(f.scene(), "zoom1");
  // What the bridge's reset does: flags, then MainMenu, whose selection entry replays.
  sh.LevelVar = true;
  sh.MenuVar = false;
  sh.ResetClicked = true;
  f.flow().MainMenu(sh);
  EXPECT_FALSE(sh.ResetClicked);
  EXPECT_EQ(sh.screen(), shell::kGamePage);
  // The left engine was never called again: its record was emptied and stored instead.
  EXPECT_TRUE(sh.Game[1]->empty());
  auto range = fromJson(f.rangeFile());
  ASSERT_TRUE(range && range->isRecord());
  EXPECT_TRUE(range->record()->get("Game1").record()->empty());
  f.wait(50);
  EXPECT_EQ(f.scene(), "main1");  // from its beginning
}

TEST(FlowLeaving, MovesTheSceneCannotTakeAreIgnoredAndLogged) {
  FlowFixture f;
  playEpisodeOne(f);
  auto& sh = f.shell();
  // A hand-over again over a scene clip without "game": the move is skipped and reported.
  auto* gc = sh.gamecontainer();
  ClipPtr scene = gc->gameMc();
  scene->setName("gameMcOld");
  ClipPtr bare = Clip::make(&f.host->player().context(), 3, {"add", "empty", "start"});
  bare->setName("gameMc");
  gc->addChild(bare);
  f.warnings.clear();
  f.flow().FileAfterloaded(sh);
  bool logged = false;
  for (const auto& w : f.warnings) logged |= w.find("no scene \"game\"") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(bare->currentLabel(), "start");
}

}  // namespace
}  // namespace qm::testing
