// The selection pages: tiles and badges from the saved lists, paging with wrap-around, taps on
// open and locked tiles.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

// Counts the children whose name starts with a capital L, the naming of the episode tiles (L1,
// L23). The badges (d1), the buttons (btn1) and the links (m1) fall outside the count, so the
// links page gives 0. A new child with an L name directly on the page would shift every expected
// count.
int tileCount(const ClipPtr& page) {
  int n = 0;
  for (const auto& c : page->children()) n += c->name().starts_with('L');
  return n;
}

TEST(FlowSelection, FirstRunShowsPageOneWithOnlyEpisodeOneOpen) {
  FlowFixture f;
  f.toSelection();
  auto& sh = f.shell();
  ASSERT_EQ(sh.screen(), shell::kSelectionLevel);
  ClipPtr page = f.page();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->state(), 1);
  EXPECT_EQ(tileCount(page), 10);
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L1")->state(), 2);
  // State 1 is a locked tile and state 2 an open one; a started tile shows 5 and a completed one
  // 3, as TileStatesFollowTheListsAndTheCompletionRecord checks.
  for (int n = 2; n <= 10; ++n)
    EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L" + std::to_string(n))->state(), 1) << n;
  for (int n = 1; n <= 10; ++n) {
    // Badges 1 to 4 rest at state 4 and the others at 1. A pack found in app storage gives state 3
    // instead, which the last test of this file covers.
    EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.d" + std::to_string(n))->state(), n <= 4 ? 4 : 1)
        << n;
    EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L" + std::to_string(n) + ".Lnum")->state(), n);
  }
  EXPECT_EQ(f.at("mMc2.levePanel.levels.Lmtxt")->state(), 1);
  EXPECT_EQ(f.at("mMc2.levePanel.levels.coins_mc.txtCoins")->text(), "25");
  EXPECT_EQ(sh.pageNumber, 1);
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.LevelOpenedArr2, 1));
  EXPECT_TRUE(sh.sharedobj3->get("RarrWaitingRemove").isArray());
  EXPECT_EQ(sh.sharedobj3->get("catlevlId3").toInt(), 1);
}

// The rows are consecutive taps in one fixture, so each starts on the page the row before it
// reached: forwards 1, 2, 3, 4, 1, then backwards 1, 4, 3, 2, 1. Reordering the rows breaks the
// expected pages.
TEST(FlowSelection, PagesWrapBothWays) {
  FlowFixture f;
  f.toSelection();
  // Next three times reaches the links page, once more page 1; previous on page 1 the links.
  const struct {
    const char* button;
    int page;
    int tiles;
    int heading;
  } steps[] = {{"btn1", 2, 10, 1}, {"btn1", 3, 5, 1}, {"btn1", 4, 0, 2},  {"btn1", 1, 10, 1},
               {"btn2", 4, 0, 2},  {"btn2", 3, 5, 1}, {"btn2", 2, 10, 1}, {"btn2", 1, 10, 1}};
  for (const auto& s : steps) {
    f.tapPath(std::string("mMc2.levePanel.levels.lpan.") + s.button);
    // Resolved again after the tap, so the checks read the page now on display and not a clip kept
    // from before it.
    ClipPtr page = f.page();
    EXPECT_EQ(page->state(), s.page) << s.button;
    EXPECT_EQ(f.shell().pageNumber, s.page);
    EXPECT_EQ(tileCount(page), s.tiles) << "page " << s.page;
    EXPECT_EQ(f.at("mMc2.levePanel.levels.Lmtxt")->state(), s.heading);
    EXPECT_EQ(f.shell().sharedobj3->get("TLevelSelectNO").toInt(), s.page);
  }
  // Page 3 holds 21 to 25, laid out from the same classes.
  f.tapPath("mMc2.levePanel.levels.lpan.btn2");
  // From page 1 the first tap back wraps to the links on page 4, and this one reaches page 3.
  f.tapPath("mMc2.levePanel.levels.lpan.btn2");
  EXPECT_EQ(f.page()->state(), 3);
  EXPECT_TRUE(f.at("mMc2.levePanel.levels.lpan.L21"));
  EXPECT_TRUE(f.at("mMc2.levePanel.levels.lpan.L25"));
  EXPECT_FALSE(f.at("mMc2.levePanel.levels.lpan.L20"));
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L23.Lnum")->state(), 23);
}

TEST(FlowSelection, LinksPageOpensTheThreeStorePages) {
  FlowFixture f;
  f.toSelection();
  f.tapPath("mMc2.levePanel.levels.lpan.btn2");
  ASSERT_EQ(f.page()->state(), 4);
  // Each link shows its own title's cover over its label.
  std::set<std::string> covers;
  // Link k nests its cover as mk.sk.icon, for example m2.s2.icon. Collecting the class names in a
  // set shows that the covers differ: a cover used twice would leave fewer than three entries.
  for (int k = 1; k <= 3; ++k) {
    const std::string m = "mMc2.levePanel.levels.lpan.m" + std::to_string(k);
    ClipPtr cover = f.at(m + ".s" + std::to_string(k) + ".icon");
    ASSERT_TRUE(cover) << k;
    EXPECT_TRUE(cover->visibleOnStage()) << k;
    covers.insert(cover->className());
    EXPECT_TRUE(f.at(m + ".s" + std::to_string(k) + ".txt1")) << k;
  }
  EXPECT_EQ(covers.size(), 3u);
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  f.tapPath("mMc2.levePanel.levels.lpan.m2");
  ASSERT_FALSE(links.opened().empty());
  // Compared with the setting, so the test holds no address of its own and link 2 is shown to use
  // its own entry.
  EXPECT_EQ(links.opened().back().url, f.host->settings().str("selection.link.2"));
}

TEST(FlowSelection, TileStatesFollowTheListsAndTheCompletionRecord) {
  FlowFixture f;
  f.toTitle();
  auto& sh = f.shell();
  // The lists are changed while the title is still up, because the tiles checked below take their
  // states on entry to the selection.
  sh.LevelOpenedArr2->push_back(Value(2));
  sh.PlayingLevel->push_back(Value(3));  // started but never opened: the refresh opens it
  sh.PlayingLevel->push_back(Value(4));
  sh.sharedobj.data->set("Game4", Value(true));  // both started and completed: completed
  sh.PlayingLevel->push_back(Value(3));          // a doubled entry counts once
  f.tapPath("start_mc");
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L2")->state(), 2);
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L3")->state(), 5);
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.L4")->state(), 3);
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.LevelOpenedArr2, 3));
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.LevelOpenedArr2, 4));
  // Repeated visits do not make the lists grow.
  const size_t opened = sh.LevelOpenedArr2->size(), waiting = sh.RarrWaitingRemove->size();
  for (int i = 0; i < 3; ++i) {
    f.tapPath("mMc2.levePanel.levels.home");
    ASSERT_EQ(sh.screen(), shell::kTitle);
    f.tapPath("start_mc");
  }
  EXPECT_EQ(sh.LevelOpenedArr2->size(), opened);
  EXPECT_EQ(sh.RarrWaitingRemove->size(), waiting);
  // A visit that added its panel without removing the previous one would leave more than one child
  // here.
  EXPECT_EQ(sh.panel("mMc2")->numChildren(), 1u);
}

// With ten tiles to a page, episode 23 lies on page 3, 12 on page 2, and 10 is the last one of
// page 1. The second row has the same ssst as the first but a lastEntryNo of 0 and opens page 1,
// so ssst alone does not choose the page.
TEST(FlowSelection, EntryShowsThePageOfTheCurrentEpisode) {
  const struct {
    int ssst, lastEntryNo, page;
  } cases[] = {{23, 23, 3}, {23, 0, 1}, {12, 12, 2}, {10, 10, 1}};
  for (const auto& c : cases) {
    FlowFixture f;
    f.toTitle();
    f.shell().ssst = c.ssst;
    f.shell().lastEntryNo = c.lastEntryNo;
    f.shell().goTo("selectionLevel");
    EXPECT_EQ(f.page()->state(), c.page) << c.ssst << "/" << c.lastEntryNo;
    EXPECT_EQ(f.shell().pageNumber, c.page);
  }
}

TEST(FlowSelection, LockedTileShowsTheLockedPanelAndLoadsNothing) {
  FlowFixture f;
  f.toSelection();
  auto& sh = f.shell();
  f.tapPath("mMc2.levePanel.levels.lpan.L7");
  EXPECT_EQ(sh.screen(), shell::kSelectionLevel);
  ClipPtr locked = sh.panel("cantUse_Panel");
  EXPECT_TRUE(locked->visible());
  EXPECT_EQ(locked->state(), 3);
  // The tap records the episode in ssst even though it is locked; the list of played episodes
  // stays untouched.
  EXPECT_EQ(sh.ssst, 7);
  EXPECT_FALSE(shell::AppShell::arrayHolds(sh.PlayingLevel, 7));
  // Its close button never leaves the player stuck.
  f.tapPath("cantUse_Panel.closeBtn");
  EXPECT_FALSE(locked->visible());
  // The unlock comes back through LoadCheck2: 7 is then being played and loading starts.
  sh.LevelOpenedArr2->push_back(Value(7));
  // LoadCheck2 takes no episode number, so st has to name the episode before the call.
  f.flow().st = 7;
  f.flow().LoadCheck2(sh);
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.PlayingLevel, 7));
  EXPECT_EQ(sh.screen(), shell::kGamePage);
}

TEST(FlowSelection, StoredBadgeForADownloadedEpisode) {
  FlowFixture f;
  f.toTitle();
  f.storeEpisode9();
  f.tapPath("start_mc");
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.d9")->state(), 3);
  EXPECT_EQ(f.at("mMc2.levePanel.levels.lpan.d8")->state(), 1);
}

}  // namespace
}  // namespace qm::testing
