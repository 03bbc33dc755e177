// The earn panel and its close check, and the pay-out of rewarded videos.
#include <gtest/gtest.h>

#include "tests/economy/economy_fixture.h"

namespace qm::testing {
namespace {

using Video = FakeOnline::Video;

// Each test gets its own economy fixture, so balances, answers and the counts of video requests
// start afresh and nothing carries over from one test to the next.
struct Earn : ::testing::Test {
  EconomyFixture e;
  void SetUp() override { e.start(); }
  // Claims the reward pop-up and lets its animation end.
  void claim() {
    // Throws when the clip is missing, so a claim can't silently do nothing.
    e.tapPath("rewardpop.clm1");
    e.f.wait(1500);
  }
};

TEST_F(Earn, TheTitleOpensEitherTabAndTheTabsSwitch) {
  auto& sh = e.sh();
  e.tapPath("mcearn");
  ASSERT_TRUE(e.earn()->visible());
  ClipPtr p = e.earnPanel();
  EXPECT_EQ(p->state(), 1);
  EXPECT_EQ(p->child("coin")->state(), 1);
  EXPECT_EQ(p->child("key")->state(), 2);
  // The opening balance of 25 coins and no keys is what later totals in these tests build on.
  EXPECT_EQ(p->child("TtxtCoins1")->text(), "25");
  EXPECT_EQ(p->child("Ttxtkey")->text(), "0");
  EXPECT_FALSE(p->child("hidepanel")->visible());
  e.shot("earn_coins_tab");
  e.tapOn(p->child("key"));
  EXPECT_EQ(p->state(), 2);
  EXPECT_EQ(p->child("key")->state(), 1);
  e.shot("earn_keys_tab");
  e.tapOn(p->child("coin"));
  EXPECT_EQ(p->state(), 1);
  EXPECT_EQ(sh.selectedState, 0);
  e.tapOn(p->child("btnClose"));
  EXPECT_FALSE(e.earn()->visible());
  // The second title button opens straight on the keys tab. The panel is looked up again instead
  // of reusing `p`.
  e.tapPath("mcearn1");
  EXPECT_EQ(e.earnPanel()->state(), 2);
}

TEST_F(Earn, AFinishedVideoPaysOnceAndAnEarlyCloseOrFailurePaysNothing) {
  auto& sh = e.sh();
  e.tapPath("mcearn");
  e.tapOn(e.earnPanel()->child("mcWatchVideo"));
  EXPECT_EQ(e.online->videoRequests, 1);
  for (Video v : {Video::CloseEarly, Video::Fail}) {
    e.online->play(sh, v);
    EXPECT_FALSE(sh.panel("rewardpop")->visible());
  }
  e.online->play(sh, Video::Finish);
  ClipPtr pop = sh.panel("rewardpop");
  ASSERT_TRUE(pop->visible());
  EXPECT_EQ(pop->child("xtxt")->text(), "5");
  EXPECT_EQ(pop->child("coinsymbol")->state(), 1);
  EXPECT_EQ(pop->child("txtCoins")->text(), "25");  // before the claim
  e.shot("reward_popup");
  // Two quick presses pay once.
  e.tapPath("rewardpop.clm1");
  // No time passes between the two taps, so the second lands before the pop-up's closing animation
  // has run. A double payment would give 25 + 5 + 5 = 35.
  e.tapPath("rewardpop.clm1");
  EXPECT_EQ(sh.TotalHintCount, 30);
  // The balance and the panel's text change at the press itself; the pop-up's own count is read
  // only after the wait.
  EXPECT_EQ(e.earnPanel()->child("TtxtCoins1")->text(), "30");
  e.f.wait(1500);
  EXPECT_FALSE(pop->visible());
  EXPECT_EQ(pop->child("txtCoins")->text(), "30");
  EXPECT_EQ(sh.sharedobj3->get("TotalHintCount").toNumber(), 30);
}

TEST_F(Earn, AKeysTabVideoPaysAKey) {
  auto& sh = e.sh();
  e.tapPath("mcearn1");
  // The reward is paid without pressing the watch button, so the open tab alone decides that it is
  // a key and not coins.
  e.online->play(sh, Video::Finish);
  EXPECT_EQ(sh.panel("rewardpop")->child("xtxt")->text(), "1");
  EXPECT_EQ(sh.panel("rewardpop")->child("coinsymbol")->state(), 2);
  claim();
  EXPECT_EQ(sh.NewTotalKeyCount, 1);
  EXPECT_EQ(sh.TotalHintCount, 25);
  EXPECT_FALSE(sh.panel("rewardpop")->visible());
}

TEST_F(Earn, ASpecialHintShortOfCoinsIsOfferedAgainAfterAVideoAndClaim) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  // The help costs 10 here: 6 is short, one video makes 6 + 5 = 11, and confirming leaves 1.
  sh.TotalHintCount = 6;
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  ClipPtr inner = e.inner("Hmc2", "mcHintPuzzle1");
  e.tapOn(inner->child("btnConfirm"));  // get coins
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_TRUE(e.hosted("Hmc2")->visible());  // still there, behind
  e.shot("earn_over_special_hint");
  e.tapOn(e.earnPanel()->child("mcWatchVideo"));
  e.online->play(sh, Video::Finish);  // the earn panel is open: the pop-up pays
  claim();
  EXPECT_EQ(sh.TotalHintCount, 11);
  e.tapOn(e.earnPanel()->child("btnClose"));
  EXPECT_FALSE(e.earn()->visible());
  ASSERT_TRUE(e.hosted("Hmc2")->visible());
  inner = e.inner("Hmc2", "mcHintPuzzle1");  // offered again: built anew
  EXPECT_EQ(inner->state(), 1);
  // Reopening the offer must not answer the callback; only the confirm below does, recorded as 1
  // for true.
  EXPECT_TRUE(e.answers.empty());
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_EQ(sh.TotalHintCount, 1);
}

TEST_F(Earn, VideosPaidIntoAHelpPanel) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  // Hint at price 10 with 3 coins: 8 keeps it short, 13 closes every panel unanswered.
  sh.LearderValue = 10;
  sh.TotalHintCount = 3;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 1, 1);
  // This button asks for a video directly, without a trip through the earn panel.
  e.tapOn(e.inner("Hmc1", "mcHintPuzzle")->child("btnConfirm1"));
  EXPECT_EQ(e.online->videoRequests, 1);
  e.online->play(sh, Video::Finish);
  EXPECT_EQ(sh.TotalHintCount, 8);
  EXPECT_TRUE(e.hosted("Hmc1")->visible());
  EXPECT_EQ(e.inner("Hmc1", "mcHintPuzzle")->state(), 2);
  e.online->play(sh, Video::Finish);
  EXPECT_EQ(sh.TotalHintCount, 13);
  EXPECT_FALSE(e.hosted("Hmc1")->visible());
  EXPECT_TRUE(e.answers.empty());
  EXPECT_TRUE(e.eco().videoseen);
  // The next affordable request closes at once, unanswered; the one after works.
  sh.TotalHintCount = 30;
  // `videoseen`, left set by the closing above, uses up this request and is cleared by it, so the
  // same call has to be made twice to show the panel.
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  EXPECT_FALSE(e.hosted("Lskip")->visible());
  EXPECT_FALSE(e.eco().videoseen);
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  EXPECT_TRUE(e.hosted("Lskip")->visible());
  e.tapOn(e.inner("Lskip", "mcSkiplevel")->child("btnClose"));
  // Puzzle skip at price 5 with 4 coins: 9 is below the 10 of the check.
  sh.LearderValue = 0;
  sh.TotalHintCount = 4;
  e.eco().deductSkipPuzzleCoins(sh, e.callback(), 2, 1);
  e.online->play(sh, Video::Finish);
  EXPECT_EQ(sh.TotalHintCount, 9);
  EXPECT_TRUE(e.hosted("Smc1")->visible());
  EXPECT_EQ(e.inner("Smc1", "mcSkipPuzzle")->state(), 2);
}

TEST_F(Earn, ALevelSkipShortOfCoinsReopensWhenTheEarnPanelClosesWithEnough) {
  auto& sh = e.sh();
  e.enterEpisode(5, "main1");
  // One video makes 24 + 5 = 29, and the skip takes 25, leaving 4.
  sh.TotalHintCount = 24;
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  e.tapOn(e.inner("Lskip", "mcSkiplevel")->child("btnConfirm"));  // get coins
  // 18 marks the level skip as the pending help while the earn panel is open. It goes back to 0
  // once the offer has reopened.
  EXPECT_EQ(sh.LevelID, 18);
  EXPECT_TRUE(e.hosted("Lskip")->visible());
  // During the trip the keys tab and back keep the pending help.
  e.tapOn(e.earnPanel()->child("key"));
  e.tapOn(e.earnPanel()->child("coin"));
  EXPECT_EQ(sh.selectedState, 18);
  e.online->play(sh, Video::Finish);
  claim();
  EXPECT_EQ(sh.TotalHintCount, 29);
  // Closing the panel triggers the check that finds 29 coins enough and offers the skip again.
  e.tapOn(e.earnPanel()->child("btnClose"));
  ClipPtr inner = e.inner("Lskip", "mcSkiplevel");
  ASSERT_TRUE(e.hosted("Lskip")->visible());
  EXPECT_EQ(inner->state(), 1);
  EXPECT_EQ(sh.LevelID, 0);
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_EQ(sh.TotalHintCount, 4);
  EXPECT_TRUE(sh.levelComplete);
}

TEST_F(Earn, ClosingWithNoHelpPendingResumesTheEpisode) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  // Paused by hand, so the closing has something to undo.
  e.gc->pausevar = true;
  sh.goTo("game page");
  sh.economy().EarnPanelFun(sh);
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_TRUE(e.earnPanel()->child("hidepanel")->visible());  // over an episode other than 1
  e.tapOn(e.earnPanel()->child("btnClose"));
  EXPECT_FALSE(e.gc->pausevar);
  EXPECT_GE(e.gc->count("SupFun"), 1);
  EXPECT_EQ(e.gc->count("gamesound"), 1);
}

}  // namespace
}  // namespace qm::testing
