// Adverts: the service's start after the consent step, the privacy options, interstitials at
// task completions and on the game page with their pacing, and rewarded videos.
#include <cstdint>
#include <utility>

#include "online/online_services.h"

namespace qm::online {

using services::AdEvent;
using services::AdEventKind;
using services::AdFormat;
using services::ConsentStatus;

namespace {

// The consent pop-up's spinner runs 116 frames at 24 frames a second before it hides the pop-up.
constexpr int kConsentSpinnerMs = 116 * 1000 / 24 + 1;
constexpr int kTaskAdDelayMs = 2000;

// A clip of the shell, or one placed directly inside one of its hosts (the help panels live in
// the hosts Hmc1, Smc1 and the rest).
ClipPtr shellPanel(const shell::AppShell& sh, std::string_view name) {
  if (ClipPtr c = sh.panel(name)) return c;
  for (size_t i = 0; i < sh.numChildren(); ++i)
    if (ClipPtr host = sh.childAt(i))
      if (ClipPtr c = host->child(name)) return c;
  return nullptr;
}

// A help panel's inner panel, shown at `state` (2: not enough coins).
bool innerAt(const ClipPtr& panel, const char* inner, int state) {
  if (!panel) return false;
  ClipPtr c = panel->child(inner);
  return c && c->state() == state;
}

struct HelpPanel {
  const char* panel;
  const char* inner;
};
constexpr HelpPanel kEarn{"mcEarnCoins", "mcEarnCoins"};
constexpr HelpPanel kHint{"mcHintPuzzleContainer", "mcHintPuzzle"};
constexpr HelpPanel kSpecialHint{"mcHintPuzzleContainer1", "mcHintPuzzle1"};
constexpr HelpPanel kSkip{"mcSkipPuzzleContainer", "mcSkipPuzzle"};

ClipPtr spinnerOf(const shell::AppShell& sh, const HelpPanel& p) {
  ClipPtr panel = shellPanel(sh, p.panel);
  if (!panel) return nullptr;
  ClipPtr inner = panel->child(p.inner);
  return inner ? inner->child("pros1") : nullptr;
}

void startSpinner(const ClipPtr& spinner) {
  if (!spinner) return;
  spinner->setVisible(true);
  spinner->gotoAndPlay(2);
}

void restSpinner(const ClipPtr& spinner) {
  if (!spinner) return;
  spinner->setVisible(false);
  spinner->gotoAndStop(1);
}

}  // namespace

// ---- start-up and consent ----

void OnlineServices::InitAdIronSource(shell::AppShell& shell) {
  // The adapter starts with the service itself, once the consent step has answered.
  use(shell);
}

void OnlineServices::InitAdverts(shell::AppShell& shell) {
  use(shell);
  IWantToSeeVideoNow = false;
  videoads = shell.setting("adverts.interstitial_unit_id");
  Rewaredvideoads = shell.setting("adverts.rewarded_video_unit_id");
  RewaredInterstitialAd = shell.setting("adverts.rewarded_interstitial_unit_id");
  appID = shell.setting("adverts.app_id");
  // No advert is initialised or requested before the consent step has answered ("preloader").
  rewardbtnclk = false;
  // What the monitor last reported stands: a loss reported before this screen is not forgotten.
  networkFailed = monitor && monitor->available() == std::optional<bool>(false);
  if (findingDue_) startupFinding();
}

void OnlineServices::consentInformation_checked(shell::AppShell& shell) {
  use(shell);
  s = false;
  bindNoVideoNotice();
  deps.adverts.requestConsentInfoUpdate(guarded([this](Status st) {
    if (!st) return adintialize();
    const ConsentStatus status = deps.adverts.consentStatus();
    if (status == ConsentStatus::Obtained) {
      sh().consent_showed = true;
      sh().sharedobj3->set("consent_showed", Value(true));
    }
    if (status == ConsentStatus::Required && deps.adverts.consentFormAvailable()) {
      deps.adverts.loadConsentForm(guarded([this](Status loaded) {
        if (loaded) return ump_loadFormSuccessHandler();
        // Consent is needed and was not given: nothing of the advert service starts in this run
        // (rewarded videos answer with the no-video notice), and the next start offers the form
        // again. The privacy-options button may still bring the form, and its close starts it.
      }));
      return;
    }
    adintialize();
  }));
}

void OnlineServices::ump_loadFormSuccessHandler() {
  deps.adverts.showConsentForm(guarded([this] { formDismissedHandler(); }));
}

void OnlineServices::formDismissedHandler() {
  adintialize();
  sh().consent_showed = true;
  sh().sharedobj3->set("consent_showed", Value(true));
  if (ClipPtr notice = sh().panel("adspanel"); notice && notice->visible())
    notice->setVisible(false);
}

void OnlineServices::ShowFun(shell::AppShell& shell) {
  use(shell);
  ClipPtr pop = shell.panel("consentrtpopup");
  if (pop) {
    pop->setVisible(true);
    shell.bringToFront(pop.get());
    if (ClipPtr close = pop->child("btnClose"))
      close->on(EventType::Click, "consentClose", [pop](const Event&) { pop->setVisible(false); });
    if (ClipPtr spin = pop->child("pros")) spin->gotoAndPlay(2);
    // The spinner's run ends the wait when no form comes; a second press starts the run again.
    shell.svc.player.clearTimer(ConsentDrive);
    ConsentDrive = shell.after(kConsentSpinnerMs, [pop] {
      if (ClipPtr spin = pop->child("pros")) spin->gotoAndStop(1);
      pop->setVisible(false);
    });
  }
  deps.adverts.loadConsentForm(guarded([this](Status loaded) {
    if (!loaded) return;
    if (ClipPtr p = sh().panel("consentrtpopup"); p && p->visible()) p->setVisible(false);
    ump_loadFormSuccessHandler();
  }));
}

void OnlineServices::adintialize() {
  if (s) return;
  s = true;
  services::AdvertService& ads = deps.adverts;
  if (!ads.available()) return;
  if (ads.mediationAvailable()) {
    ads.initialiseMediation();
    ads.validateMediationIntegration();
  }
  ads.initialise();
  advertsStarted = true;
  InitInterstitials();
  InitRewarded();
  InitRewardedInterstitials();
}

void OnlineServices::InitInterstitials() {
  if (!deps.adverts.supports(AdFormat::Interstitial)) return;
  auto ad = deps.adverts.createAdvert(AdFormat::Interstitial, videoads);
  if (!ad) return;
  ad->setListener(guarded([this](const AdEvent& e) { onInterstitialEvent(e); }));
  if (interstitial) retired_.push_back(std::move(interstitial));
  interstitial = std::move(ad);
  LoadInterstitials();
}

void OnlineServices::InitRewarded() {
  if (!deps.adverts.supports(AdFormat::RewardedVideo)) return;
  auto ad = deps.adverts.createAdvert(AdFormat::RewardedVideo, Rewaredvideoads);
  if (!ad) return;
  ad->setListener(guarded([this](const AdEvent& e) { onRewardedEvent(e); }));
  if (rewardedVideoAd) retired_.push_back(std::move(rewardedVideoAd));
  rewardedVideoAd = std::move(ad);
  LoadRewarded();
}

void OnlineServices::InitRewardedInterstitials() {
  // Nothing in the game shows it; it is loaded once.
  if (rewardedAd || !deps.adverts.supports(AdFormat::RewardedInterstitial)) return;
  rewardedAd = deps.adverts.createAdvert(AdFormat::RewardedInterstitial, RewaredInterstitialAd);
  if (!rewardedAd) return;
  rewardedAd->setListener([this](const AdEvent& e) {
    if (e.kind == AdEventKind::Dismissed && shell_) shell_->continueFun();
  });
  rewardedAd->load();
}

void OnlineServices::bindNoVideoNotice() {
  ClipPtr notice = sh().panel("adspanel");
  if (!notice) return;
  if (ClipPtr b = notice->child("test_btn"))
    b->on(EventType::Click, "ShowFun", [this](const Event&) { ShowFun(sh()); });
  if (ClipPtr b = notice->child("btnClose"))
    b->on(EventType::Click, "adspanelClose", [notice](const Event&) { notice->setVisible(false); });
}

// ---- interstitials ----

bool OnlineServices::funCheckToShowInterstitialAds() const {
  if (sh().numLastAdsSeenTime == 0) return true;
  // The gap is held as a 32-bit signed number of milliseconds, as the pacing always did.
  const auto gap = static_cast<int32_t>(static_cast<int64_t>(nowMs() - sh().numLastAdsSeenTime));
  return gap >= sh().numInterstitialAdsInterval;
}

void OnlineServices::TaskcompletedFun(shell::AppShell& shell) {
  use(shell);
  // One wait at a time: a task finished while its episode waits behind the overlay joins that
  // wait, and goes on with it, rather than starting a second advert.
  if (shell._isTaskCompletionStage && shell.gamecontainer() &&
      taskEpisode_.lock().get() == shell.gamecontainer()) {
    ++waitingGoOns_;
    return;
  }
  if (!interstitialLoaded()) {
    LoadInterstitials();
    OnlineSeam::TaskcompletedFun(shell);  // the episode goes on at once
    return;
  }
  if (!funCheckToShowInterstitialAds()) {
    OnlineSeam::TaskcompletedFun(shell);
    return;
  }
  shell._isTaskCompletionStage = true;
  waitingGoOns_ = 1;
  if (engine::EpisodeContainer* gc = shell.gamecontainer()) taskEpisode_ = gc->shared_from_this();
  showAdPopUp(true, 1);
  ShowInterstitials();
}

void OnlineServices::TaskcompletedFun2(shell::AppShell& shell) {
  use(shell);
  if (!interstitialLoaded()) {
    LoadInterstitials();
    return;
  }
  if (!funCheckToShowInterstitialAds()) return;
  shell._isTaskCompletionStage = false;
  // A fresh installation's first entry shows none.
  if (shell.initial_level_loaded) ShowInterstitials();
}

void OnlineServices::LoadInterstitials() {
  if (!interstitial) return;
  interstitial->load();
  logFullVideoRequestEvent();
}

void OnlineServices::ShowInterstitials() {
  sh().svc.sound.stopAll();
  if (!interstitialLoaded()) {
    LoadInterstitials();
    // Nothing will show: a waiting episode must not wait for it.
    if (sh()._isTaskCompletionStage) adloadCloseFun(sh());
    return;
  }
  if (!sh()._isTaskCompletionStage) {
    InterstitialShow();
    return;
  }
  // The overlay spins while the episode keeps running behind it.
  sh().after(kTaskAdDelayMs, guarded([this] { InterstitialShow(); }));
}

void OnlineServices::InterstitialShow() {
  // The stamp is taken when the show is asked for: a show that fails still counts.
  sh().numLastAdsSeenTime = nowMs();
  if (!interstitial) {
    if (sh()._isTaskCompletionStage) adloadCloseFun(sh());
    return;
  }
  interstitial->show();
}

void OnlineServices::showAdPopUp(bool show, int state) {
  if (show) {
    if (!adload) adload = sh().getClass("AdLoadMc");
    if (!adload) return;
    if (adload->parent() != &sh() || sh().childAt(sh().numChildren() - 1) != adload)
      sh().addChild(adload);  // on top of everything
    adload->setVisible(true);
    adload->gotoAndStop(state);
    if (state == 1)
      if (ClipPtr spin = adload->child("pros")) spin->gotoAndPlay(1);
    // State 2 offers a way out of the wait.
    if (ClipPtr close = adload->child("close"))
      close->on(EventType::Click, "adloadCloseFun", [this](const Event&) { adloadCloseFun(sh()); });
    return;
  }
  if (!adload) return;
  adload->setVisible(false);
  adload->gotoAndStop(3);
}

void OnlineServices::adloadCloseFun(shell::AppShell& shell) {
  use(shell);
  showAdPopUp(false, 3);
  if (!shell._isTaskCompletionStage) return;
  shell._isTaskCompletionStage = false;
  // Only the episode that is waiting goes on; one left meanwhile is not called, nor its successor.
  const ClipPtr waiting = taskEpisode_.lock();
  taskEpisode_.reset();
  const int goOns = std::exchange(waitingGoOns_, 0);
  engine::EpisodeContainer* gc = shell.gamecontainer();
  if (!waiting || !gc || gc != waiting.get()) return;
  // Each finished task gets its own go-on, once.
  for (int i = 0; i < goOns && shell.gamecontainer() == gc; ++i)
    OnlineSeam::TaskcompletedFun(shell);
}

void OnlineServices::onInterstitialEvent(const AdEvent& e) {
  if (!shell_) return;
  shell::AppShell& shell = *shell_;
  switch (e.kind) {
    case AdEventKind::Loaded:
    case AdEventKind::Reward:
      break;
    case AdEventKind::LoadFailed:
      logFullVideoRequestFailed();
      if (shell._isTaskCompletionStage) adloadCloseFun(shell);
      break;
    case AdEventKind::Shown:
      logFullVideoSuccessEvent();
      shell.advertOpened();
      break;
    case AdEventKind::FailedToShow:
      if (shell._isTaskCompletionStage) adloadCloseFun(shell);
      break;
    case AdEventKind::Dismissed:
      shell.continueFun();
      LoadInterstitials();
      // A task's wait also ends when its episode was left meanwhile: the overlay must not stay.
      if (shell.episodeLoaded() || shell._isTaskCompletionStage) adloadCloseFun(shell);
      break;
  }
}

// ---- rewarded videos ----

void OnlineServices::displayIncentivizedAd(shell::AppShell& shell) {
  use(shell);
  if (!rewardedVideoAd) {
    // No video can come (no advert service, or not started yet): say so, start no spinner.
    rewardbtnclk = true;
    showNoVideoNotice();
    return;
  }
  rewardbtnclk = true;
  ShowRewarded();
  if (ClipPtr earn = shellPanel(shell, kEarn.panel); earn && earn->visible())
    startSpinner(spinnerOf(shell, kEarn));
  if (!shell.episodeLoaded()) return;
  for (const HelpPanel& p : {kSpecialHint, kHint, kSkip}) {
    ClipPtr panel = shellPanel(shell, p.panel);
    if (panel && panel->visible() && innerAt(panel, p.inner, 2)) startSpinner(spinnerOf(shell, p));
  }
}

void OnlineServices::LoadRewarded() {
  if (rewardedVideoAd) rewardedVideoAd->load();
}

void OnlineServices::ShowRewarded() {
  if (rewardedVideoAd && rewardedVideoAd->isLoaded()) {
    rewardedVideoAd->show();
    return;
  }
  IWantToSeeVideoNow = true;
  LoadRewarded();
}

void OnlineServices::stopSpinners() {
  if (!shell_) return;
  restSpinner(spinnerOf(sh(), kEarn));
  if (!sh().episodeLoaded()) return;
  for (const HelpPanel& p : {kHint, kSpecialHint, kSkip})
    if (innerAt(shellPanel(sh(), p.panel), p.inner, 2)) restSpinner(spinnerOf(sh(), p));
}

void OnlineServices::showNoVideoNotice() {
  ClipPtr notice = sh().panel("adspanel");
  rewardbtnclk = false;
  if (!notice) return;
  for (const char* t : {"txt77", "txt78", "txt79"}) toLanguage(notice->child(t), sh().Language);
  notice->setVisible(true);
  sh().bringToFront(notice.get());
}

std::vector<std::string> OnlineServices::rewardPlacements() const {
  if (!sh().episodeLoaded()) return {"NoCoin_Shop"};
  std::vector<std::string> out;
  const bool special = sh().ssst <= 10 && sh().HpuzzNo == 95491;
  if (innerAt(shellPanel(sh(), kHint.panel), kHint.inner, 2))
    out.push_back(special ? "NoCoinPop_videoSpecialHint" : "NoCoinPop_Hint");
  if (innerAt(shellPanel(sh(), kSpecialHint.panel), kSpecialHint.inner, 2))
    out.push_back(special ? "NoCoinPop_videoSpecialHint" : "NoCoinPop_SpecialHint");
  if (innerAt(shellPanel(sh(), kSkip.panel), kSkip.inner, 2)) out.push_back("NoCoinPop_Skip");
  return out;
}

void OnlineServices::onRewardedEvent(const AdEvent& e) {
  if (!shell_) return;
  shell::AppShell& shell = *shell_;
  switch (e.kind) {
    case AdEventKind::Loaded:
      if (IWantToSeeVideoNow) {
        IWantToSeeVideoNow = false;
        if (rewardedVideoAd && rewardedVideoAd->isLoaded()) rewardedVideoAd->show();
      }
      break;
    case AdEventKind::LoadFailed:
      // A video the player did not ask for never comes later: the request ends here.
      IWantToSeeVideoNow = false;
      if (shell.consent_showed && rewardbtnclk) showNoVideoNotice();
      rewardbtnclk = false;
      stopSpinners();
      break;
    case AdEventKind::FailedToShow:
      IWantToSeeVideoNow = false;
      stopSpinners();
      showNoVideoNotice();
      break;
    case AdEventKind::Shown:
      IWantToSeeVideoNow = false;
      rewardbtnclk = false;
      stopSpinners();
      for (const std::string& placement : rewardPlacements()) logRewardVideoOpenedEvent(placement);
      logRewardVideoSuccessEvent();
      shell.advertOpened();
      break;
    case AdEventKind::Reward:
      shell.economy().doWatchVideoAction(shell);
      break;
    case AdEventKind::Dismissed:
      IWantToSeeVideoNow = false;
      rewardbtnclk = false;
      if (ClipPtr notice = shell.panel("adspanel"); notice && notice->visible())
        notice->setVisible(false);
      stopSpinners();
      shell.continueFun();
      LoadRewarded();
      break;
  }
}

}  // namespace qm::online
