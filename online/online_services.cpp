/*
 * Passes the game's analytics events on, registers the device for push notifications and reacts to
 * the network going and coming back. The start-up calls store the shell through use(), and the
 * push and network listeners do nothing while none is stored. The event methods build their
 * parameters and hand them to event(), which needs no shell. Network reports meet in
 * onConnection(), where networkFailed remembers a loss so that recovery work runs once per outage.
 */
#include "online/online_services.h"

namespace qm::online {

using services::AnalyticsParams;
using services::kParamContentType;
using services::kParamItemId;
using services::kParamLevelName;
using services::kParamValue;

// Keeps references to the host's services and starts nothing; the start-up calls do that.
OnlineServices::OnlineServices(OnlineDeps d) : deps(d) {}

// Empty listeners replace the ones that hold this object. Callbacks made with guarded() need no
// such step, as they stop by themselves once alive_ is gone.
OnlineServices::~OnlineServices() {
  // The services outlive us; nothing of ours may be called back.
  deps.games.setListener({});
  deps.push.setListener({});
}

// The player's clock counts microseconds: 1,234,567 gives 1234.567. The shell must have been
// stored by use() before this is called, since it is not tested here.
double OnlineServices::nowMs() const {
  return static_cast<double>(shell_->svc.player.now()) / 1000.0;
}

// ---- analytics ----

void OnlineServices::startAnalytics(shell::AppShell& shell) {
  use(shell);
  // A failed start goes on unchanged; the client's options stay out of every diagnostic.
  deps.analytics.initialise(guarded([this](Status st) {
    if (!st && shell_) shell_->notify("analytics did not start");
  }));
}

// The common way out for the named events below. Names and values reach the service exactly as
// spelt, so changing a string starts a different event there.
void OnlineServices::event(const std::string& name, AnalyticsParams params) {
  deps.analytics.logEvent(name, params);
}

void OnlineServices::logAppOpen(shell::AppShell& shell) {
  use(shell);
  // Uses the service's own app-open call, so there is no event name to give.
  deps.analytics.logAppOpen({{kParamValue, "Player Entry"}});
}

void OnlineServices::logLanguageEvent(shell::AppShell&, const std::string& key) {
  event("LANGUAGE", {{kParamItemId, key}, {kParamContentType, "LANGUAGE SELECTED"}});
}
void OnlineServices::logPlayerTypeEvent(shell::AppShell&, const std::string& text) {
  event("PLAYER_TYPE", {{kParamItemId, text}, {kParamContentType, "PLAYER_TYPE"}});
}
// Level events carry the level under the level-name parameter, where most of the others put their
// text under the item id.
void OnlineServices::logLevelStartEvent(shell::AppShell&, const std::string& level) {
  event("LEVEL_START", {{kParamLevelName, level}, {kParamContentType, "LEVEL_STARTED"}});
}
void OnlineServices::logLevelEndEvent(shell::AppShell&, const std::string& level) {
  event("LEVEL_END", {{kParamLevelName, level}, {kParamContentType, "LEVEL_ENDED"}});
}
void OnlineServices::logSpendCoinsEvent(shell::AppShell&, const std::string& count,
                                        const std::string& level) {
  // Amount and level share one item id: count "50" and level "12" give "50_in_L12". No content
  // type is sent.
  event("COINS_SPENT", {{kParamItemId, count + "_in_L" + level}});
}
void OnlineServices::logLeveldownload(shell::AppShell&, const std::string& text) {
  event("LEVEL_DOWNLOAD", {{kParamItemId, text}, {kParamContentType, "LEVEL_DOWNLOAD"}});
}
void OnlineServices::logLevelbulkdownload(shell::AppShell&, const std::string& text) {
  event("LEVEL_BULK_DOWNLOAD", {{kParamItemId, text}, {kParamContentType, "LEVEL_BULK_DOWNLOAD"}});
}
// The promotions code sends this once a pack from the first address is stored, and
// logGameCLOUDserver() when the pack came from the fallback after a 404.
void OnlineServices::logGameVexoserver(shell::AppShell&, const std::string& level) {
  event("Vexo_GAME_SERVER", {{kParamLevelName, level}, {kParamContentType, "Vexo_GAME_SERVER"}});
}
void OnlineServices::logGameCLOUDserver(shell::AppShell&, const std::string& level) {
  event("CLOUD_SERVER", {{kParamLevelName, level}, {kParamContentType, "CLOUD_SERVER"}});
}
void OnlineServices::logDailyRewardAdEvent(shell::AppShell&, const std::string& text) {
  event("Daily_RewardAd", {{kParamItemId, text}, {kParamContentType, "Daily_RewardAd"}});
}
void OnlineServices::logDailyRewardFreeClose(shell::AppShell&, const std::string& text) {
  event("DailyRewardFreeClose",
        {{kParamItemId, text}, {kParamContentType, "DailyRewardFreeClose"}});
}
void OnlineServices::logHintcoinUsedEvent(shell::AppShell&, const std::string& text) {
  event("HINT_CASH", {{kParamItemId, text}, {kParamContentType, "HINT_CASH"}});
}
void OnlineServices::logRatingYesEvent(shell::AppShell&, const std::string& text) {
  event("RATE_YES", {{kParamItemId, text}, {kParamContentType, "RATING_EVENT_YES"}});
}
void OnlineServices::logRatingNoEvent(shell::AppShell&, const std::string& text) {
  event("RATE_NO", {{kParamItemId, text}, {kParamContentType, "RATING_EVENT_NO"}});
}
void OnlineServices::logRatingEvent(shell::AppShell&, const std::string& text) {
  event("RATE", {{kParamItemId, text}, {kParamContentType, "RATING_EVENT"}});
}
void OnlineServices::logMoreGameNewsEvent(shell::AppShell&, const std::string& text) {
  event("MOREGAME_NEWS", {{kParamItemId, text}, {kParamContentType, "MOREGAME_NEWS_EVENT"}});
}
void OnlineServices::logMoreGamesEvent(shell::AppShell&, const std::string& text) {
  event("MORE_GAMES", {{kParamItemId, text}, {kParamContentType, "MORE_GAMES"}});
}
// The new-game panel reports its steps here, with the day bucket in the text: on the first day a
// showing ends in "1STDAY promotionshow".
void OnlineServices::logMoreGameTitlePage(shell::AppShell&, const std::string& text) {
  event("TITLE_MOREGAMES", {{kParamItemId, text}});
}
// This and the three methods after it report a clicked promotion entry by its title.
// promoEntryClicked() picks one by the first placement flag that is set, and only after the link
// has opened.
void OnlineServices::logGamecongrate_promo(const std::string& title) {
  event("CONG_PROMO", {{kParamLevelName, title}, {kParamContentType, "CONG_PROMO"}});
}
void OnlineServices::logGamepause_promo(const std::string& title) {
  event("PAUSE_PROMO", {{kParamLevelName, title}, {kParamContentType, "PAUSE_PROMO"}});
}
void OnlineServices::logGamedeactivate_promo(const std::string& title) {
  event("DEACTIVATE_PROMO", {{kParamLevelName, title}, {kParamContentType, "DEACTIVATE_PROMO"}});
}
void OnlineServices::logGameExit_promo(const std::string& title) {
  event("EXIT_PROMO", {{kParamLevelName, title}, {kParamContentType, "EXIT_PROMO"}});
}
// Sent for a click on the offline promotion while one of the four placement flags is set; its
// title comes from a setting, not from the entry.
void OnlineServices::logGameoffline_promo(const std::string& title) {
  event("OFFLINE_PROMO", {{kParamLevelName, title}, {kParamContentType, "OFFLINE_PROMO"}});
}
// The event name has a hyphen where the content type has an underscore; the two strings are
// separate and must not be merged into one constant.
void OnlineServices::logFullVideoRequestEvent() {
  event("INTERSTITIAL_AD-REQUEST",
        {{kParamItemId, "INTERSTITIAL_AD"}, {kParamContentType, "INTERSTITIAL_AD_REQUEST"}});
}
void OnlineServices::logFullVideoRequestFailed() {
  event("INTERSTITIAL_AD-FAIL",
        {{kParamItemId, "INTERSTITIAL_AD"}, {kParamContentType, "INTERSTITIAL_AD_FAILED"}});
}
void OnlineServices::logFullVideoSuccessEvent() {
  event("INTERSTITIAL_AD-SUCCESS",
        {{kParamItemId, "INTERSTITIAL_AD"}, {kParamContentType, "INTERSTITIAL_AD_SUCCESS"}});
}
// Carries the placement, while the success event below has a fixed item id and so does not tell
// which placement paid out.
void OnlineServices::logRewardVideoOpenedEvent(const std::string& placement) {
  event("REWARDED_AD_OPEN", {{kParamItemId, placement}, {kParamContentType, "REWARD_AD_OPEN"}});
}
void OnlineServices::logRewardVideoSuccessEvent() {
  event("REWARDED_AD-SUCCESS",
        {{kParamItemId, "REWARD_AD"}, {kParamContentType, "REWARD_AD_SUCCESS"}});
}

// ---- push registration ----

void OnlineServices::registerPush(shell::AppShell& shell) {
  use(shell);
  services::PushService& push = deps.push;
  // Without push support pushSetUp stays false and no listener is set.
  if (!push.supported()) return;
  services::PushConfig config;
  config.sandbox = false;
  config.showWhileActive = true;
  config.categories.push_back(
      {"INVITE_CATEGORY",
       {{"ACCEPT_IDENTIFIER", "Accept", false}, {"DELETE_IDENTIFIER", "Delete", true}}});
  config.channels.push_back({"test_channel", "Test Channel"});
  push.setup(config);
  pushSetUp = true;
  // Read once, and the listener keeps this answer. A player who grants permission during this run
  // is therefore handled as authorised from the next registerPush() on.
  const services::PushAuthorisation status = push.authorisation();
  const bool authorised = status == services::PushAuthorisation::Authorised;
  // Notifications, actions and registration changes change nothing in the game. The
  // registration id and the device token are identifiers: neither is kept, logged or shown.
  push.setListener([this, authorised](const services::PushEvent& e) {
    if (!authorised || !shell_) return;  // only the authorisation handler is bound otherwise
    if (e.kind == services::PushEventKind::RegisterSucceeded) {
      shell_->notifyFCM("Registration succeeded");
      deps.push.deviceToken([](std::optional<std::string>) {});
    }
  });
  switch (status) {
    case services::PushAuthorisation::Authorised:
      // The listener is in place by now, so the success report of this registration reaches it.
      push.registerDevice();
      break;
    case services::PushAuthorisation::NotDetermined:
      // A refusal recorded earlier keeps the player from being asked again.
      if (!shell.isNotificationDenied) push.requestAuthorisation();
      break;
    case services::PushAuthorisation::Denied:
      // Set on the shell and in its record, so that the refusal outlasts this launch.
      shell.isNotificationDenied = true;
      shell.sharedobj3->set("isNotificationDenied", Value(true));
      shell.MainStorage();
      break;
    case services::PushAuthorisation::Other:
      break;
  }
}

// ---- network monitor ----

void OnlineServices::startNetworkMonitor(shell::AppShell& shell) {
  use(shell);
  monitor = deps.reachability.createMonitor(shell.setting("reachability.url"));
  // With no monitor, networkFailed keeps its starting value and the game counts as online.
  if (!monitor) return;
  monitor->setListener([this](bool reachable) { onConnection(reachable); });
  monitor->start();
}

// Losses act at each report, recoveries only after a loss. For the reports true, false, false,
// true the first does nothing, the second and third each run the loss steps, and the fourth runs
// the recovery steps and clears the flag.
void OnlineServices::onConnection(bool reachable) {
  if (!shell_) return;
  shell::AppShell& sh = *shell_;
  const int screen = sh.screen();
  const bool titleOrLater = screen >= shell::kTitle;
  // The download queue may be absent as well as empty; both count as nothing queued.
  const bool queued = sh.download_progressArr && !sh.download_progressArr->empty();
  ClipPtr bulk = sh.panel("download_popup");
  ClipPtr offlineNote = bulk ? bulk->child("txtInfo1") : nullptr;
  if (reachable) {
    if (!networkFailed) return;
    // An advert that is already loaded is kept rather than requested again.
    if (!interstitialLoaded()) LoadInterstitials();
    networkFailed = false;
    if (screen == shell::kSelectionLevel && queued) {
      // Resumes with the head of the queue, which is read and not removed here: with 12 and 13
      // waiting, level 12 is started again.
      sh.level_download = sh.download_progressArr->front().toInt();
      sh.flow().level_download_init(sh);
    }
    if (titleOrLater && bulk && bulk->visible() && offlineNote) offlineNote->setVisible(false);
    return;
  }
  networkFailed = true;
  if (screen == shell::kSelectionLevel && queued) sh.flow().nointernet_popup_show(sh);
  // The offline note changes only while the bulk-download popup is on view, from the title screen
  // on.
  if (titleOrLater && bulk && bulk->visible() && offlineNote) offlineNote->setVisible(true);
}

}  // namespace qm::online
