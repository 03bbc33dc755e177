// Every analytics event with its exact name and parameters, in the order they are set.
#include <gtest/gtest.h>

#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

using Event = services::FakeAnalytics::Event;

// Table-driven: one started game serves every row, and each row pairs a call with the single event
// it must produce. A new logging method is covered by adding a row; the loop below needs no
// change.
TEST(Analytics, EachEventHasItsNameAndParameters) {
  OnlineFixture f;
  f.start();
  auto& sh = f.shell();
  // Taken after start() and held by reference, as is the shell. The lambdas in the table capture
  // both by reference, so the fixture has to outlive the table; declaring it first ensures that,
  // since locals are destroyed in reverse order.
  online::OnlineServices& o = *f.online;
  struct Case {
    // Building the table sends nothing. The call runs when the loop invokes it, after the recorder
    // has been emptied.
    std::function<void()> send;
    // The event name first, then its key and value pairs.
    Event expected;
  };
  // The expected strings are spelled out because they follow no single pattern: RATE_YES carries
  // the content type RATING_EVENT_YES, and some names mix hyphens, underscores and case. Arguments
  // mostly pass through unchanged, but logSpendCoinsEvent joins its two, so "0" and "4" give the
  // one parameter "0_in_L4".
  const Case cases[] = {
      {[&] { o.logAppOpen(sh); }, {"app_open", {{"value", "Player Entry"}}}},
      {[&] { o.logLanguageEvent(sh, "french"); },
       {"LANGUAGE", {{"item_id", "french"}, {"content_type", "LANGUAGE SELECTED"}}}},
      {[&] { o.logPlayerTypeEvent(sh, "EXPERT_PLAYER"); },
       {"PLAYER_TYPE", {{"item_id", "EXPERT_PLAYER"}, {"content_type", "PLAYER_TYPE"}}}},
      {[&] { o.logLevelStartEvent(sh, "4"); },
       {"LEVEL_START", {{"level_name", "4"}, {"content_type", "LEVEL_STARTED"}}}},
      {[&] { o.logLevelEndEvent(sh, "4"); },
       {"LEVEL_END", {{"level_name", "4"}, {"content_type", "LEVEL_ENDED"}}}},
      {[&] { o.logSpendCoinsEvent(sh, "0", "4"); }, {"COINS_SPENT", {{"item_id", "0_in_L4"}}}},
      {[&] { o.logLeveldownload(sh, "level_download :7"); },
       {"LEVEL_DOWNLOAD", {{"item_id", "level_download :7"}, {"content_type", "LEVEL_DOWNLOAD"}}}},
      {[&] { o.logLevelbulkdownload(sh, "level_bulk_download :2"); },
       {"LEVEL_BULK_DOWNLOAD",
        {{"item_id", "level_bulk_download :2"}, {"content_type", "LEVEL_BULK_DOWNLOAD"}}}},
      {[&] { o.logGameVexoserver(sh, "Level7"); },
       {"Vexo_GAME_SERVER", {{"level_name", "Level7"}, {"content_type", "Vexo_GAME_SERVER"}}}},
      {[&] { o.logGameCLOUDserver(sh, "ingamepromotion"); },
       {"CLOUD_SERVER", {{"level_name", "ingamepromotion"}, {"content_type", "CLOUD_SERVER"}}}},
      {[&] { o.logDailyRewardAdEvent(sh, "DAILYREWARD_FREEKEY"); },
       {"Daily_RewardAd",
        {{"item_id", "DAILYREWARD_FREEKEY"}, {"content_type", "Daily_RewardAd"}}}},
      {[&] { o.logDailyRewardFreeClose(sh, "Free_Hint, trueFree_Key, false"); },
       {"DailyRewardFreeClose",
        {{"item_id", "Free_Hint, trueFree_Key, false"}, {"content_type", "DailyRewardFreeClose"}}}},
      {[&] { o.logHintcoinUsedEvent(sh, "skip_puzzle"); },
       {"HINT_CASH", {{"item_id", "skip_puzzle"}, {"content_type", "HINT_CASH"}}}},
      {[&] { o.logRatingYesEvent(sh, "RATEUS_YES 3"); },
       {"RATE_YES", {{"item_id", "RATEUS_YES 3"}, {"content_type", "RATING_EVENT_YES"}}}},
      {[&] { o.logRatingNoEvent(sh, "RATEUS_NO 3"); },
       {"RATE_NO", {{"item_id", "RATEUS_NO 3"}, {"content_type", "RATING_EVENT_NO"}}}},
      {[&] { o.logRatingEvent(sh, "RateLevel"); },
       {"RATE", {{"item_id", "RateLevel"}, {"content_type", "RATING_EVENT"}}}},
      {[&] { o.logMoreGameNewsEvent(sh, "NEWS_A1"); },
       {"MOREGAME_NEWS", {{"item_id", "NEWS_A1"}, {"content_type", "MOREGAME_NEWS_EVENT"}}}},
      {[&] { o.logMoreGamesEvent(sh, "more_newspage"); },
       {"MORE_GAMES", {{"item_id", "more_newspage"}, {"content_type", "MORE_GAMES"}}}},
      {[&] { o.logMoreGameTitlePage(sh, "Tide news"); },
       {"TITLE_MOREGAMES", {{"item_id", "Tide news"}}}},
      {[&] { o.logGamecongrate_promo("Tide"); },
       {"CONG_PROMO", {{"level_name", "Tide"}, {"content_type", "CONG_PROMO"}}}},
      {[&] { o.logGamepause_promo("Tide"); },
       {"PAUSE_PROMO", {{"level_name", "Tide"}, {"content_type", "PAUSE_PROMO"}}}},
      {[&] { o.logGamedeactivate_promo("Tide"); },
       {"DEACTIVATE_PROMO", {{"level_name", "Tide"}, {"content_type", "DEACTIVATE_PROMO"}}}},
      {[&] { o.logGameExit_promo("Tide"); },
       {"EXIT_PROMO", {{"level_name", "Tide"}, {"content_type", "EXIT_PROMO"}}}},
      {[&] { o.logGameoffline_promo("Offline Title"); },
       {"OFFLINE_PROMO", {{"level_name", "Offline Title"}, {"content_type", "OFFLINE_PROMO"}}}},
      {[&] { o.logFullVideoRequestEvent(); },
       {"INTERSTITIAL_AD-REQUEST",
        {{"item_id", "INTERSTITIAL_AD"}, {"content_type", "INTERSTITIAL_AD_REQUEST"}}}},
      {[&] { o.logFullVideoRequestFailed(); },
       {"INTERSTITIAL_AD-FAIL",
        {{"item_id", "INTERSTITIAL_AD"}, {"content_type", "INTERSTITIAL_AD_FAILED"}}}},
      {[&] { o.logFullVideoSuccessEvent(); },
       {"INTERSTITIAL_AD-SUCCESS",
        {{"item_id", "INTERSTITIAL_AD"}, {"content_type", "INTERSTITIAL_AD_SUCCESS"}}}},
      {[&] { o.logRewardVideoOpenedEvent("NoCoinPop_Skip"); },
       {"REWARDED_AD_OPEN", {{"item_id", "NoCoinPop_Skip"}, {"content_type", "REWARD_AD_OPEN"}}}},
      {[&] { o.logRewardVideoSuccessEvent(); },
       {"REWARDED_AD-SUCCESS", {{"item_id", "REWARD_AD"}, {"content_type", "REWARD_AD_SUCCESS"}}}},
  };
  for (const Case& c : cases) {
    // Names the row in any failure message, as the assertions are the same lines for all of them.
    SCOPED_TRACE(c.expected.name);
    // Drops whatever startup or the previous row recorded, so that the count and index 0 below
    // refer to this row alone.
    f.analytics->clear();
    c.send();
    // Catches both a missing event and a duplicate. It must be an ASSERT: with an empty list,
    // indexing element 0 on the next line would be out of range.
    ASSERT_EQ(f.analytics->events().size(), 1u);
    // An EXPECT, so one wrong row does not keep the later rows from being checked.
    EXPECT_EQ(f.analytics->events()[0], c.expected);
  }
}

// Analytics is optional to the launch: a failed initialisation must neither hold up the way to the
// title nor silence later events.
TEST(Analytics, AFailedStartGoesOnAndEventsAreStillSent) {
  OnlineFixture f;
  f.toTitle([](OnlineFixture& o) {
    // Set inside the toTitle callback so that the failure is already in place when the launch
    // initialises analytics.
    o.analytics->initialisations.then(services::Outcome::fail("no project"));
  });
  EXPECT_EQ(f.shell().screen(), shell::kTitle);
  // Events logged on the way to the title would otherwise add to the count.
  f.analytics->clear();
  f.shell().online().logRatingEvent(f.shell(), "RateLevel");
  // The count is enough here; the table test above covers this event's name and parameters.
  EXPECT_EQ(f.analytics->events().size(), 1u);
}

}  // namespace
}  // namespace qm::testing
