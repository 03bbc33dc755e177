#pragma once
// The online services behind the shell's online seam: adverts with their consent step, the
// interstitial pacing and rewarded videos, analytics events, push registration, the network
// monitor, game-service sign-in with the leaderboard and the cloud copy of the save, and the
// version document with its update prompt.
//
// Everything runs on the game's one thread: service answers, monitor reports and documents arrive
// as later events. The state lives here as plain fields, as on the shell; values that are saved
// live on the shell (ShellState) and in its root record.
//
// The implementation is split by topic: online_services.cpp (start-up, analytics, push, network),
// adverts.cpp (consent, interstitials, rewarded videos), game_service.cpp (sign-in, leaderboard),
// cloud_save.cpp (saved game and its pop-ups), version_document.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/adverts.h"
#include "runtime/services/analytics.h"
#include "runtime/services/game_service.h"
#include "runtime/services/push.h"
#include "runtime/services/reachability.h"
#include "runtime/time/scheduler.h"
#include "runtime/value/value.h"
#include "runtime/xml/xml.h"
#include "shell/app_shell.h"

namespace qm::online {

// A localized text clip to the state of the language key.
inline void toLanguage(const ClipPtr& c, const std::string& language) {
  if (c) c->gotoAndStop(std::string_view(language));
}

// The outside services, owned by the host; they outlive these online services.
struct OnlineDeps {
  services::AdvertService& adverts;
  services::GameService& games;
  services::Analytics& analytics;
  services::PushService& push;
  services::Reachability& reachability;
};

class OnlineServices final : public shell::OnlineSeam {
 public:
  explicit OnlineServices(OnlineDeps deps);
  ~OnlineServices() override;

  OnlineDeps deps;

  // ---- the start-up chain ----
  void CheckPlayGamesServices(shell::AppShell& sh) override;      // "ganalytics"
  void startNetworkMonitor(shell::AppShell& sh) override;         // "ganalytics"
  void startAnalytics(shell::AppShell& sh) override;              // "ganalytics"
  void InitAdIronSource(shell::AppShell& sh) override;            // "admob"
  void InitAdverts(shell::AppShell& sh) override;                 // "admob"
  void registerPush(shell::AppShell& sh) override;                // "promote"
  void consentInformation_checked(shell::AppShell& sh) override;  // "preloader"
  void ShowFun(shell::AppShell& sh) override;                     // the privacy-options button

  // ---- analytics: one operation per event ----
  void logAppOpen(shell::AppShell& sh) override;  // the standard app-open event, "Player Entry"
  void logLanguageEvent(shell::AppShell& sh, const std::string& key) override;
  void logPlayerTypeEvent(shell::AppShell& sh, const std::string& text) override;
  void logLevelStartEvent(shell::AppShell& sh, const std::string& level) override;
  void logLevelEndEvent(shell::AppShell& sh, const std::string& level) override;
  void logSpendCoinsEvent(shell::AppShell& sh, const std::string& count,
                          const std::string& level) override;
  void logLeveldownload(shell::AppShell& sh, const std::string& text) override;
  void logLevelbulkdownload(shell::AppShell& sh, const std::string& text) override;
  void logGameVexoserver(shell::AppShell& sh, const std::string& level) override;
  void logGameCLOUDserver(shell::AppShell& sh, const std::string& level) override;
  void logDailyRewardAdEvent(shell::AppShell& sh, const std::string& text) override;
  void logDailyRewardFreeClose(shell::AppShell& sh, const std::string& text) override;
  void logHintcoinUsedEvent(shell::AppShell& sh, const std::string& text) override;
  void logRatingYesEvent(shell::AppShell& sh, const std::string& text) override;
  void logRatingNoEvent(shell::AppShell& sh, const std::string& text) override;
  void logRatingEvent(shell::AppShell& sh, const std::string& text) override;
  void logMoreGameNewsEvent(shell::AppShell& sh, const std::string& text) override;
  void logMoreGamesEvent(shell::AppShell& sh, const std::string& text) override;
  void logMoreGameTitlePage(shell::AppShell& sh, const std::string& text) override;
  void logGamecongrate_promo(const std::string& title);
  void logGamepause_promo(const std::string& title);
  void logGamedeactivate_promo(const std::string& title);
  void logGameExit_promo(const std::string& title);
  void logGameoffline_promo(const std::string& title);
  void logFullVideoRequestEvent();
  void logFullVideoRequestFailed();
  void logFullVideoSuccessEvent();
  void logRewardVideoOpenedEvent(const std::string& placement);
  void logRewardVideoSuccessEvent();

  // ---- push registration ----
  bool pushSetUp = false;  // the push client was set up this run

  // ---- network monitor ----
  std::unique_ptr<services::ReachabilityMonitor> monitor;
  bool networkFailed = false;  // a loss reported and no recovery since
  bool isNetworkFailed(shell::AppShell&) override { return networkFailed; }
  void onConnection(bool reachable);

  // ---- adverts and consent (adverts.cpp) ----
  std::string videoads, Rewaredvideoads, RewaredInterstitialAd, appID;
  std::unique_ptr<services::Advert> interstitial, rewardedVideoAd, rewardedAd;
  bool s = false;               // the second initialisation has run this run
  bool advertsStarted = false;  // the service was initialised, after the consent step answered
  TimerId ConsentDrive = 0;     // the privacy-options wait's end, one per showing
  void adintialize();
  void InitInterstitials();
  void InitRewarded();
  void InitRewardedInterstitials();
  void ump_loadFormSuccessHandler();
  void formDismissedHandler();
  void bindNoVideoNotice();

  // Interstitials and pacing.
  bool interstitialLoaded() const { return interstitial && interstitial->isLoaded(); }
  void TaskcompletedFun(shell::AppShell& sh) override;
  void TaskcompletedFun2(shell::AppShell& sh) override;
  void adloadCloseFun(shell::AppShell& sh) override;
  bool funCheckToShowInterstitialAds() const;  // the due test, asked only while one is loaded
  void LoadInterstitials();
  void ShowInterstitials();
  void InterstitialShow();
  void showAdPopUp(bool show, int state);
  ClipPtr adload;                    // the ad-loading overlay, made on first use
  std::weak_ptr<Clip> taskEpisode_;  // the episode waiting behind it for its task's go-on
  int waitingGoOns_ = 0;             // the tasks of that episode finished during the wait
  void onInterstitialEvent(const services::AdEvent& e);

  // Rewarded videos.
  bool IWantToSeeVideoNow = false;  // a request waits for the next load
  bool rewardbtnclk = false;        // a request is pending for the no-video notice
  void displayIncentivizedAd(shell::AppShell& sh) override;
  void LoadRewarded();
  void ShowRewarded();
  void stopSpinners();
  void showNoVideoNotice();
  void onRewardedEvent(const services::AdEvent& e);
  // The reward placements of the help panels whose inner panel shows "not enough coins".
  std::vector<std::string> rewardPlacements() const;

  // ---- game service (game_service.cpp) ----
  bool clientStarted = false;  // initialised this run: its sign-in outcomes are handled
  bool isConnectedToGames = false;
  bool isSignInFailed = true;
  bool logcheck = false;
  bool isAutoCheck = false;
  bool gameServiceSupported(shell::AppShell&) override;
  bool isSignedIn(shell::AppShell&) override;
  void login(shell::AppShell& sh) override;
  void signout(shell::AppShell& sh) override;
  void showLeaderBoard(shell::AppShell& sh) override;
  void submitScore(shell::AppShell& sh) override;
  void congLoginPrompt(shell::AppShell& sh, int episode) override;
  bool clientAvailable() const { return deps.games.clientAvailable() && clientStarted; }
  void signIn();
  bool playServicesReady();  // the availability check, with its resolution dialog
  void onGameServiceEvent(services::GameServiceEvent e);
  void startupFinding();  // a player already signed in when the client started
  void signedInStep(bool fromSignIn);
  void showLoginPopup();
  void ShowNotiPop();
  // The cloud copy cannot be used (not a save, or beyond what a local save may hold): the local
  // game stays, and the player is told so.
  void ShowCloudRefusedPop();
  void slideToast(const char* name, std::optional<double>& restY);

  // ---- cloud saved game (cloud_save.cpp) ----
  static constexpr const char* kSaveName = "quillmereSaveFile";
  static constexpr const char* kSaveDescription = "Saved game of 1000";
  std::optional<services::SavedGame> savedGame;
  RecordRef sharedobj4;   // the cloud record of the last evaluation
  std::string cloudText;  // its JSON text
  double CloudLevelCount = 0, CloudCoinCount = 0, CloudKeyCount = 0;
  bool LoadAndSave = false;
  std::unique_ptr<services::ReachabilityMonitor> CloudMonitor, CloudMonitor2;
  TimerId DelayDrive = 0, DelayDrive2 = 0, SaveDrive = 0, RetDrive = 0;
  int CloudOrLocal = 0;  // the pending choice: 0 none, 1 local, 2 cloud
  void CheckNetBeforeSave(shell::AppShell& sh) override;
  void CheckNetBeforeAutoSave();
  void CheckSnapShots(shell::AppShell& sh) override;
  void probe(std::unique_ptr<services::ReachabilityMonitor>& m, TimerId& limit,
             std::function<void()> then);
  void AutoSave();
  void AutoCheckSnapShot();
  void LoadSavedGames();
  void OpenSaveGame();
  void CreateSaveGame();
  void savedGamesOpenSuccessHandler(const services::SavedGame& game);
  void UpdateSavedGames();
  void adoptCloudRecord(const RecordRef& cloud);
  // The record to put in place of the local one, or null when it cannot be; the player is told,
  // of a copy that holds no save only when asked.
  RecordRef usableCloudRecord(const RecordRef& cloud, bool tellIfNoSave);
  void CheckTimeToSave();
  void CheckTimeToSaveEnd();
  void ShowRetrievePop();
  void ShowSyncPop(int variant);
  void chooseSave(int choice);
  void proceed();
  void abort();
  void RestoreSuccess();

  // ---- version document (version_document.cpp) ----
  std::string panelvisible;
  void checkAppUpdate(shell::AppShell& sh) override;  // "purchase": the update panel is made
  void load_newgamefun();
  void processXML(const std::string& text);

  // ---- promotions (promotions.cpp) ----
  enum class PromoCheck { Day1, Day2, Later, Quit };
  std::string day = "1ST";  // this launch's day bucket: "1ST", "2ND" or "2+"
  ClipPtr NewGameMC;        // the new-game panel while it is up
  void newgamepromotionHandler(shell::AppShell& sh) override;  // the launch check
  void newGamePromotion(shell::AppShell& sh) override;         // the quit check
  void newGamePromotion1(shell::AppShell& sh) override;        // the icon preload
  ClipPtr iconmc(shell::AppShell&) override { return icon_; }
  // The day bucket of the time since the promotion clock started.
  static std::string promotionDay(int64_t elapsedMs);
  void newGameCheck(PromoCheck variant);
  std::string newGameDocumentUrl() const;
  void readNewGameDocument(const XmlElement& root);
  void newGameXMLProcess(PromoCheck variant, const std::string& text);
  void newGameSwfLoad();
  void NewgameComplete(const std::shared_ptr<ClassDomain>& domain);
  void closeNewGamePanel();
  void glitterFun();  // the sparkle where the panel was
  void remindFun();
  void dontmcFun();
  void newgamenavigate();
  void loadNewGameIcon();
  void ExitpromotionHandler(shell::AppShell& sh) override;
  void LoadexitPromo();
  void TonewPromotion(shell::AppShell& sh) override;
  void promoEntryClicked(const std::string& link, const std::string& title);
  void offlineGplay_btn_clicked(shell::AppShell& sh) override;
  void outerfalse(shell::AppShell& sh) override { OnlineSeam::outerfalse(sh); }
  // A document's text, when it arrives with a success status; failures are ignored.
  void fetchText(const std::string& url, std::function<void(std::string)> done);
  // A signed pack, from `first` or (after a 404 there) `fallback` once, verified and stored.
  void downloadPack(const std::string& module, const std::string& first,
                    const std::string& fallback, std::function<void(bool fromFallback)> stored,
                    bool useFallback = false);
  bool openRemoteLink(const std::string& url);

  shell::AppShell* shell() const { return shell_; }

 private:
  // Remembers the shell the calls come from (there is one for the life of the app).
  shell::AppShell& use(shell::AppShell& sh) { return *(shell_ = &sh); }
  shell::AppShell& sh() const { return *shell_; }
  void event(const std::string& name, services::AnalyticsParams params);
  double nowMs() const;
  // A callback that does nothing once these services are gone.
  template <typename Fn>
  auto guarded(Fn fn) {
    return [w = std::weak_ptr<char>(alive_), fn = std::move(fn)](auto&&... args) mutable {
      if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }
  shell::AppShell* shell_ = nullptr;
  std::optional<double> toastRestY_, refusedRestY_, saveRestX_;
  bool refusalToldOnSave_ = false;  // an automatic save tells of a refused copy once a launch
  bool findingDue_ = false;
  std::shared_ptr<ClassDomain> newGameDomain_, iconDomain_, exitDomain_;
  ClipPtr icon_;  // the client started before this launch was counted  // where the
                  // layout puts them when in view
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // Advert objects replaced by newer ones: their late events still reach the same handlers.
  std::vector<std::unique_ptr<services::Advert>> retired_;
};

}  // namespace qm::online
