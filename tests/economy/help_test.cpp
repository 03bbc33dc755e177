// Help prices, bought-help keys and the six help requests with their panels and charges.
#include <gtest/gtest.h>

#include "tests/economy/economy_fixture.h"

namespace qm::testing {
namespace {

using economy::boughtHelpKey;
using economy::pricesFor;

// The six rows stand at both ends of the three price tiers: 0 to 4, 5 to 9 and 10 to 24 completed
// episodes. Moving a tier edge by one breaks a row.
TEST(HelpPrices, FollowTheTierOfCompletedEpisodes) {
  struct Row {
    int completed, hint, walk, skipBig, skip, video;
  };
  const Row rows[] = {{0, 5, 10, 10, 5, 5},   {4, 5, 10, 10, 5, 5},     {5, 5, 20, 20, 10, 10},
                      {9, 5, 20, 20, 10, 10}, {10, 10, 40, 40, 20, 20}, {24, 10, 40, 40, 20, 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.completed);
    // The flag picks between the two skip prices: with 9 completed, true gives a skip of 20 and
    // false gives 10. The other prices are checked on the true result alone.
    const auto big = pricesFor(r.completed, true), small = pricesFor(r.completed, false);
    EXPECT_EQ(big.hint, r.hint);
    EXPECT_EQ(big.walkthrough, r.walk);
    EXPECT_EQ(big.skip, r.skipBig);
    EXPECT_EQ(small.skip, r.skip);
    EXPECT_EQ(big.video, r.video);
  }
}

// The key is the two numbers written side by side, so 3 and 12 give "312". The pairs (1, 12) and
// (11, 2) both come out as "112".
TEST(HelpKeys, AreTheEpisodeThenTheNumberWithNothingBetween) {
  EXPECT_EQ(boughtHelpKey(3, 12), "312");
  EXPECT_EQ(boughtHelpKey(3, 1), "31");
  // Two pairs can share a key; they then count as one bought help.
  EXPECT_EQ(boughtHelpKey(1, 12), boughtHelpKey(11, 2));
}

// GoogleTest builds a new Help for each test, so every case below starts from its own started
// game, and coins, lists and recorded answers do not carry over from one test to the next.
struct Help : ::testing::Test {
  EconomyFixture e;
  void SetUp() override { e.start(); }
};

// At equal progress the zoom52 scene costs twice what main1 costs: with 4 completed it is 10
// against 5. The close-up zoom3 is priced like main1, so being in a close-up is not enough to
// raise the price.
TEST_F(Help, PricesFollowTheSceneOfTheLoadedEpisode) {
  auto& sh = e.sh();
  struct Row {
    int completed;
    const char* label;  // "" no episode
    int skip;
  };
  const Row rows[] = {{4, "zoom52", 10},  {5, "zoom52", 20}, {9, "zoom52", 20},
                      {10, "zoom52", 40}, {4, "main1", 5},   {5, "main1", 10},
                      {10, "main1", 20},  {4, "zoom3", 5},   {7, "", 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.label) + " " + std::to_string(r.completed));
    if (*r.label) {
      // The episode is entered once, on the first labelled row, and later rows just move to
      // another scene. The row with no label comes last because it leaves the episode.
      if (!e.gc) e.enterEpisode(2, r.label);
      e.at(r.label);
    } else if (e.gc) {
      e.leaveEpisode();
    }
    // Setting the progress does not by itself refresh the prices this test reads. DeductionValue
    // has to run after it, and after the scene change, to fill the REQUIRED fields.
    sh.LearderValue = r.completed;
    e.eco().DeductionValue(sh);
    EXPECT_EQ(sh.REQUIRED_SKIP_PUZZLE_COINS, r.skip);
  }
  // "Maintitle" priced the saved tier with no episode: the higher skip price.
  EXPECT_EQ(sh.REQUIRED_NEWHINT_PUZZLE_COINS1, 10);
}

// The whole course of a paid hint: the request opens a panel, the confirm button takes the coins,
// lists the key and answers 1, and a second request for the same key skips both the panel and the
// charge.
TEST_F(Help, AHintBoughtWithFiveCoinsIsFreeNextTime) {
  auto& sh = e.sh();
  e.enterEpisode(3, "main1");
  sh.TotalHintCount = 5;
  // The last argument is the hint's kind. Kind 1 is listed in ZSarrShownHint and added to the
  // episode's spending, while kind 0, tested below, does neither.
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 3, 12, 1);
  ClipPtr inner = e.inner("Hmc1", "mcHintPuzzle");
  EXPECT_TRUE(e.hosted("Hmc1")->visible());
  // State 1 is the offer shown when the coins cover the price, and state 2 the one shown when they
  // fall short. Five coins at a price of 5 is the exact edge, so equal must count as enough.
  EXPECT_EQ(inner->state(), 1);
  EXPECT_TRUE(inner->child("txt3")->visible());
  EXPECT_FALSE(inner->child("txt4")->visible());
  EXPECT_EQ(sh.selectedState, 7);
  e.shot("hint_confirm");
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_EQ(sh.TotalHintCount, 0);
  EXPECT_EQ(e.gc->floatText->text(), "5");
  EXPECT_EQ(e.spent(3), 5);
  EXPECT_TRUE(e.listed(sh.ZSarrShownHint, "312"));
  EXPECT_FALSE(e.hosted("Hmc1")->visible());
  EXPECT_EQ(e.gc->count("SupFun"), 1);
  e.f.wait(250);
  EXPECT_EQ(e.gc->count("enabletrue"), 1);
  // A quarter of the way in time, the float has eased out well past a quarter of its rise
  // (a linear float would stand at 32.5).
  ClipPtr num = e.gc->floatText->parent()->shared_from_this();
  // The eased value is 130 * (1 - 0.5625) = 56.9, so the tolerance of 8 accepts about 48.9 to
  // 64.9. That leaves room for frame timing and still rules out the linear 32.5.
  EXPECT_NEAR(num->y(), 130 * (1 - 0.75 * 0.75), 8);
  // The float has run its course.
  e.f.wait(1200);
  // By now 1450 ms have passed on a run of about 1000 ms. The clip must be back at 0, not left at
  // the top of its rise. Holding it in a ClipPtr keeps it readable after the float ends.
  EXPECT_EQ(num->y(), 0);

  // Asking again: answered at once, for nothing, with no coins left.
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 3, 12, 1);
  EXPECT_EQ(e.answers, (std::vector<int>{1, 1}));
  EXPECT_EQ(sh.TotalHintCount, 0);
  EXPECT_EQ(e.spent(3), 5);
  EXPECT_FALSE(e.hosted("Hmc1")->visible());
  // The saved record holds the list and the coins.
  EXPECT_EQ(sh.sharedobj3->get("TotalHintCount").toNumber(), 0);
}

// A kind 0 hint is still paid for, 20 - 5 = 15 coins, yet the episode's spending stays 0. Coins
// taken and spending counted are therefore separate figures.
TEST_F(Help, AKindZeroHintIsListedApartAndNotCounted) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  sh.TotalHintCount = 20;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 4, 0);
  e.tapOn(e.inner("Hmc1", "mcHintPuzzle")->child("btnConfirm"));
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_TRUE(e.listed(sh.SarrShownHint, "24"));
  EXPECT_FALSE(e.listed(sh.ZSarrShownHint, "24"));
  EXPECT_EQ(sh.TotalHintCount, 15);
  EXPECT_EQ(e.spent(2), 0);
}

// The short panel has two ways out with different results: closing answers 0, while asking for
// coins hides the panel, opens the earn panel and gives no answer at that point.
TEST_F(Help, TheHintPanelShortOfCoinsClosesOrSendsToTheEarnPanelUnanswered) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  sh.LearderValue = 10;  // price 10
  sh.TotalHintCount = 4;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 5, 1);
  ClipPtr inner = e.inner("Hmc1", "mcHintPuzzle");
  EXPECT_EQ(inner->state(), 2);
  e.shot("hint_short");
  e.tapOn(inner->child("btnClose"));
  EXPECT_EQ(e.answers, std::vector<int>{0});
  EXPECT_FALSE(e.hosted("Hmc1")->visible());

  // The refused hint was not listed, so the same key can be requested again and meets the same
  // short panel.
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 5, 1);
  e.tapOn(inner->child("btnConfirm"));  // get coins
  EXPECT_FALSE(e.hosted("Hmc1")->visible());
  EXPECT_TRUE(e.earn()->visible());
  // LevelID tells which request led to the earn panel: 7 for this hint, 1 for the puzzle skip and
  // 53 for the special hint in the tests below.
  EXPECT_EQ(sh.LevelID, 7);
  // The single 0 comes from the earlier close, so going to the earn panel has added nothing.
  EXPECT_EQ(e.answers, std::vector<int>{0});
  EXPECT_EQ(sh.TotalHintCount, 4);
}

TEST_F(Help, TheDontAskBoxAtPriceFiveMakesLaterHintsChargeAtOnce) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  sh.TotalHintCount = 30;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 1, 1);
  ClipPtr inner = e.inner("Hmc1", "mcHintPuzzle");
  e.tapOn(inner->child("chk_box"));
  EXPECT_EQ(inner->child("chk_box")->state(), 2);
  EXPECT_TRUE(sh.dontshow_hintvar2);
  // The saved value is read before the panel is closed, so the tick must be stored at the tap
  // itself and not on confirming.
  EXPECT_TRUE(sh.sharedobj3->get("dontshow_hintvar2").toBool());
  e.shot("hint_box_ticked");
  e.tapOn(inner->child("btnClose"));
  // The box was ticked at price 5, but it also covers the price of 10 that this progress brings:
  // 30 - 10 = 20. No DeductionValue call stands between, so the request has to work out the price
  // anew.
  sh.LearderValue = 10;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 2, 1);
  EXPECT_EQ(e.answers, (std::vector<int>{0, 1}));
  EXPECT_EQ(sh.TotalHintCount, 20);
  // An ASSERT stops the test here if the list is empty, since the next check reads element 0.
  ASSERT_EQ(e.online->events.size(), 1u);
  EXPECT_EQ(e.online->events[0],
            std::make_pair(std::string("HINT_CASH"), std::string("video_hint")));
}

// The spending rises by the ordinary price of 5 although no coins are taken, and the float shows
// "0". The hint is granted even with an empty purse, and without a panel.
TEST_F(Help, ABeginnersHintInEpisodeOneIsFreeAndCountsFive) {
  auto& sh = e.sh();
  sh.BiginnerPlayer = true;
  e.enterEpisode(1, "main1");
  sh.TotalHintCount = 0;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 1, 3, 2);
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_EQ(sh.TotalHintCount, 0);
  EXPECT_EQ(e.gc->floatText->text(), "0");
  EXPECT_EQ(e.spent(1), 5);
  EXPECT_FALSE(e.hosted("Hmc1")->visible());
  // In episode 2 the same player pays.
  e.leaveEpisode();
  e.enterEpisode(2, "main1");
  // Five coins cover the price, so state 1 here means the panel is waiting for a confirm. The
  // count of answers stays at the one from episode 1.
  sh.TotalHintCount = 5;
  e.eco().deductHintPuzzleCoins(sh, e.callback(), 2, 3, 2);
  EXPECT_EQ(e.inner("Hmc1", "mcHintPuzzle")->state(), 1);
  EXPECT_EQ(e.answers.size(), 1u);
}

TEST_F(Help, TheSpecialHintByCoins) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main2");
  // 0 coins: straight to the earn panel, no answer.
  sh.TotalHintCount = 0;
  // The listed key is made from the episode and the room of the scene, so main2 in episode 2 gives
  // "22". The 20 passed here does not enter it. This hint costs 10 where the ordinary one costs 5.
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  EXPECT_FALSE(e.hosted("Hmc2")->visible());
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_TRUE(e.answers.empty());
  e.tapOn(e.earnPanel()->child("btnClose"));
  // 9 coins: not enough.
  sh.TotalHintCount = 9;
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  EXPECT_TRUE(e.hosted("Hmc2")->visible());
  EXPECT_EQ(e.inner("Hmc2", "mcHintPuzzle1")->state(), 2);
  EXPECT_FALSE(e.inner("Hmc2", "mcHintPuzzle1")->child("pros1")->visible());
  e.shot("special_hint_short");
  e.tapOn(e.inner("Hmc2", "mcHintPuzzle1")->child("btnClose"));
  EXPECT_EQ(e.answers, std::vector<int>{0});
  // 10 with the box ticked: charged at once and logged.
  sh.TotalHintCount = 10;
  sh.dontshow_hintvar1 = true;
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  EXPECT_EQ(e.answers, (std::vector<int>{0, 1}));
  EXPECT_EQ(sh.TotalHintCount, 0);
  EXPECT_TRUE(e.listed(sh.ZnewSarrShownHint, "22"));
  EXPECT_EQ(e.spent(2), 10);
  ASSERT_EQ(e.online->events.size(), 1u);
  EXPECT_EQ(e.online->events[0].second, "special_hint");
  // Listed: answered at once, free.
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  EXPECT_EQ(e.answers, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(sh.TotalHintCount, 0);
  // From a close-up the room of the previous request is kept.
  e.at("zoom3");
  sh.TotalHintCount = 10;
  // With the box off, 10 coins would bring up the confirm panel for a hint not yet bought. The
  // fourth answer therefore shows that the kept room led back to the listed key "22".
  sh.dontshow_hintvar1 = false;
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  EXPECT_EQ(e.eco().HpuzzNo1, 2);
  EXPECT_EQ(e.answers.size(), 4u);
}

TEST_F(Help, ThePuzzleSkip) {
  auto& sh = e.sh();
  e.enterEpisode(4, "zoom52");
  sh.TotalHintCount = 12;
  e.eco().deductSkipPuzzleCoins(sh, e.callback(), 4, 2);
  ClipPtr inner = e.inner("Smc1", "mcSkipPuzzle");
  EXPECT_EQ(inner->state(), 1);
  EXPECT_TRUE(inner->child("txt1")->visible());  // 10 coins
  EXPECT_FALSE(inner->child("txt44")->visible());
  // The flag is raised by hand so that the check after the confirm can see the skip clear it.
  e.gc->pausevar = true;
  e.shot("skip_confirm");
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_EQ(sh.TotalHintCount, 2);
  EXPECT_TRUE(e.listed(sh.SSKarrShownHint, "42"));
  EXPECT_EQ(e.spent(4), 10);
  EXPECT_FALSE(e.gc->pausevar);
  // Listed: the episode calls reduceSkip, answered at once, nothing counted.
  e.eco().reduceSkip(sh, e.callback(), 4, 2);
  EXPECT_EQ(e.answers, (std::vector<int>{1, 1}));
  EXPECT_EQ(e.spent(4), 10);
  // Short: state 2; get coins hides it for good.
  e.at("main1");
  sh.TotalHintCount = 0;
  e.eco().deductSkipPuzzleCoins(sh, e.callback(), 4, 3);
  // Unlike the special hint and the level skip, a puzzle skip with 0 coins still shows its own
  // short panel first. The clip fetched at the first opening is still the one in use here.
  EXPECT_EQ(inner->state(), 2);
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_FALSE(e.hosted("Smc1")->visible());
  EXPECT_EQ(sh.LevelID, 1);
  // With 50 coins the skip could now be paid for. Raising them before the earn panel closes shows
  // that the skip panel does not return even then.
  sh.TotalHintCount = 50;
  e.tapOn(e.earnPanel()->child("btnClose"));
  EXPECT_FALSE(e.hosted("Smc1")->visible());
  EXPECT_EQ(e.answers.size(), 2u);
}

// Each free skip adds 25 to the spending, whether of a puzzle or a level, so the two make 50 while
// the 3 coins stay untouched.
TEST_F(Help, ABeginnersSkipsInEpisodeOneAreFreeAndCountTwentyFive) {
  auto& sh = e.sh();
  sh.BiginnerPlayer = true;
  e.enterEpisode(1, "main1");
  sh.TotalHintCount = 3;
  e.eco().deductSkipPuzzleCoins(sh, e.callback(), 1, 1);
  EXPECT_EQ(e.answers, std::vector<int>{1});
  EXPECT_EQ(e.spent(1), 25);
  EXPECT_FALSE(e.hosted("Smc1")->visible());
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  EXPECT_EQ(e.answers, (std::vector<int>{1, 1}));
  EXPECT_EQ(sh.TotalHintCount, 3);
  EXPECT_EQ(e.spent(1), 50);
  // The free level skip answers 1 but leaves the completion flag and the skip count alone. The
  // paid one in the next test sets both.
  EXPECT_FALSE(sh.levelComplete);
  EXPECT_EQ(sh.levelSkipCount, 0);
}

TEST_F(Help, TheLevelSkipByCoins) {
  auto& sh = e.sh();
  e.enterEpisode(5, "main1");
  sh.TotalHintCount = 24;
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  ClipPtr inner = e.inner("Lskip", "mcSkiplevel");
  EXPECT_TRUE(e.hosted("Lskip")->visible());
  EXPECT_EQ(inner->state(), 2);
  e.shot("level_skip_short");
  e.tapOn(inner->child("btnClose"));
  EXPECT_EQ(e.answers, std::vector<int>{0});
  // The price is 25, so 24 gave the short panel and 25 is just enough, leaving 0.
  sh.TotalHintCount = 25;
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  inner = e.inner("Lskip", "mcSkiplevel");  // each opening builds the panel anew
  EXPECT_EQ(inner->state(), 1);
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_EQ(e.answers, (std::vector<int>{0, 1}));
  EXPECT_TRUE(sh.levelComplete);
  EXPECT_EQ(sh.levelSkipCount, 1);
  EXPECT_EQ(sh.TotalHintCount, 0);
  EXPECT_EQ(e.spent(5), 25);
  EXPECT_TRUE(sh.sharedobj3->get("levelComplete").toBool());
  // 0 coins: the earn panel, no answer.
  e.eco().deductSkiplevelkeys(sh, 1, e.callback());
  EXPECT_FALSE(e.hosted("Lskip")->visible());
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_EQ(e.answers.size(), 2u);
}

TEST_F(Help, TheWalkthroughOfEpisodeOneDuringTheTutorialIsFreeAndListed) {
  auto& sh = e.sh();
  e.enterEpisode(1, "main1");
  // This flag belongs to the loaded episode, so it can be set only after enterEpisode has created
  // one.
  e.gc->toturial4 = false;
  sh.TotalHintCount = 0;
  e.eco().walkthroughFun(sh, 1);
  ClipPtr panel = e.hosted("Wmc1");
  EXPECT_TRUE(panel->visible());
  EXPECT_EQ(panel->state(), 3);
  e.shot("walkthrough_free");
  e.tapOn(panel->child("btnConfirm"));
  ASSERT_EQ(e.links().opened().size(), 1u);
  EXPECT_EQ(e.links().opened()[0].url, sh.setting("walkthrough.episode.1"));
  EXPECT_TRUE(shell::AppShell::arrayHolds(sh.arrWalkthroughEnabled, 1));
  EXPECT_FALSE(panel->visible());
  EXPECT_EQ(e.spent(1), 0);
}

TEST_F(Help, APaidWalkthroughAddsNothingToTheSpending) {
  auto& sh = e.sh();
  e.enterEpisode(6, "main1");
  // Six completed episodes fall in the middle tier, where a walkthrough costs 20, so the purse is
  // emptied exactly.
  sh.LearderValue = 6;
  sh.TotalHintCount = 20;
  e.eco().walkthroughFun(sh, 6);
  ClipPtr panel = e.hosted("Wmc1");
  EXPECT_EQ(panel->state(), 1);
  EXPECT_TRUE(panel->child("txtb1")->visible());
  EXPECT_FALSE(panel->child("txt1")->visible());
  e.tapOn(panel->child("btnConfirm"));
  EXPECT_EQ(sh.TotalHintCount, 0);
  EXPECT_EQ(e.spent(6), 0);
  ASSERT_EQ(e.links().opened().size(), 1u);
  EXPECT_EQ(e.links().opened()[0].url, sh.setting("walkthrough.episode.6"));
  // With the box ticked the next one is charged and opened at once, and logs nothing.
  e.links().clear();
  sh.dontshow_videovar = true;
  sh.TotalHintCount = 20;
  e.eco().walkthroughFun(sh, 8);
  EXPECT_FALSE(panel->visible());
  EXPECT_EQ(sh.TotalHintCount, 0);
  ASSERT_EQ(e.links().opened().size(), 1u);
  EXPECT_TRUE(e.online->events.empty());
  // Short of the price: the earn panel on its coins tab, nothing charged.
  e.links().clear();
  // The last charge left 0 coins and the box is still ticked, so the tick skips the question but
  // not the check that the price can be paid.
  e.eco().walkthroughFun(sh, 7);
  EXPECT_FALSE(panel->visible());
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_EQ(e.earnPanel()->state(), 1);
  EXPECT_TRUE(e.links().opened().empty());
}

TEST_F(Help, ThePuzzleVideoIsPricedListedAndOpened) {
  auto& sh = e.sh();
  e.enterEpisode(3, "main1");
  // PuzzleVideoFun takes no numbers: it uses the loaded episode, 3, and this field, 1. Together
  // they give the key "31" and the name of the setting that holds the address.
  e.gc->videoID1 = 1;
  sh.TotalHintCount = 8;
  e.eco().PuzzleVideoFun(sh);
  ClipPtr inner = e.inner("Vmc1", "mcVideoPuzzle");
  EXPECT_EQ(inner->state(), 1);
  EXPECT_TRUE(inner->child("txtb2")->visible());  // 5 coins
  e.shot("puzzle_video_confirm");
  e.tapOn(inner->child("btnConfirm"));
  EXPECT_EQ(sh.TotalHintCount, 3);
  EXPECT_EQ(e.spent(3), 5);
  EXPECT_TRUE(e.listed(sh.arrpuzzvideoEnabled, "31"));
  ASSERT_EQ(e.links().opened().size(), 1u);
  EXPECT_EQ(e.links().opened()[0].url, sh.setting("puzzle_video.episode.3.puzzle.1"));
  // Bought: free state 3.
  e.eco().PuzzleVideoFun(sh);
  inner = e.inner("Vmc1", "mcVideoPuzzle");  // each opening builds the panel anew
  EXPECT_EQ(inner->state(), 3);
  // A puzzle with no video is not offered: nothing shows, nothing is taken.
  e.tapOn(inner->child("btnClose"));
  e.gc->videoID1 = 3;
  // The case rests on this setting having no address. If one is ever added, the test stops here
  // and does not fail misleadingly further down.
  ASSERT_TRUE(sh.setting("puzzle_video.episode.3.puzzle.3").empty());
  e.eco().PuzzleVideoFun(sh);
  EXPECT_FALSE(e.hosted("Vmc1")->visible());
  EXPECT_EQ(sh.TotalHintCount, 3);
  EXPECT_FALSE(sh.economy().hasPuzzleVideo(sh, 3, 3));
  EXPECT_TRUE(sh.economy().hasPuzzleVideo(sh, 3, 1));
  EXPECT_FALSE(sh.economy().hasPuzzleVideo(sh, 99, 1));  // past the table: no address
}

// A request is left hanging at the earn panel, then its episode is left. Closing the panel
// afterwards must neither answer nor charge.
TEST_F(Help, AnAnswerIsNeverDeliveredIntoALeftEpisode) {
  auto& sh = e.sh();
  e.enterEpisode(2, "main1");
  sh.TotalHintCount = 6;
  e.eco().deductnewHintPuzzleCoins(sh, e.callback(), 2, 20);
  e.tapOn(e.inner("Hmc2", "mcHintPuzzle1")->child("btnConfirm"));  // 6 < 10: get coins
  EXPECT_TRUE(e.earn()->visible());
  EXPECT_EQ(sh.LevelID, 53);
  e.leaveEpisode();
  // Twenty coins would cover the price of 10, so a request that was still pending could now go
  // through. The empty answers and the untouched 20 show that it was dropped.
  sh.TotalHintCount = 20;
  e.tapOn(e.earnPanel()->child("btnClose"));
  EXPECT_TRUE(e.answers.empty());
  // Both request markers are back at 0, so nothing of the old request is left for a later episode
  // to pick up.
  EXPECT_EQ(sh.LevelID, 0);
  EXPECT_EQ(sh.selectedState, 0);
  EXPECT_EQ(sh.TotalHintCount, 20);
}

}  // namespace
}  // namespace qm::testing
