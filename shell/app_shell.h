#pragma once
// The shell: the root clip of the main module and the only long-lived object of the game. Its
// eighteen states are the screens; every value that outlives an episode is one of its fields
// (ShellState); every shell panel is one of its display children.
//
// The implementation is split by topic: app_shell.cpp (object, screens, class lookup, start-up
// chain), and one file per topic below, each declaring its members in its own section here.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/display/clip.h"
#include "runtime/display/domain.h"
#include "runtime/modules/module_loader.h"
#include "runtime/net/http.h"
#include "runtime/player/player.h"
#include "runtime/services/links.h"
#include "runtime/services/platform.h"
#include "runtime/settings/settings.h"
#include "runtime/sound/sound_service.h"
#include "runtime/storage/app_storage.h"
#include "runtime/time/clock.h"
#include "runtime/xml/xml.h"
#include "shell/episode_container.h"
#include "shell/seams.h"
#include "shell/shell_state.h"

namespace qm::shell {

// The platform as the shell sees it. The host owns all of these.
struct ShellServices {
  Player& player;
  AppStorage& storage;
  sound::SoundService& sound;
  Settings& settings;
  ModuleLoader& modules;
  Http& http;
  WallClock& wall;
  services::LinkOpener& links;
  services::ShareService& share;
  services::ReviewService& review;
  services::UpdateService& update;
  std::function<std::string(const std::string& module)> packagedPack;  // path of a packaged pack
  std::function<void()> quitApp;
};

// Screen numbers (the shell's states). 11, 12, 14, 15 and 16 are reserved and never shown.
enum Screen : int {
  kLogo = 1,
  kDeclaration = 2,
  kPurchase = 3,
  kGanalytics = 4,
  kAdmob = 5,
  kPromote = 6,
  kCoremob = 7,
  kPreloader = 8,
  kMaintitle = 9,
  kTitle = 10,
  kGamePage = 13,
  kSelectionLevel = 17,
  kLangBg = 18,
};

class AppShell : public Clip, public ShellState {
 public:
  static constexpr const char* kBehaviour = "AppShell";
  explicit AppShell(ShellServices& services);
  ~AppShell() override;

  ShellServices& svc;

  void onConstructed() override;
  bool onHook(std::string_view hook, Clip& from) override;

  // ---- screens and timing (app_shell.cpp) ----
  int screen() const { return state(); }
  // Moves the shell to a screen label; the screen's set-up runs before this returns.
  void goTo(std::string_view label);
  // A one-shot delay on the game clock that never fires once the shell is gone.
  TimerId after(int ms, std::function<void()> fn);
  // The clip named `name` among the shell's own children (null when absent).
  ClipPtr panel(std::string_view name) const { return child(name); }
  // Every localized text below `owner` (a clip with a state per language) to the language's
  // state: what a panel does each time it is shown, so no text of it keeps an earlier language.
  void localizeTexts(Clip& owner);
  // Shows one of the shell's panels or pop-ups above everything else, its texts localized.
  void showOnTop(const ClipPtr& clip);

  // ---- class lookup and modules (app_shell.cpp) ----
  // A new instance of a UI or design class: from `sndAD` first, then the shell's own domain.
  // Null (and a diagnostic) when no loaded module defines it.
  ClipPtr getClass(std::string_view name);
  std::shared_ptr<ClassDomain> ownDomain() const { return domain(); }
  std::shared_ptr<ClassDomain> sndAD;
  ClipPtr commonObj;  // the UI module's CommonCode instance, once loaded
  std::vector<std::string> arrSwfUrl;
  int EFFNO = -1;
  bool uiModuleLoaded = false;
  void loadSwf();
  void loadUiModule();

  // ---- the loaded episode ----
  ClipPtr MainRefMc;  // the episode module's root clip while one is loaded
  bool episodeLoaded() const;
  engine::EpisodeContainer* gamecontainer() const;
  bool nextstop = false;  // the congratulation stars are animating
  bool LevelVar = false, MenuVar = false;
  // UI clips an episode built, by "vq_" + the engine's field name; later episodes reuse them.
  std::map<std::string, ClipPtr, std::less<>> vq;

  // ---- seams to other subsystems ----
  EconomySeam& economy() { return *economy_; }
  FlowSeam& flow() { return *flow_; }
  OnlineSeam& online() { return *online_; }
  void setEconomy(std::unique_ptr<EconomySeam> s) { economy_ = std::move(s); }
  void setFlow(std::unique_ptr<FlowSeam> s) { flow_ = std::move(s); }
  void setOnline(std::unique_ptr<OnlineSeam> s) { online_ = std::move(s); }

  // ---- diagnostics (app_shell.cpp): never shown to players ----
  void notifyPUR(const std::string& text);
  void notify(const std::string&) {}
  void notifyFCM(const std::string&) {}  // never given identifiers: registration ids stay out
  std::string alertmsg;

  // ---- settings the screens read ----
  std::string setting(std::string_view key) const { return svc.settings.str(key); }
  std::string srcUrl, new_srcUrl, _appId, _urlStr;
  int offcount = 4;     // episodes 1 to offcount are packaged with the app, later ones downloaded
  std::string version;  // the app's version number
  std::string ver_bit;  // "v" + CurrentVer

  // ---- start-up chain (app_shell.cpp) ----
  void screen1Setup();
  void purchaseSetup();
  void ganalyticsSetup();
  void admobSetup();
  void promoteSetup();
  void coremobSetup();
  void preloaderSetup();
  void maintitleSetup();
  void introEnded();  // the intro animation's last state
  // A packaged module that cannot be loaded: a notice with retry and quit.
  void showModuleError(const std::string& message, std::function<void()> retry);

  // ---- state defaults and save files (declaration.cpp, saves.cpp, range_files.cpp) ----
  void declarationSetup();  // screen 2
  void MainStorage();       // writes the root record whole
  // Restores every saved field from sharedobj3 by its key's rule, migrates the opened list once,
  // adopts the completion record and refreshes the coins (which saves).
  void retriveDatas1();
  // Files an episode record as episode `ssst` in its range and rewrites that range's file; null
  // does nothing.
  void storeData1(const RecordRef& record);
  void WriteGameData();  // the current range record into the root record, when it may go there
  // The range writers, each for its own range of ten episodes.
  void Object1to10_storeData1(const RecordRef& record);
  void Object11to20_storeData11(const RecordRef& record);
  void Object21to30_storeData21(const RecordRef& record);
  void Object31to40_storeData31(const RecordRef& record);
  void Object41to50_storeData41(const RecordRef& record);
  // "Game<n>": the record last filed for episode n, the same object as in its range record.
  std::map<int32_t, RecordRef> Game;
  // Range 0..4 of an episode number (up to 10, including 0 and below, is range 0); -1 above 50.
  static int rangeOf(int32_t episode);
  static constexpr const char* kRootFile = "quillmere.conf";
  void readRootFile();    // load order: the root record, restored when it holds "tcoin"
  void openRangeFiles();  // load order: the five range records, missing files created empty
  void writeRangeFile(int range);
  bool rangeUnreadable_[5] = {};  // its file held no record: kept aside before the next write
  // One saved record: an empty file is an empty record; anything but a JSON object fails.
  static Result<RecordRef> readRecordFile(const AppStorage& storage, std::string_view name);
  // What a save file, and a cloud save the game would adopt, may hold: a real save is tens of
  // kilobytes with a few thousand keys, nested a few levels. Larger is damaged or planted.
  static constexpr size_t kMaxRecordBytes = 2u << 20;
  static constexpr size_t kMaxRecordKeys = 50000;  // every level counted
  // A record's text within those limits (and kMaxJsonDepth), whose top level is an object.
  static Result<RecordRef> parseRecordText(std::string_view text);
  // Renames an unreadable save file to the first free "<name>.unreadable", "….unreadable.2", ….
  static Status keepAside(AppStorage& storage, std::string_view name);
  // Whether a saved list holds an entry: the episode lists hold numbers, the bought-help lists
  // text keys ("episode" then "number"); an entry matches as text or number alike, so a list
  // written with the other type reads the same everywhere. False for a missing list.
  static bool arrayHolds(const ArrayRef& a, std::string_view key);
  static bool arrayHolds(const ArrayRef& a, int32_t n) { return arrayHolds(a, std::to_string(n)); }

  // ---- episode version check (version_check.cpp) ----
  XmlDocument LevelVersionCheck;  // the episode version list once it has arrived
  static constexpr size_t kMaxVersionListBytes = 16u << 10;
  void levelVersionCheckFun();
  void LevelUpdatecheck(const std::string& text);
  void ErrorInLevelCkeck(const std::string& message);
  // Episode n's version in the list: its one element `L<n>` holding a whole number; none when
  // the list has not arrived, lacks or doubles the element, or holds anything else there.
  std::optional<int32_t> listedVersion(int n) const;
  // App storage name of the stored module of episode n.
  static std::string storedModuleName(int32_t episode);

  // ---- pause, deactivation and resume (pause.cpp) ----
  void pauseGame();     // the in-game pause button, through the UI bridge
  void deActivate();    // the app left the foreground: the saves are on disk when it returns
  void advertOpened();  // a full-screen advert over the game: the saves are handed to the writer
  void Activate();      // only the frame rate: a shown pop-up waits for the player
  void continueFun();
  void soundreset();  // the sound half of resuming an episode
  void UrateusFun();  // the input half: inventory, scene handlers and a fresh game clock
  // The pop-ups' promotion cards: the module's view when it may show there, else the offline one.
  void Pause_promo_init();
  void Pauseoffline_promo();
  void PauseOnline_promo();
  void Deactivate_promo_init();
  void Deactivateoffline_promo();
  void DeactivateOnline_promo();
  // Puts the exit-promotion module's view into a card's holder `exit_promo` at the given size.
  void showPromoModule(Clip& card, double width, double height);
  bool promoLoaded = false;  // the exit-promotion module has loaded
  ClipPtr exitPromoLoader;   // that module's one root clip: shown by one card at a time

  // ---- title screen, news, rating, credits (title.cpp, news.cpp, rating.cpp, credits.cpp) ----
  void titleSetup();       // screen 10
  void onclickstartFun();  // start and levels: to the episode selection
  void levelbtnFun();
  void MManFun2();      // shows the start button
  void onclicknews();   // the news buttons of the title and the selection page
  void onEarnFun2();    // earn panel, coins tab
  void onEarnFun21();   // earn panel, keys tab
  void crfun();         // the title's corner hotspot: coins to 0
  void promotionFun();  // the maker's store page, after the leave-app confirmation
  void shareGameFun();  // the share sheet, where the platform has one
  // Mail and social links; each does nothing while the congratulation stars animate.
  void EmailKzr();
  void FbKzr();
  void InstaKzr();
  void TweetKzr();
  // The news badge of the title, the settings panel and the selection page: a newer announced
  // version, or an announced new game not opened yet; either only from 3 completed episodes on,
  // except where the new-game promotion's showing asks without that condition.
  bool newsBadgeShown(bool needsCompleted = true) const;
  // Versions compared as decimal numbers; a text that is not one number is never lower.
  static bool versionLower(std::string_view installed, std::string_view announced);
  ArrayRef newpromarr = makeArray();  // store links of 16 other titles, from 1; set by the title

  void NewsFun();  // shows and draws the news panel
  void gamebar1Fun();
  void gamebar2Fun();
  void closeFunn();  // hides the news panel
  void bindNewsPanelScripts();
  bool newsScriptsBound_ = false;

  void ratemepopfun();  // the rating prompt of the congratulation screen
  void yesfunn();
  void nofunn();
  void rateusFun();  // the app's store page and the rating event
  void Ratingfun1();
  void rFun();

  void credit_btnFun();  // shows the credits roll from its start
  void hold_btnFun();    // a finger on the roll holds it
  void hold_btnFun11();  // and lifting it lets it run on
  void closecredit();

  // ---- language panel, settings panel, support mail (language.cpp, settings_panel.cpp,
  //      support_mail.cpp) ----
  void langBgSetup();        // screen 18: a new language panel in `Lmc`
  void Titlecontinuefun1();  // the language panel's continue button
  void main_langfun();       // the in-game language request: the episode hidden, "LangBg"
  void langfun();            // CommonCode's language request: main_langfun, then the click
  // Back from the panel opened over an episode (its close, the back key): the episode and its
  // menu again, in the language it had. False when the panel is not over an episode.
  bool langBackFun();
  void showEpisode(bool shown);  // the loaded episode shown, or hidden while the panel shows
  struct LanguageBefore {
    std::string language, langstr;
    int32_t str3 = 1;
    std::vector<std::pair<std::string, Value>> keys;  // the record's keys; null: absent
  } langBefore_;
  // Set while the game page is shown again over a game still loaded: its set-up is not run.
  bool backToLoadedGame_ = false;
  // The language key at panel position n (1 to 26); "" outside.
  static std::string_view languageKey(int n);
  // The panel's own set-up, once when it is created: buttons bound, the current one marked.
  void LanguageSelect(Clip& languagePanel);
  void selectLanguageFun(Clip& languagePanel, Clip& button);  // a language button's click
  void resetFrames(Clip& languagePanel);                      // all 26 buttons unmarked
  std::weak_ptr<Clip> languagePanel_;                         // the panel of the latest visit

  // Settings panel `settingPanels`: its state is the open tab (1 general, 2 social, 3 news).
  void onclicksetting();  // the title's settings button
  void setpanstop();      // the opening slide has ended
  void settingFFun1();
  void settingFFun2();
  void settingFFun3();
  void settframefun(const Event& e);  // a tab button S1..S3 (the pressed one names the tab)
  void settingTab(int n);
  void closeFun22();
  void soundFFun();  // the two switches as the flags stand
  void effectfun();  // music switch
  void bgsoundcheck();
  void effectfun1();  // effects switch
  void effectsoundcheck();
  void bgsoundvarcheck();  // the in-game menu's flips: flag, key, save; no clip, no sound
  void effectsoundvarcheck();
  void onClikt();      // rate
  void onShare();      // contact pop-up `mailpop`
  void ContactFun1();  // contact pop-up `mailpop1`, from the selection page
  void ContactFun2();  // the same, from CommonCode
  void gotoLanguage();
  void SwitchBetweenAccounts();
  void privacyfun();  // the privacy pages
  void ShowPrivacyPop();
  void AddPrivacyPopListeners();
  void LangChange();
  void NextPage();
  void NxtComplete();
  void PrevPage();
  void PrevComplete();
  void ClsPopup();
  void removeListeners();
  void PrivacyCtFun();  // the privacy page's contact link: the support mail
  void FbKzr1();
  void InstaKzr1();
  void TweetKzr1();
  void WappFKzr1();  // the maker's messaging channel
  void updatenewversion();
  void gotonewgame();
  // Where the settings panel rests; it slides in place there.
  static constexpr double kSettingsX = 120;
  static constexpr double kPrivacyPage1X = 112, kPrivacyPageStep = 607;

  // Support mail and the contact pop-ups `mailpop`, `mailpop1`.
  void ContactDetails();  // subject and body in the current language
  // The mail link: "mailto:" support address "?cc=" three copies "&subject=" subj "&body="
  // MySpecs, each part percent-encoded as RFC 6068 asks (line breaks as CR LF).
  std::string mailtoLink() const;
  void openContactPopup(const char* name);  // click, shown, its text at the language
  void bindContactPopup(Clip& popup);       // the pop-up's close, mail and social buttons
  std::string subj, MySpecs, MyMess, GameName;
  std::string MyOS, MyManufacturer, MyModel;  // device lines: kind of system only, no ids
  bool deviceDetailsRead = false;

  // ---- sound cues (sound_cues.cpp) ----
  void Playsound(std::string_view name);
  void ClickSound();
  void btnSoundFun();
  void panelSoundFun();
  void soundStop();
  void gamesound1();
  std::uint64_t effectCount_ = 0;  // each effect gets a channel of its own, so none is cut
  std::string lastEffect_;         // the effect channel: the latest effect started

  // ---- wallet (wallet.cpp) ----
  void updateCoins();   // refreshes every coin and key display, saves
  void updateCoins1();  // the selection page's counters, on "selectionLevel"

  // ---- back key, exit panel, leave-app panel (back_key.cpp, exit_panel.cpp, leave_app.cpp) ----
  void bindBackKey();  // "preloader": the back key to buttonPressed, the exit panel hidden
  void askFun();       // the leave-app confirmation for the link in UrlGet
  std::string UrlGet;  // the link the leave-app confirmation opens
  void onclickyes();   // its confirm button
  // The back key: opens or closes the exit panel.
  void buttonPressed();
  // The exit panel's message state for the scene and the progress text of the loaded episode,
  // and the share still to do (only meaningful in state 3).
  struct ExitMessage {
    int state = 1;
    int rest = 0;
  };
  ExitMessage exitMessage() const;
  // The exit panel's stay and quit buttons: quit goes back to the title from an episode, and
  // closes the app elsewhere.
  void Enter_in();
  void quitFun();
  void panelfalse();  // hides the shell's pop-up panels
  void exit_promo_init();
  void exitoffline_promo();
  void exitOnline_promo();

 private:
  // What deactivation and an advert share: the pop-up over the game, its sound stopped, saved.
  void pauseUnderCover();
  std::vector<std::function<void()>> moduleRetries_;
  std::unique_ptr<EconomySeam> economy_;
  std::unique_ptr<FlowSeam> flow_;
  std::unique_ptr<OnlineSeam> online_;
};

}  // namespace qm::shell
