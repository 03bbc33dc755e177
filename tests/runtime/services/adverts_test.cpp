/*
 * Exercises the desktop and fake advert services over an event queue that the tests drain by hand,
 * often with a manual clock as well. An advert reports Loaded after load, any delay and a drain;
 * show and a further drain then give Shown, and closing it gives the ending. Events keeps the
 * kinds in delivery order, and tests compare whole lists, so an extra, missing or reordered event
 * fails. The consent tests keep the same rhythm of call, drain and check.
 */
#include "runtime/services/adverts.h"

#include <gtest/gtest.h>

namespace qm::services {
namespace {

using K = AdEventKind;

// A presenter the test closes by hand.
struct HeldPresenter : AdvertPresenter {
  std::vector<AdFormat> presented;
  // Empty until the first present(), and replaced by each later one. Calling an empty
  // std::function throws, so tests drain the queue after show() before they call close.
  std::function<void(bool)> close;
  void present(AdFormat f, std::function<void(bool)> onClosed) override {
    presented.push_back(f);
    close = std::move(onClosed);
  }
};

struct Events {
  std::vector<K> kinds;
  // The lambda captures this, so the Events object must stay in place and outlive any delivery to
  // an advert that holds the listener.
  AdListener listener() {
    return [this](const AdEvent& e) { kinds.push_back(e.kind); };
  }
};

class DesktopAdvertsTest : public ::testing::Test {
 protected:
  EventQueue q;
  ManualSchedule clock;
  HeldPresenter presenter;
  // Must stay below q, clock and presenter: members are built in declaration order and this one is
  // given all three. The 500 is the load delay.
  DesktopAdverts ads{q, clock.seam(), &presenter, {"app-id-from-settings", 500}};
  Events ev;

  // Runs a whole load so that the advert comes back ready to show. Advancing by the full 500 makes
  // the load due, the drain delivers Loaded, and clearing kinds lets a test list just the events
  // that follow.
  std::unique_ptr<Advert> loaded(AdFormat f) {
    auto a = ads.createAdvert(f, "unit");
    a->setListener(ev.listener());
    a->load();
    clock.advance(500);
    q.runPending();
    ev.kinds.clear();
    return a;
  }
};

TEST_F(DesktopAdvertsTest, LoadsAfterDelayOnGameClock) {
  auto a = ads.createAdvert(AdFormat::Interstitial, "unit-i");
  a->setListener(ev.listener());
  a->load();
  // Tests both sides of the delay: 499 is one short of 500 and leaves the advert unloaded, and the
  // further 1 makes it due.
  clock.advance(499);
  q.runPending();
  EXPECT_FALSE(a->isLoaded());
  clock.advance(1);
  q.runPending();
  EXPECT_TRUE(a->isLoaded());
  EXPECT_EQ(ev.kinds, std::vector<K>{K::Loaded});
  EXPECT_EQ(a->unitId(), "unit-i");
}

TEST_F(DesktopAdvertsTest, InterstitialShowsThroughPresenterThenDismisses) {
  auto a = loaded(AdFormat::Interstitial);
  a->show();
  EXPECT_TRUE(ev.kinds.empty()) << "nothing is delivered from inside show()";
  q.runPending();
  EXPECT_EQ(ev.kinds, std::vector<K>{K::Shown});
  // An ASSERT, because the test goes on to call close, which would be empty had nothing been
  // presented.
  ASSERT_EQ(presenter.presented, std::vector<AdFormat>{AdFormat::Interstitial});
  EXPECT_FALSE(a->isLoaded()) << "showing uses the advert up";
  presenter.close(true);  // a reward answer means nothing for an interstitial
  presenter.close(true);  // a second answer is ignored
  q.runPending();
  EXPECT_EQ(ev.kinds, (std::vector<K>{K::Shown, K::Dismissed}));
}

TEST_F(DesktopAdvertsTest, RewardedFormatsRewardBeforeDismissalOnlyWhenWatched) {
  for (AdFormat f : {AdFormat::RewardedVideo, AdFormat::RewardedInterstitial}) {
    // Two formats times two answers give four passes, each with a new advert. Only watched=true
    // puts Reward between Shown and Dismissed.
    for (bool watched : {true, false}) {
      auto a = loaded(f);
      a->show();
      q.runPending();
      presenter.close(watched);
      q.runPending();
      std::vector<K> want = watched ? std::vector<K>{K::Shown, K::Reward, K::Dismissed}
                                    : std::vector<K>{K::Shown, K::Dismissed};
      EXPECT_EQ(ev.kinds, want) << adFormatName(f) << " watched=" << watched;
      ev.kinds.clear();
    }
  }
}

TEST_F(DesktopAdvertsTest, ShowWithoutLoadFailsToShow) {
  auto a = ads.createAdvert(AdFormat::RewardedVideo, "unit");
  a->setListener(ev.listener());
  // The failure arrives through the listener after a drain, and the presenter is not called.
  a->show();
  q.runPending();
  EXPECT_EQ(ev.kinds, std::vector<K>{K::FailedToShow});
  EXPECT_TRUE(presenter.presented.empty());
}

TEST_F(DesktopAdvertsTest, DestroyedAdvertDropsPendingEventsAndLateClose) {
  auto a = loaded(AdFormat::RewardedVideo);
  a->show();
  q.runPending();
  // The presenter still holds the close callback here, so the callback outlives its advert.
  // Calling it must add neither Reward nor Dismissed, which leaves the list at Shown.
  a.reset();
  presenter.close(true);
  q.runPending();
  EXPECT_EQ(ev.kinds, std::vector<K>{K::Shown});

  auto b = ads.createAdvert(AdFormat::Interstitial, "unit");
  b->setListener(ev.listener());
  b->load();
  // Destroyed between load() and its delay. Advancing 1000 goes well past 500, so the load falls
  // due with no advert left; the Shown in the list is from the first half.
  b.reset();
  clock.advance(1000);
  q.runPending();  // must not touch the destroyed advert
  EXPECT_EQ(ev.kinds, std::vector<K>{K::Shown});
}

TEST(DesktopAdverts, WithoutPresenterClosesAtOnceWatched) {
  EventQueue q;
  // With an empty schedule and a delay of 0, one drain is enough to finish the load.
  DesktopAdverts ads(q, {}, nullptr, {"app", 0});
  Events ev;
  auto a = ads.createAdvert(AdFormat::RewardedVideo, "unit");
  a->setListener(ev.listener());
  a->load();
  q.runPending();
  a->show();
  // Handling one event may queue another, so this drains until a pass returns 0.
  while (q.runPending() > 0) {
  }
  EXPECT_EQ(ev.kinds, (std::vector<K>{K::Loaded, K::Shown, K::Reward, K::Dismissed}));
}

TEST(DesktopAdverts, ConsentIsSettledAtOnce) {
  EventQueue q;
  // No consent status is given, and the default reads as NotRequired with no form on offer.
  DesktopAdverts ads(q, {}, nullptr, {"app"});
  std::vector<std::string> log;
  ads.requestConsentInfoUpdate([&](Status s) { log.push_back(s ? "updated" : "failed"); });
  EXPECT_TRUE(log.empty());
  q.runPending();
  EXPECT_EQ(log, std::vector<std::string>{"updated"});
  EXPECT_EQ(ads.consentStatus(), ConsentStatus::NotRequired);
  EXPECT_FALSE(ads.consentFormAvailable());
  // The privacy-options path loads a form whatever the status; there is none to load here.
  ads.loadConsentForm([&](Status s) { log.push_back(s ? "form" : "no form"); });
  q.runPending();
  EXPECT_EQ(log.back(), "no form");

  DesktopAdverts asking(q, {}, nullptr, {"app", 0, ConsentStatus::Required});
  // An empty callback is accepted, and the update must still take effect.
  asking.requestConsentInfoUpdate({});
  q.runPending();
  ASSERT_TRUE(asking.consentFormAvailable());
  asking.loadConsentForm([&](Status s) { log.push_back(s ? "form" : "no form"); });
  q.runPending();
  asking.showConsentForm([&] { log.push_back("dismissed"); });
  q.runPending();
  EXPECT_EQ(log.back(), "dismissed");
  EXPECT_EQ(asking.consentStatus(), ConsentStatus::Obtained);
}

TEST(FakeAdverts, ScriptsLoadsShowsAndRecordsCalls) {
  EventQueue q;
  ManualSchedule clock;
  FakeAdverts ads(q, clock.seam());
  ads.formats.erase(AdFormat::RewardedInterstitial);
  // Outcomes are used in order: the first load fails, the second succeeds after 300, and the third
  // finds the script used up and succeeds without a delay. Shows work alike: one "busy", then the
  // fallback.
  ads.loads(AdFormat::Interstitial).then(Outcome::fail("no fill")).then(Outcome::succeed(300));
  ads.shows(AdFormat::Interstitial).then(Outcome::fail("busy"));

  EXPECT_EQ(ads.createAdvert(AdFormat::RewardedInterstitial, "ri"), nullptr);
  auto a = ads.createAdvert(AdFormat::Interstitial, "i1");
  Events ev;
  a->setListener(ev.listener());
  a->load();
  q.runPending();
  a->load();
  q.runPending();
  EXPECT_FALSE(a->isLoaded());
  clock.advance(300);
  q.runPending();
  a->show();  // scripted failure
  q.runPending();
  a->load();
  q.runPending();
  a->show();  // fallback: shown, held on screen
  q.runPending();
  EXPECT_EQ(ev.kinds,
            (std::vector<K>{K::LoadFailed, K::Loaded, K::FailedToShow, K::Loaded, K::Shown}));
  // Returns true only while an advert is on screen, so the second call gives false.
  EXPECT_TRUE(ads.closeShowing(true));
  EXPECT_FALSE(ads.closeShowing(true));
  q.runPending();
  EXPECT_EQ(ev.kinds.back(), K::Dismissed) << "no reward for an interstitial";
  EXPECT_EQ(ads.calls(), (std::vector<std::string>{
                             "create rewarded interstitial ri", "create interstitial i1",
                             "load interstitial i1", "load interstitial i1", "show interstitial i1",
                             "load interstitial i1", "show interstitial i1"}));
}

TEST(FakeAdverts, AutoCloseAndLateEventsOfReplacedObjects) {
  EventQueue q;
  FakeAdverts ads(q);
  ads.autoClose = true;
  Events first, second;
  auto old = ads.createAdvert(AdFormat::RewardedVideo, "r");
  old->setListener(first.listener());
  // Same format and unit as old, yet both adverts stay registered with their own listeners.
  auto fresh = ads.createAdvert(AdFormat::RewardedVideo, "r");
  fresh->setListener(second.listener());
  fresh->load();
  q.runPending();
  fresh->show();
  while (q.runPending() > 0) {
  }
  EXPECT_EQ(second.kinds, (std::vector<K>{K::Loaded, K::Shown, K::Reward, K::Dismissed}));
  ASSERT_EQ(ads.adverts(AdFormat::RewardedVideo).size(), 2u);
  ads.fire(old.get(), {K::LoadFailed, "late"});
  q.runPending();
  EXPECT_EQ(first.kinds, std::vector<K>{K::LoadFailed});
}

TEST(FakeAdverts, ConsentScripts) {
  EventQueue q;
  FakeAdverts ads(q);
  ads.status = ConsentStatus::Required;
  ads.formAvailable = true;
  // Only the update is scripted to fail. Loading the form still succeeds, because formAvailable is
  // set.
  ads.consentUpdates.then(Outcome::fail("offline"));
  std::vector<std::string> log;
  ads.requestConsentInfoUpdate([&](Status s) { log.push_back(s ? "ok" : s.error()); });
  ads.loadConsentForm([&](Status s) { log.push_back(s ? "form" : s.error()); });
  q.runPending();
  ads.showConsentForm([&] { log.push_back("dismissed"); });
  EXPECT_TRUE(ads.dismissConsentForm());
  q.runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"offline", "form", "dismissed"}));
  EXPECT_EQ(ads.consentStatus(), ConsentStatus::Obtained);
  EXPECT_FALSE(ads.dismissConsentForm());
}

}  // namespace
}  // namespace qm::services
