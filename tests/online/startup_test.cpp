// The start-up chain's online steps: their order, consent before the first advert request, push
// registration by authorisation, and the network monitor's reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

using services::ConsentStatus;
using services::PushAuthorisation;

size_t indexOf(const std::vector<std::string>& calls, const std::string& prefix) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return i;
  return calls.size();
}

TEST(OnlineStartup, ConsentIsAnsweredBeforeTheFirstAdvertIsInitialisedOrRequested) {
  OnlineFixture f;
  f.toTitle();
  const auto& calls = f.adverts->calls();
  const size_t consent = indexOf(calls, "consent update");
  ASSERT_LT(consent, calls.size());
  EXPECT_EQ(consent, 0u) << "nothing of the advert service runs before the consent step";
  for (const char* later : {"initialise mediation", "initialise", "create interstitial",
                            "load interstitial", "create rewarded video", "load rewarded video",
                            "create rewarded interstitial", "load rewarded interstitial"})
    EXPECT_LT(consent, indexOf(calls, later)) << later;
  // Created once each: the consent answer starts the service, the second start does nothing.
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(),
                    [](const std::string& c) { return c.rfind("create interstitial", 0) == 0; }),
      1);
  EXPECT_EQ(f.online->videoads, "ca-app-pub-0000000000000000/0000000001");
  EXPECT_TRUE(f.online->interstitialLoaded());
  // The other services of the chain, each once.
  EXPECT_EQ(f.analytics->initialiseCalls(), 1);
  EXPECT_TRUE(f.push->config().has_value());
  ASSERT_NE(f.online->monitor, nullptr);
  EXPECT_TRUE(f.online->monitor->running());
  // The app-open event on "Maintitle", once, with only its value.
  int opens = 0;
  for (const auto& e : f.analytics->events()) {
    if (e.name != "app_open") continue;
    ++opens;
    EXPECT_EQ(e.params, (services::AnalyticsParams{{"value", "Player Entry"}}));
  }
  EXPECT_EQ(opens, 1);
}

// What each consent answer does to consent_showed and to the adverts.
TEST(OnlineStartup, ConsentAnswersTable) {
  struct Case {
    const char* name;
    ConsentStatus status;
    bool form;
    bool updateFails;
    bool formFails;
    bool showedAfter;
    bool formShown;
    bool adverts = true;  // the service starts and requests its adverts
  };
  const Case cases[] = {
      {"obtained", ConsentStatus::Obtained, false, false, false, true, false},
      {"not required", ConsentStatus::NotRequired, false, false, false, false, false},
      {"required, no form", ConsentStatus::Required, false, false, false, false, false},
      {"required with a form", ConsentStatus::Required, true, false, false, true, true},
      {"update fails", ConsentStatus::Required, true, true, false, false, false},
      {"form fails to load", ConsentStatus::Required, true, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineFixture f;
    f.toTitle([&c](OnlineFixture& o) {
      o.adverts->status = c.status;
      o.adverts->formAvailable = c.form;
      if (c.updateFails) o.adverts->consentUpdates.then(services::Outcome::fail("offline"));
      if (c.formFails) o.adverts->formLoads.then(services::Outcome::fail("no form"));
    });
    const auto& calls = f.adverts->calls();
    EXPECT_EQ(indexOf(calls, "show consent form") < calls.size(), c.formShown);
    if (c.formShown) {
      // The form is up: no advert yet, until the player closes it.
      EXPECT_EQ(indexOf(calls, "create interstitial"), calls.size());
      EXPECT_FALSE(f.shell().consent_showed);
      ASSERT_TRUE(f.adverts->dismissConsentForm());
      f.wait(10);
    }
    EXPECT_EQ(f.shell().consent_showed, c.showedAfter);
    EXPECT_EQ(f.shell().sharedobj3->get("consent_showed").toBool(), c.showedAfter);
    if (c.adverts) {
      EXPECT_LT(indexOf(f.adverts->calls(), "load interstitial"), f.adverts->calls().size());
    } else {
      EXPECT_EQ(f.adverts->calls(),
                (std::vector<std::string>{"consent update", "load consent form"}))
          << "nothing of the advert service starts without consent";
    }
  }
}

// Consent needed and its form failing: no advert is asked for in that run, a rewarded video
// answers with the no-video notice, and the next start offers the form again.
TEST(OnlineStartup, WithoutConsentNoAdvertIsRequestedAndTheFormComesAgain) {
  OnlineFixture f;
  auto required = [](OnlineFixture& o) {
    o.adverts->status = ConsentStatus::Required;
    o.adverts->formAvailable = true;
  };
  f.toTitle([&](OnlineFixture& o) {
    required(o);
    o.adverts->formLoads.then(services::Outcome::fail("no form"));
  });
  f.shell().online().displayIncentivizedAd(f.shell());
  f.wait(10);
  EXPECT_TRUE(f.shell().panel("adspanel")->visible());
  EXPECT_EQ(f.adverts->calls(), (std::vector<std::string>{"consent update", "load consent form"}));
  f.toTitle(required);
  EXPECT_LT(indexOf(f.adverts->calls(), "show consent form"), f.adverts->calls().size());
  ASSERT_TRUE(f.adverts->dismissConsentForm());
  f.wait(10);
  EXPECT_TRUE(f.shell().consent_showed);
  EXPECT_LT(indexOf(f.adverts->calls(), "load interstitial"), f.adverts->calls().size());
}

TEST(OnlineStartup, ThePrivacyOptionsWaitHidesItselfWhenNoFormComes) {
  OnlineFixture f;
  f.toTitle();
  const size_t creates =
      std::count_if(f.adverts->calls().begin(), f.adverts->calls().end(),
                    [](const std::string& c) { return c.rfind("create", 0) == 0; });
  f.shell().online().ShowFun(f.shell());
  ClipPtr pop = f.shell().panel("consentrtpopup");
  EXPECT_TRUE(pop->visible());
  f.wait(4700);
  EXPECT_TRUE(pop->visible());
  f.wait(200);
  EXPECT_FALSE(pop->visible()) << "the spinner's run of about 4.8 s ends the wait";
  // Pressed again part-way, the wait runs its whole time from the second press.
  f.shell().online().ShowFun(f.shell());
  f.wait(3000);
  f.shell().online().ShowFun(f.shell());
  f.wait(3000);
  EXPECT_TRUE(pop->visible());
  f.wait(2000);
  EXPECT_FALSE(pop->visible());
  // With a form, closing it sets consent_showed and creates no advert a third time.
  f.adverts->formAvailable = true;
  f.shell().online().ShowFun(f.shell());
  f.wait(10);
  EXPECT_FALSE(pop->visible());
  ASSERT_TRUE(f.adverts->dismissConsentForm());
  f.wait(10);
  EXPECT_TRUE(f.shell().consent_showed);
  EXPECT_EQ(std::count_if(f.adverts->calls().begin(), f.adverts->calls().end(),
                          [](const std::string& c) { return c.rfind("create", 0) == 0; }),
            static_cast<long>(creates));
}

TEST(OnlineStartup, PushRegistersOnlyWhenAuthorisedAndRemembersADenial) {
  struct Case {
    PushAuthorisation status;
    bool deniedBefore;
    bool prompt, registers, deniedAfter;
  };
  const Case cases[] = {
      {PushAuthorisation::NotDetermined, false, true, false, false},
      {PushAuthorisation::NotDetermined, true, false, false, true},
      {PushAuthorisation::Authorised, true, false, true, true},
      {PushAuthorisation::Denied, false, false, false, true},
      {PushAuthorisation::Other, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    OnlineFixture f;
    f.toTitle([&c](OnlineFixture& o) {
      o.push->status = c.status;
      o.shell().isNotificationDenied = c.deniedBefore;
    });
    const auto& calls = f.push->calls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "request authorisation") != calls.end(),
              c.prompt);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "register") != calls.end(), c.registers);
    EXPECT_EQ(f.shell().isNotificationDenied, c.deniedAfter);
  }
  // The category and the channel, as declared.
  OnlineFixture f;
  f.toTitle();
  const auto& config = *f.push->config();
  ASSERT_EQ(config.categories.size(), 1u);
  EXPECT_EQ(config.categories[0].id, "INVITE_CATEGORY");
  ASSERT_EQ(config.categories[0].actions.size(), 2u);
  EXPECT_EQ(config.categories[0].actions[0].id, "ACCEPT_IDENTIFIER");
  EXPECT_TRUE(config.categories[0].actions[1].destructive);
  ASSERT_EQ(config.channels.size(), 1u);
  EXPECT_EQ(config.channels[0].id, "test_channel");
  EXPECT_EQ(config.channels[0].name, "Test Channel");
}

// The device token is an identifier: after a registration it is in no diagnostic, no analytics
// event and no saved record.
TEST(OnlineStartup, TheDeviceTokenIsNeverLoggedStoredOrSent) {
  const std::string token = "device-token-7f3a9c";
  std::vector<std::string> warnings;
  OnlineFixture f;
  f.toTitle([&](OnlineFixture& o) {
    o.push->status = PushAuthorisation::Authorised;
    o.push->token = token;
    o.host->player().context().warn = [&warnings](const std::string& m) { warnings.push_back(m); };
  });
  f.wait(100);
  auto& sh = f.shell();
  ASSERT_NE(std::find(f.push->calls().begin(), f.push->calls().end(), "register"),
            f.push->calls().end());
  sh.MainStorage();
  for (const std::string& w : warnings) EXPECT_EQ(w.find(token), std::string::npos) << w;
  for (const auto& e : f.analytics->events())
    for (const auto& [key, value] : e.params) EXPECT_EQ(value.find(token), std::string::npos);
  const auto text = toJson(Value(sh.sharedobj3));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find(token), std::string::npos);
  const auto file = sh.svc.storage.read("quillmere.conf");
  ASSERT_TRUE(file);
  EXPECT_EQ(std::string(file->begin(), file->end()).find(token), std::string::npos);
}

TEST(OnlineStartup, ANetworkLossBeforeAdmobIsKept) {
  // The monitor's first report, at "ganalytics", is a loss; "admob" does not reset it to online.
  OnlineFixture f;
  f.start([](OnlineFixture& o) { o.reach->setNetwork(false); });
  ASSERT_TRUE(f.until(shell::kPreloader));
  EXPECT_TRUE(f.shell().online().isNetworkFailed(f.shell()));
  f.reach->setNetwork(true);
  f.wait(10);
  EXPECT_FALSE(f.shell().online().isNetworkFailed(f.shell()));
}

TEST(OnlineNetwork, LossAndReturnAsTheMonitorReports) {
  OnlineFixture f;
  f.toTitle([](OnlineFixture& o) {
    o.adverts->loads(services::AdFormat::Interstitial).then(services::Outcome::fail("no fill"));
  });
  auto& sh = f.shell();
  ASSERT_FALSE(f.online->interstitialLoaded());
  // A recovery while the flag is clear does nothing.
  f.adverts->clearCalls();
  f.reach->setNetwork(true);
  f.wait(10);
  EXPECT_TRUE(f.adverts->calls().empty());
  // Loss on the selection page with a queued download: the no-internet pop-up.
  sh.goTo("selectionLevel");
  sh.download_progressArr->push_back(Value(7));
  f.reach->setNetwork(false);
  f.wait(10);
  EXPECT_TRUE(sh.online().isNetworkFailed(sh));
  EXPECT_TRUE(sh.panel("nointernet_popup")->visible());
  // Back: a new interstitial (none loaded) and the flag cleared.
  f.reach->setNetwork(true);
  f.wait(10);
  EXPECT_FALSE(sh.online().isNetworkFailed(sh));
  EXPECT_EQ(f.count(f.adverts->calls(), "load interstitial ca-app-pub-0000000000000000/0000000001"),
            1);
  EXPECT_EQ(sh.level_download, 7);
  // With one loaded, a recovery requests none.
  f.reach->setNetwork(false);
  f.wait(10);
  f.adverts->clearCalls();
  ASSERT_TRUE(f.online->interstitialLoaded());
  f.reach->setNetwork(true);
  f.wait(10);
  EXPECT_TRUE(f.adverts->calls().empty());
}

}  // namespace
}  // namespace qm::testing
