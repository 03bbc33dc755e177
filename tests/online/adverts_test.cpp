// Interstitials at task completions and on the game page with their pacing, and rewarded videos.
#include <gtest/gtest.h>

#include "economy/economy.h"
#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

using services::AdFormat;
using services::Outcome;

// Entries looked up in the call log of the fake service. If the log were worded differently the
// counts would drop to 0, and checks that expect 0 would pass for the wrong reason.
constexpr const char* kInterstitialLoad =
    "load interstitial ca-app-pub-0000000000000000/0000000001";
constexpr const char* kInterstitialShow =
    "show interstitial ca-app-pub-0000000000000000/0000000001";

// Counts over the whole log since the start or the last clearCalls, so the number is cumulative: a
// second advert makes it 2.
int shows(OnlineFixture& f) {
  return f.count(f.adverts->calls(), kInterstitialShow);
}

TEST(Interstitials, ATaskWaitsTwoSecondsBehindTheOverlayThenContinuesOnceAfterTheAdvert) {
  OnlineFixture f;
  f.toTitle();
  auto& sh = f.shell();
  CountingEpisode& ep = f.loadEpisode();
  // Needed for the overlay path: with nothing loaded the task goes on at once and the wait is
  // never entered.
  ASSERT_TRUE(f.online->interstitialLoaded());
  sh.online().TaskcompletedFun(sh);
  ASSERT_NE(f.online->adload, nullptr);
  EXPECT_TRUE(f.online->adload->visible());
  EXPECT_EQ(f.online->adload->state(), 1);
  EXPECT_TRUE(sh._isTaskCompletionStage);
  // 1990 ms and then 20 ms more bracket the two-second wait: nothing may be shown at 1990, and the
  // advert must be up at 2010.
  f.wait(1990);
  EXPECT_EQ(shows(f), 0);
  EXPECT_EQ(ep.continued, 0);
  f.wait(20);
  EXPECT_EQ(shows(f), 1);
  EXPECT_EQ(ep.continued, 0) << "the episode waits while the advert is up";
  f.wait(10);
  EXPECT_EQ(f.eventNames().back(), "INTERSTITIAL_AD-SUCCESS");
  ASSERT_TRUE(f.adverts->closeShowing(false));
  f.wait(10);
  EXPECT_EQ(ep.continued, 1);
  EXPECT_FALSE(f.online->adload->visible());
  EXPECT_FALSE(sh._isTaskCompletionStage);
  // Reloaded after the dismissal.
  EXPECT_GE(f.count(f.adverts->calls(), kInterstitialLoad), 2);
}

TEST(Interstitials, PacingIsTenMinutesFromTheRequestToShow) {
  OnlineFixture f;
  // Setting autoClose, even to false, makes the advert close by itself: continued reaches 1 below
  // without a closeShowing call. Left unset, as in the test before, the advert stays up until the
  // test closes it.
  f.toTitle([](OnlineFixture& o) { o.adverts->autoClose = false; });
  auto& sh = f.shell();
  CountingEpisode& ep = f.loadEpisode();
  sh.online().TaskcompletedFun(sh);
  f.wait(2100);
  ASSERT_EQ(shows(f), 1);
  ASSERT_EQ(ep.continued, 1);
  const double stamp = sh.numLastAdsSeenTime;
  // Tasks inside the interval continue at once, whether or not one is loaded.
  f.wait(10);
  ASSERT_TRUE(f.online->interstitialLoaded());
  // The player's clock runs in microseconds and the stamp in milliseconds, hence the division by
  // 1000. If the stamp is 110 ms old, 599890 ms are left; waiting one less puts the next task at
  // 599999 ms, and the later wait(1) at exactly 600000.
  const int64_t gapLeft = 600000 - static_cast<int64_t>(f.host->player().now() / 1000 - stamp);
  f.wait(static_cast<int>(gapLeft - 1));
  // This task must leave the stamp alone. If it renewed the time, the task 1 ms later would count
  // as inside a new interval and show nothing.
  sh.online().TaskcompletedFun(sh);
  EXPECT_EQ(ep.continued, 2) << "1 ms short of the interval";
  EXPECT_FALSE(f.online->adload->visible());
  f.wait(1);
  sh.online().TaskcompletedFun(sh);
  EXPECT_EQ(ep.continued, 2) << "exactly 600000 ms: shown";
  EXPECT_TRUE(f.online->adload->visible());
  f.wait(2100);
  EXPECT_EQ(shows(f), 2);
  EXPECT_EQ(ep.continued, 3);
}

// Tasks finished while one waits behind the overlay share that wait: one advert, and every task
// gets its own go-on, once.
TEST(Interstitials, TasksFinishedDuringTheWaitShareItAndEachGoesOnOnce) {
  // With four tasks the calls come at 0, 400, 800 and 1200 ms, all inside the two seconds begun by
  // the first.
  for (int tasks : {2, 4}) {
    SCOPED_TRACE(tasks);
    OnlineFixture f;
    f.toTitle();
    auto& sh = f.shell();
    CountingEpisode& ep = f.loadEpisode();
    for (int i = 0; i < tasks; ++i) {
      sh.online().TaskcompletedFun(sh);
      f.wait(400);
    }
    // Long enough to expose separate waits: with four tasks the time reaches 3600 ms, while a wait
    // begun by the last task would end at 3200 and add a second show.
    f.wait(2000);
    EXPECT_EQ(shows(f), 1);
    EXPECT_EQ(ep.continued, 0);
    ASSERT_TRUE(f.adverts->closeShowing(false));
    f.wait(10);
    EXPECT_EQ(ep.continued, tasks);
    EXPECT_FALSE(sh._isTaskCompletionStage);
    // The next one inside the interval goes on at once, alone.
    sh.online().TaskcompletedFun(sh);
    EXPECT_EQ(ep.continued, tasks + 1);
    // Outlasts another two-second wait, so a timer left running would show its advert or call the
    // episode again before the checks.
    f.wait(3000);
    EXPECT_EQ(shows(f), 1);
    EXPECT_EQ(ep.continued, tasks + 1);
  }
}

TEST(Interstitials, FailuresNeverLeaveTheEpisodeWaiting) {
  struct Case {
    const char* name;
    bool nothingLoaded;
    bool showFails;
  };
  for (const Case& c : {Case{"nothing loaded", true, false}, Case{"show fails", false, true}}) {
    SCOPED_TRACE(c.name);
    OnlineFixture f;
    // The outcomes are scripted before the start-up runs, so the failed load is the start-up's own
    // and the task then finds nothing loaded.
    f.toTitle([&c](OnlineFixture& o) {
      if (c.nothingLoaded) o.adverts->loads(AdFormat::Interstitial).then(Outcome::fail("no fill"));
      if (c.showFails) o.adverts->shows(AdFormat::Interstitial).then(Outcome::fail("cannot show"));
    });
    auto& sh = f.shell();
    CountingEpisode& ep = f.loadEpisode();
    // Drops the start-up's load from the log; the count of 1 below is then the request made by the
    // task itself.
    f.adverts->clearCalls();
    sh.online().TaskcompletedFun(sh);
    if (c.nothingLoaded) {
      EXPECT_EQ(ep.continued, 1) << "at once";
      EXPECT_EQ(f.count(f.adverts->calls(), kInterstitialLoad), 1) << "and one is requested";
      EXPECT_EQ(f.eventNames().back(), "INTERSTITIAL_AD-REQUEST");
      // The remaining checks concern a failed show, which cannot happen when nothing was loaded.
      continue;
    }
    f.wait(2010);
    f.wait(10);
    EXPECT_EQ(ep.continued, 1) << "a failed show continues at once";
    EXPECT_FALSE(f.online->adload->visible());
    // It still counts for the pacing: a loaded one is not due.
    f.online->LoadInterstitials();
    f.wait(10);
    // With an advert ready, the interval is the one reason left for going on at once. This shows
    // that the failed attempt also set the time of the last advert.
    ASSERT_TRUE(f.online->interstitialLoaded());
    sh.online().TaskcompletedFun(sh);
    EXPECT_EQ(ep.continued, 2);
    EXPECT_FALSE(f.online->adload->visible());
  }
}

// The failure arrives while the task is still waiting behind the overlay. The episode must go on
// at that moment, and the wait still running must not call it a second time.
TEST(Interstitials, ALoadFailureAtTheStageContinuesTheEpisode) {
  OnlineFixture f;
  f.toTitle();
  auto& sh = f.shell();
  CountingEpisode& ep = f.loadEpisode();
  sh.online().TaskcompletedFun(sh);
  // The advert object fails its load before the show (a late event of the service).
  f.adverts->fire(f.online->interstitial.get(), {services::AdEventKind::LoadFailed, "expired"});
  f.wait(10);
  EXPECT_EQ(ep.continued, 1);
  EXPECT_EQ(f.eventNames().back(), "INTERSTITIAL_AD-FAIL");
  EXPECT_FALSE(sh._isTaskCompletionStage);
  // Runs past the end of the original two seconds, where a second call would come from.
  f.wait(2100);
  EXPECT_EQ(ep.continued, 1) << "exactly one call per task";
}

// The player quits the episode during the two seconds before the advert (the back key's exit
// panel): the advert still comes, but its close ends the wait and lifts the overlay, and no later
// episode is told of the old one's task.
TEST(Interstitials, AnEpisodeLeftWhileItsAdvertIsDueIsNotCalledAndTheOverlayGoes) {
  OnlineFixture f;
  f.toTitle();
  auto& sh = f.shell();
  CountingEpisode& left = f.loadEpisode();
  // Keeps the left episode alive after it is taken off MC1 and after loadEpisode makes another, so
  // that reading left.continued through the reference stays valid.
  const auto keepLeft = f.episode;
  sh.online().TaskcompletedFun(sh);
  ASSERT_TRUE(f.online->adload->visible());
  f.wait(500);
  sh.panel("MC1")->childAt(0)->removeFromParent();
  // 500 ms and 1600 ms together pass the two-second mark, so the advert appears after the episode
  // has gone.
  f.wait(1600);
  ASSERT_EQ(shows(f), 1);
  ASSERT_TRUE(f.adverts->closeShowing(false));
  f.wait(10);
  EXPECT_FALSE(f.online->adload->visible()) << "nothing covers the title";
  EXPECT_FALSE(sh._isTaskCompletionStage);
  EXPECT_EQ(left.continued, 0);
  // The next episode's own task goes on as usual, once.
  CountingEpisode& next = f.loadEpisode();
  sh.online().TaskcompletedFun(sh);
  // No wait is needed: the advert just shown has started the interval, so this task goes on within
  // the call.
  EXPECT_EQ(next.continued, 1);
  EXPECT_EQ(left.continued, 0);
}

TEST(Interstitials, TheGamePageShowsNoneOnAFreshInstallation) {
  for (bool handedOverBefore : {false, true}) {
    SCOPED_TRACE(handedOverBefore);
    OnlineFixture f;
    f.toTitle([](OnlineFixture& o) { o.adverts->autoClose = false; });
    auto& sh = f.shell();
    sh.initial_level_loaded = handedOverBefore;
    // Unlike TaskcompletedFun, this path has no two-second wait: the advert is shown within the
    // next 10 ms.
    sh.online().TaskcompletedFun2(sh);
    f.wait(10);
    EXPECT_EQ(shows(f), handedOverBefore ? 1 : 0);
    // The time of the last advert stays 0 when none was attempted, so the suppressed one does not
    // start the interval.
    EXPECT_EQ(sh.numLastAdsSeenTime != 0, handedOverBefore);
  }
  // Nothing loaded: a request, nothing shown.
  OnlineFixture f;
  f.toTitle([](OnlineFixture& o) {
    o.adverts->loads(AdFormat::Interstitial).then(Outcome::fail("no fill"));
  });
  // Lifts the fresh-installation rule, so that the missing advert is the sole reason for showing
  // none.
  f.shell().initial_level_loaded = true;
  f.adverts->clearCalls();
  f.shell().online().TaskcompletedFun2(f.shell());
  EXPECT_EQ(f.count(f.adverts->calls(), kInterstitialLoad), 1);
  EXPECT_EQ(shows(f), 0);
}

TEST(Interstitials, WithoutAnAdvertServiceATaskStillContinues) {
  OnlineFixture f;
  f.toTitle([](OnlineFixture& o) { o.adverts->serviceAvailable = false; });
  CountingEpisode& ep = f.loadEpisode();
  f.shell().online().TaskcompletedFun(f.shell());
  // Checked without advancing the clock: the go-on must come within the call, since no event of
  // the service can be expected to bring it.
  EXPECT_EQ(ep.continued, 1);
}

// ---- rewarded videos ----

// The earn panel with its spinner, as the economy lays it out.
ClipPtr earnPanel(OnlineFixture& f) {
  // The outer and the inner clip share one name, and the spinner sits inside the inner one. It
  // starts hidden, so seeing it after a request proves that the request turned it on.
  DisplayContext* ctx = &f.host->player().context();
  ClipPtr panel = Clip::make(ctx), inner = Clip::make(ctx, 2), spinner = Clip::make(ctx, 8);
  panel->setName("mcEarnCoins");
  inner->setName("mcEarnCoins");
  spinner->setName("pros1");
  spinner->setVisible(false);
  inner->addChild(spinner);
  panel->addChild(inner);
  f.shell().addChild(panel);
  return spinner;
}

TEST(RewardedVideos, AFinishedVideoPaysOnceAndStopsTheSpinner) {
  OnlineFixture f;
  // Here autoClose is true, which ends the video as finished and earns the reward; false would end
  // it early.
  f.toTitle([](OnlineFixture& o) { o.adverts->autoClose = true; });
  ClipPtr spinner = earnPanel(f);
  f.shell().online().displayIncentivizedAd(f.shell());
  EXPECT_TRUE(spinner->visible());
  f.wait(10);
  EXPECT_EQ(f.paid, 1);
  EXPECT_FALSE(spinner->visible());
  EXPECT_EQ(spinner->state(), 1);
  const auto names = f.eventNames();
  // Guards the index arithmetic below, as size() - 2 on an unsigned size would wrap round with
  // fewer than two events.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "REWARDED_AD_OPEN");
  // Names and events run in parallel, so the position of the open event in the names also finds
  // its parameters. The placement is the value of the first one.
  EXPECT_EQ(f.analytics->events()[names.size() - 2].params.front().second, "NoCoin_Shop");
  EXPECT_EQ(names.back(), "REWARDED_AD-SUCCESS");
  // Leaves time for a late or repeated event, which must not pay a second time.
  f.wait(100);
  EXPECT_EQ(f.paid, 1);
}

TEST(RewardedVideos, AnEarlyCloseOrAFailurePaysNothingAndStopsTheSpinner) {
  struct Case {
    const char* name;
    bool early, loadFails, showFails, consent;
    bool notice;
  };
  // The last column tells whether the notice panel is expected. A video closed early gives none,
  // and a failed load gives one only once the consent has been seen.
  const Case cases[] = {
      {"closed early", true, false, false, true, false},
      {"load fails, consent seen", false, true, false, true, true},
      {"load fails, no consent yet", false, true, false, false, false},
      {"show fails", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineFixture f;
    f.toTitle([&c](OnlineFixture& o) {
      o.shell().consent_showed = c.consent;
      if (c.showFails) o.adverts->shows(AdFormat::RewardedVideo).then(Outcome::fail("no"));
    });
    // Two failures are scripted because two loads follow. Closing the start-up's video triggers a
    // reload, which takes the first; the request below finds nothing loaded, asks again and takes
    // the second.
    if (c.loadFails) {
      // The video of the start-up has gone (shown elsewhere); the next loads fail.
      f.adverts->loads(AdFormat::RewardedVideo)
          .then(Outcome::fail("no fill"))
          .then(Outcome::fail("no fill"));
      f.online->rewardedVideoAd->show();
      f.adverts->closeShowing(false);
      f.wait(10);
    }
    ClipPtr spinner = earnPanel(f);
    f.shell().online().displayIncentivizedAd(f.shell());
    f.wait(10);
    if (c.early) {
      ASSERT_TRUE(f.adverts->closeShowing(false));
    }
    f.wait(10);
    EXPECT_EQ(f.paid, 0);
    EXPECT_FALSE(spinner->visible());
    EXPECT_EQ(f.shell().panel("adspanel")->visible(), c.notice);
    // Both marks of a pending request must be down after each ending, or a later load could still
    // be taken for one the player asked for.
    EXPECT_FALSE(f.online->IWantToSeeVideoNow);
    EXPECT_FALSE(f.online->rewardbtnclk);
  }
}

TEST(RewardedVideos, NoVideoAppearsThatThePlayerDidNotAskFor) {
  OnlineFixture f;
  f.toTitle([](OnlineFixture& o) { o.shell().consent_showed = true; });
  // The reload after a video fails silently (nobody asked); a request then fails with the notice.
  f.adverts->loads(AdFormat::RewardedVideo)
      .then(Outcome::fail("no fill"))
      .then(Outcome::fail("no fill"));
  // Uses up the video loaded at the start. The reload after its close takes the first scripted
  // failure, and the request further down takes the second.
  f.online->rewardedVideoAd->show();
  f.wait(10);
  f.adverts->closeShowing(false);
  f.wait(10);
  EXPECT_FALSE(f.shell().panel("adspanel")->visible());
  f.shell().online().displayIncentivizedAd(f.shell());
  f.wait(10);
  EXPECT_TRUE(f.shell().panel("adspanel")->visible());
  // Hidden by hand so that the last check of the test can see a new notice and not this one.
  f.shell().panel("adspanel")->setVisible(false);
  // A later load that succeeds shows nothing.
  f.adverts->clearCalls();
  // The request before this load has failed and is over. If it were still pending, the successful
  // load would put a video on the screen unasked.
  f.online->LoadRewarded();
  f.wait(10);
  EXPECT_TRUE(f.online->rewardedVideoAd->isLoaded());
  EXPECT_EQ(
      f.count(f.adverts->calls(), "show rewarded video ca-app-pub-0000000000000000/0000000002"), 0);
  // After a served video, a failed reload shows no notice: the request was served.
  f.adverts->loads(AdFormat::RewardedVideo).then(Outcome::fail("no fill"));
  f.shell().online().displayIncentivizedAd(f.shell());
  f.wait(10);
  // The finished video pays, and the reload after it meets the scripted failure. The request has
  // been served by then, so that failure must stay silent.
  ASSERT_TRUE(f.adverts->closeShowing(true));
  f.wait(10);
  EXPECT_EQ(f.paid, 1);
  EXPECT_FALSE(f.shell().panel("adspanel")->visible());
}

TEST(RewardedVideos, PlacementsDuringAnEpisodeFollowTheHelpPanels) {
  struct Case {
    const char* name;
    int episode;
    int hintNo;
    bool hint, special, skip;
    std::vector<std::string> placements;
  };
  // Each row sets which panels stand at state 2 and lists the placements expected, in order.
  // Number 95491 turns the hint's placement into the special one in episode 10 but not in 11,
  // where the hint and special panels send one event each. With no panel at state 2 nothing is
  // sent, though the video still runs.
  const Case cases[] = {
      {"none at not-enough", 3, 0, false, false, false, {}},
      {"hint", 3, 1, true, false, false, {"NoCoinPop_Hint"}},
      {"hint, special number", 10, 95491, true, false, false, {"NoCoinPop_videoSpecialHint"}},
      {"episode 11 never special",
       11,
       95491,
       true,
       true,
       false,
       {"NoCoinPop_Hint", "NoCoinPop_SpecialHint"}},
      {"skip", 5, 0, false, false, true, {"NoCoinPop_Skip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineFixture f;
    f.toTitle([](OnlineFixture& o) { o.adverts->autoClose = true; });
    auto& sh = f.shell();
    f.loadEpisode();
    sh.ssst = c.episode;
    sh.HpuzzNo = c.hintNo;
    DisplayContext* ctx = &f.host->player().context();
    // Builds a host clip with the named panel inside it, the nesting in which the panels are
    // looked up. The host is attached to the shell so that it can be found by name.
    auto panel = [&](const char* name, const char* inner, bool atNotEnough) {
      ClipPtr p = Clip::make(ctx), i = Clip::make(ctx, 2);
      p->setName(name);
      i->setName(inner);
      i->gotoAndStop(atNotEnough ? 2 : 1);
      p->addChild(i);
      p->setVisible(false);  // hidden panels left at state 2 still count
      sh.addChild(p);
    };
    // All three panels exist in every case and differ in state alone, so a placement depends on
    // the state and not on the panel being there.
    panel("mcHintPuzzleContainer", "mcHintPuzzle", c.hint);
    panel("mcHintPuzzleContainer1", "mcHintPuzzle1", c.special);
    panel("mcSkipPuzzleContainer", "mcSkipPuzzle", c.skip);
    // Removes the events of the start-up and the episode, leaving those of this one request.
    f.analytics->clear();
    sh.online().displayIncentivizedAd(sh);
    f.wait(10);
    std::vector<std::string> got;
    for (const auto& e : f.analytics->events())
      if (e.name == "REWARDED_AD_OPEN") got.push_back(e.params.front().second);
    // Compares the whole list, so a surplus event or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(got, c.placements);
    EXPECT_EQ(f.eventNames().back(), "REWARDED_AD-SUCCESS");
  }
}

// The game's own help panels, as "Maintitle" builds them in their hosts: a video asked from the
// hint panel short of coins spins that panel's spinner, sends its placement and stops the spinner.
TEST(RewardedVideos, TheGamesOwnHintPanelSpinsAndSendsItsPlacement) {
  OnlineFixture f;
  // Puts the real economy in place before the title is built, so that the panels tested are its
  // own and not clips made by the test.
  f.toTitle([](OnlineFixture& o) { o.shell().setEconomy(std::make_unique<economy::Economy>()); });
  auto& sh = f.shell();
  f.loadEpisode();
  sh.ssst = 3;
  // With no hints left, the deduction below cannot be met and the panel moves to state 2, the one
  // that offers the video.
  sh.TotalHintCount = 0;
  sh.economy().deductHintPuzzleCoins(
      sh, [](bool) {}, 3, 95491, 1);
  ClipPtr inner = sh.panel("Hmc1")->childAt(0)->child("mcHintPuzzle");
  ASSERT_EQ(inner->state(), 2);
  f.online->stopSpinners();
  f.analytics->clear();
  tap(f, inner->child("btnConfirm1"));
  f.wait(10);
  ClipPtr spinner = inner->child("pros1");
  EXPECT_FALSE(spinner->visible()) << "the shown video stops the panel's spinner";
  std::vector<std::string> got;
  for (const auto& e : f.analytics->events())
    if (e.name == "REWARDED_AD_OPEN") got.push_back(e.params.front().second);
  EXPECT_EQ(got, std::vector<std::string>{"NoCoinPop_videoSpecialHint"});
  ASSERT_TRUE(f.adverts->closeShowing(true));
  f.wait(10);
  // The finished video raises the hints from 0 to 5, which shows that the reward reaches the real
  // economy.
  EXPECT_EQ(sh.TotalHintCount, 5);
}

}  // namespace
}  // namespace qm::testing
