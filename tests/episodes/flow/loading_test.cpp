// Loading an episode: packaged from the app's folder with nothing shown, stored from app storage
// with the loading view, the weak notice after 30 s and the error notice with retry and home;
// each module in a child domain of its own, handed over in the engine's order.
#include <gtest/gtest.h>

#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

bool shown(FlowFixture& f, const char* name) {
  ClipPtr c = f.shell().panel(name);
  return c && c->visible();
}

RecordRef rangeRecord(FlowFixture& f) {
  auto v = fromJson(f.rangeFile());
  return v && v->isRecord() ? v->record() : nullptr;
}

TEST(FlowLoading, PackagedEpisodeOneLoadsWithoutALoadingViewAndIsHandedOverInOrder) {
  FlowFixture f;
  f.toSelection();
  f.tapPath("mMc2.levePanel.levels.lpan.L1");
  auto& sh = f.shell();
  ASSERT_EQ(sh.screen(), shell::kGamePage);
  // The load is under way: nothing of a loading view, no way out, nothing in MC1 yet.
  for (const char* c : {"loadTxt", "LoaderBar3", "board", "LHomebtn", "weak", "txtInfo1"})
    EXPECT_FALSE(shown(f, c)) << c;
  EXPECT_FALSE(sh.episodeLoaded());
  EXPECT_FALSE(sh.panel("mMc2"));  // the selection's holder belongs to its screen
  f.wait(50);
  ASSERT_TRUE(sh.episodeLoaded());

  // Its own child domain of the main one.
  auto& fl = f.flow();
  ASSERT_TRUE(fl.AD);
  EXPECT_NE(fl.AD, f.host->player().mainDomain());
  EXPECT_EQ(fl.AD->parent(), f.host->player().mainDomain());
  EXPECT_EQ(fl.AD->name(), "QL_1");
  EXPECT_EQ(sh.MainRefMc->ownerDomain(), fl.AD.get());

  // The engine's order: shown and bridged before getAccess, "empty" on to "start", a second
  // move to "start" that builds nothing, the new game reset and cleared, then "game" and the
  // first scene.
  const std::vector<std::string> expected = {"getAccess 1 shown bridged",
                                             "scene empty",
                                             "scene start",
                                             "resets",
                                             "resets",
                                             "resets",
                                             "clear",
                                             "scene game",
                                             "scene main1"};
  EXPECT_EQ(FixtureEpisode::journal(), expected);
  EXPECT_EQ(f.scene(), "main1");
  EXPECT_EQ(f.journalCount("scene start"), 1);
  EXPECT_EQ(sh.walkNO, 1);
  EXPECT_EQ(sh.WalkThrough_url_no, 1);
  EXPECT_TRUE(sh.initial_level_loaded);
  EXPECT_EQ(sh.lastEntryNo, 1);
  EXPECT_TRUE(sh.adsshow);
  EXPECT_FALSE(shown(f, "hidepanel"));  // episode 1 keeps the banner area open
  EXPECT_TRUE(sh.sharedobj3->get("initial_level_loaded").toBool());
  auto* gc = sh.gamecontainer();
  ASSERT_TRUE(gc);
  EXPECT_EQ(gc->effctsound, sh.effctsound);
  EXPECT_EQ(gc->find("gameMc.playbt")->y(), 950);
  EXPECT_EQ(gc->find("gameMc.btnCon")->y(), 950);

  // The emptied record went to its range file as an empty "Game1"; the engine's record is
  // the shell's Game1 and the range object's entry.
  auto range = rangeRecord(f);
  ASSERT_TRUE(range);
  ASSERT_TRUE(range->get("Game1").isRecord());
  EXPECT_TRUE(range->get("Game1").record()->empty());
  EXPECT_EQ(gc->sharedobj.data, sh.Game[1]);
  EXPECT_EQ(sh.Object1to10->get("Game1").record(), sh.Game[1]);
  EXPECT_EQ(sh.Game[1]->get("labelname").toText(), "main1");
}

TEST(FlowLoading, ASavedRecordResumesItsSceneAndIsTheRangeObjectsEntry) {
  FlowFixture f;
  f.toTitle();
  auto& sh = f.shell();
  RecordRef saved = makeRecord();
  saved->set("saved", Value("saved"));
  saved->set("labelname", Value("zoom1"));
  saved->set("timeCount", Value(42));
  sh.Object1to10->set("Game1", Value(saved));
  f.flow().GameLoadfun1(sh);
  f.wait(50);
  EXPECT_EQ(sh.Game[1], saved);  // the very object, not a copy
  EXPECT_EQ(f.scene(), "zoom1");
  EXPECT_EQ(f.journalCount("clear"), 0);
  EXPECT_EQ(sh.gamecontainer()->timeCount, 42);
}

TEST(FlowLoading, StoredEpisodeShowsTheLoadingViewAndTheWeakNoticeAfter30s) {
  FlowFixture f;
  f.toTitle();
  f.storeEpisode9();
  auto& fl = f.flow();
  // A load that takes 40 s.
  std::function<void()> pending;
  std::string pendingPath;
  fl.loadModule = [&](const std::string& path, const std::string&,
                      std::shared_ptr<ClassDomain> into, ModuleLoader::Done done) {
    pendingPath = path;
    pending = [&f, path, into, done] {
      auto bytes = ModuleLoader::readFile(path);
      done(f.host->modules().loadNow(*bytes, "QL_9", into));
    };
  };
  f.openEpisode(9);
  auto& sh = f.shell();
  EXPECT_EQ(pendingPath, f.host->storage().pathOf("QL_9.qpk"));
  EXPECT_TRUE(shown(f, "loadTxt"));
  EXPECT_TRUE(shown(f, "LHomebtn"));
  EXPECT_EQ(sh.panel("info")->state(), 1);  // odd episode
  f.wait(29990);
  EXPECT_FALSE(shown(f, "weak"));
  f.wait(20);
  EXPECT_TRUE(shown(f, "weak"));
  ASSERT_TRUE(pending);
  pending();
  EXPECT_TRUE(sh.episodeLoaded());
  EXPECT_EQ(f.flow().AD->name(), "QL_9");
  EXPECT_EQ(f.scene(), "main1");
  EXPECT_FALSE(shown(f, "weak"));  // the episode is not covered by the loading view
  EXPECT_FALSE(shown(f, "loadTxt"));
}

TEST(FlowLoading, DamagedStoredEpisodeOffersRetryAndHome) {
  FlowFixture f;
  f.toTitle();
  f.storeEpisode9(/*damaged=*/true);
  f.openEpisode(9);
  auto& sh = f.shell();
  f.wait(10);
  EXPECT_FALSE(sh.episodeLoaded());
  for (const char* c : {"txtInfo1", "refresBtn", "LHomebtn"}) EXPECT_TRUE(shown(f, c)) << c;
  EXPECT_FALSE(shown(f, "loadTxt"));
  // Retry: the loading text again, the home button hidden until the retry fails again.
  f.tapPath("refresBtn");
  EXPECT_TRUE(shown(f, "loadTxt"));
  EXPECT_FALSE(shown(f, "LHomebtn"));
  EXPECT_FALSE(shown(f, "txtInfo1"));
  f.wait(10);
  EXPECT_TRUE(shown(f, "txtInfo1"));
  EXPECT_TRUE(shown(f, "LHomebtn"));
  // Home: the damaged file goes, and the selection follows 500 ms later.
  f.tapPath("LHomebtn");
  EXPECT_FALSE(f.host->storage().exists("QL_9.qpk"));
  // No handler of this load stays on the game page's buttons.
  EXPECT_EQ(sh.panel("refresBtn")->handlerCount(EventType::Press), 0u);
  EXPECT_EQ(sh.panel("LHomebtn")->handlerCount(EventType::Click), 0u);
  f.wait(499);
  EXPECT_EQ(sh.screen(), shell::kGamePage);
  f.wait(1);
  EXPECT_EQ(sh.screen(), shell::kSelectionLevel);
}

TEST(FlowLoading, HomeDuringALoadAbandonsIt) {
  FlowFixture f;
  f.toTitle();
  f.storeEpisode9();
  std::function<void()> pending;
  std::shared_ptr<ClassDomain> domain;
  f.flow().loadModule = [&](const std::string& path, const std::string&,
                            std::shared_ptr<ClassDomain> into, ModuleLoader::Done done) {
    domain = into;
    auto bytes = ModuleLoader::readFile(path);
    ASSERT_TRUE(bytes);
    pending = [&f, b = *bytes, into, done] { done(f.host->modules().loadNow(b, "QL_9", into)); };
  };
  f.openEpisode(9);
  f.tapPath("LHomebtn");
  f.wait(600);
  auto& sh = f.shell();
  ASSERT_EQ(sh.screen(), shell::kSelectionLevel);
  // The late completion hands nothing over and leaves nothing loaded; the weak timer of that
  // visit finds its load gone.
  pending();
  EXPECT_FALSE(sh.episodeLoaded());
  EXPECT_TRUE(domain->unloaded());
  EXPECT_EQ(FixtureEpisode::live(), 0);
  f.wait(31000);
  EXPECT_FALSE(shown(f, "weak"));
}

TEST(FlowLoading, CompletionAfterLeavingTheGamePageIsNotHandedOver) {
  FlowFixture f;
  f.toTitle();
  f.flow().GameLoadfun1(f.shell());
  f.shell().goTo("Title");  // before the completion arrives
  f.wait(50);
  EXPECT_FALSE(f.shell().episodeLoaded());
  EXPECT_TRUE(FixtureEpisode::journal().empty());
}

TEST(FlowLoading, GetClass1PrefersTheEpisodesDomain) {
  FlowFixture f;
  f.toSelection();
  f.tapPath("mMc2.levePanel.levels.lpan.L1");
  f.wait(50);
  auto& fl = f.flow();
  ClipPtr own = fl.getClass1(f.shell(), "FixtureCongClip");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->ownerDomain(), fl.AD.get());
  ClipPtr shells = fl.getClass1(f.shell(), "level_tile");
  ASSERT_TRUE(shells);
  EXPECT_EQ(shells->ownerDomain(), f.host->player().mainDomain().get());
  EXPECT_FALSE(fl.getClass1(f.shell(), "NoSuchClass"));
}

TEST(FlowHandOver, TheTitlePageIsArmedByWhetherTheRecordWasSaved) {
  FlowFixture f;
  f.toSelection();
  f.tapPath("mMc2.levePanel.levels.lpan.L1");
  f.wait(50);
  auto& sh = f.shell();
  auto* gc = sh.gamecontainer();
  ASSERT_TRUE(gc);
  // A hand-over again (as after a language change) rests on the title page.
  f.tapPath("episode.gamecontainer.gameMc.room.hot2");
  gc->getAccess(sh, sh.Language, 1);
  ASSERT_EQ(f.scene(), "start");
  ClipPtr cont = gc->titilepage->child("btncontinue");
  EXPECT_TRUE(cont->hasHandler(EventType::Press, "btnContinueclickfun"));
  EXPECT_EQ(cont->alpha(), 1);
  EXPECT_TRUE(gc->titilepage->child("btnplay")->hasHandler(EventType::Press, "btnPlayclickfun"));
  f.tapPath("episode.gamecontainer.gameMc.titilebtn.titilepage.btncontinue");
  EXPECT_EQ(f.scene(), "zoom2");  // Continue resumes the recorded scene

  // With a record never saved, Continue is dimmed and does nothing.
  gc->bbj = makeRecord();
  gc->getAccess(sh, sh.Language, 1);
  gc->bbj = makeRecord();
  f.flow().eneryadded(sh);
  cont = gc->titilepage->child("btncontinue");
  EXPECT_DOUBLE_EQ(cont->alpha(), 0.4);
  EXPECT_FALSE(cont->hasHandler(EventType::Press, "btnContinueclickfun"));
}

}  // namespace
}  // namespace qm::testing
