#pragma once
// What the shell calls of the economy, the episode flow and the online services. Each is one
// interface; the defaults here do only the least the shell relies on, and each subsystem's own
// implementation replaces them (AppShell::setEconomy / setFlow / setOnline).
#include <functional>
#include <string>

#include "runtime/display/clip.h"

namespace qm::shell {

class AppShell;

// The answer to a help request: true once the help is paid, free or bought before; false when
// the player closes its panel. Some requests end without an answer (the earn panel took over).
using HelpResultCallback = std::function<void(bool)>;

class EconomySeam {
 public:
  virtual ~EconomySeam() = default;
  virtual void DeductionValue(AppShell&) {}    // help prices by tier
  virtual void setLinkTables(AppShell&) {}     // walkthrough and puzzle-video links
  virtual void DailyRewardCheck(AppShell&) {}  // "ganalytics": stamp the reward dates
  virtual void DailyRewardFun(AppShell&) {}    // show the daily reward
  virtual void gettime(AppShell&) {}           // ask the time service
  virtual void InitDailyBonus(AppShell&) {}    // the title's gift icon
  virtual void playerfun(AppShell&) {}         // the player-type choice
  virtual void buildEarnPanel(AppShell&) {}    // "Maintitle"
  virtual void LanSet(AppShell&) {}            // earn panel texts to the language
  virtual void earnCoins(AppShell&, int tab) {}
  virtual void EarnPanelFun(AppShell&) {}
  // The locked-episode panel: its unlock offer (shown at state 3 by the selection) and its close
  // button, which at least hides it so that a tap on a locked tile never traps the player.
  virtual void cantUsefun(AppShell&) {}
  virtual void closepanel(AppShell&);
  // Help the episodes ask for; each answers through its callback where it answers at all.
  virtual void deductHintPuzzleCoins(AppShell&, HelpResultCallback, int episode, int hintNo,
                                     int kind) {}
  virtual void deductnewHintPuzzleCoins(AppShell&, HelpResultCallback, int episode, int kind) {}
  virtual void deductSkipPuzzleCoins(AppShell&, HelpResultCallback, int episode, int puzzle) {}
  virtual void reduceSkip(AppShell&, HelpResultCallback, int episode, int puzzle) {}
  // Help the UI module's buttons ask for on the episode's behalf. The level skip answers
  // through `answer` (true: granted), or not at all when it ends in the earn panel.
  virtual void deductSkiplevelkeys(AppShell&, int count, std::function<void(bool)> answer) {}
  virtual void walkthroughFun(AppShell&, int episode) {}
  virtual void PuzzleVideoFun(AppShell&) {}
  // Whether that puzzle has a video page; the puzzle bar offers its video button only then.
  virtual bool hasPuzzleVideo(AppShell&, int episode, int puzzle) { return false; }
  // The close button of the episode's hint picture.
  virtual void hideHint(AppShell&) {}
  // A rewarded video was watched to the end: pays what the panel visible now offers.
  virtual void doWatchVideoAction(AppShell&) {}
};

class FlowSeam {
 public:
  virtual ~FlowSeam() = default;
  virtual void gamePageSetup(AppShell&) {}  // screen 13
  // Screen 13 shown again over the episode still loaded (back from the language panel): the
  // loading view stays away and nothing loads.
  virtual void gamePageOverLoadedGame(AppShell&) {}
  virtual void selectionLevelSetup(AppShell&) {}  // screen 17
  virtual void MainMenu(AppShell&) {}             // leave the loaded episode
  virtual void eneryadded(AppShell&) {}
  virtual void levelplaycontxy(AppShell&) {}
  virtual void Downloadlevelpopup(AppShell&) {}
  // Copies the shell's Language and Langstr into the UI module's CommonCode, as the hand-over
  // does; run again when the language changes during an episode.
  virtual void setCommonLanguage(AppShell&) {}
  // The title's entry: an empty bulk-download queue (250 loader slots, first page, nothing
  // running or being deleted).
  virtual void resetBulkDownload(AppShell&) {}
  // The congratulation music at the scene "cong": looped while effects are on, else stopped.
  virtual void congsound(AppShell&);
  // Deletes the stored module of an episode above the packaged ones, when it is there.
  virtual void DeleteFile(AppShell&, int episode);
  // Completion: the engine calls ClearShar, then shared_object with the episode number and the
  // score, from inside the scene's move to "cong"; then it resets and stores its record empty.
  virtual void ClearShar(AppShell&) {}
  virtual void shared_object(AppShell&, int episode, int score) {}
  virtual void cloudFun(AppShell&, int episode) {}  // after every granted paid hint
  // The network is back on the selection page: the queued download `level_download` again.
  virtual void level_download_init(AppShell&) {}
  // The network was lost with downloads queued: the no-internet pop-up.
  virtual void nointernet_popup_show(AppShell&);
  // An episode the locked-episode panel has just opened for keys: it becomes the picked one,
  // is recorded as played and starts loading.
  virtual void openLockedEpisode(AppShell&, int episode) {}
};

class OnlineSeam {
 public:
  virtual ~OnlineSeam() = default;
  // start-up chain
  virtual void checkAppUpdate(AppShell&) {}  // in-app update check ("purchase")
  virtual void CheckPlayGamesServices(AppShell&) {}
  virtual void startNetworkMonitor(AppShell&) {}
  virtual void startAnalytics(AppShell&) {}
  virtual void ExitpromotionHandler(AppShell&) {}
  virtual void InitAdIronSource(AppShell&) {}
  virtual void InitAdverts(AppShell&) {}
  virtual void registerPush(AppShell&) {}  // "promote"
  virtual void consentInformation_checked(AppShell&) {}
  virtual void langh(AppShell&);  // the advert notice's texts to the language
  virtual void newGamePromotion1(AppShell&) {}
  virtual void newgamepromotionHandler(AppShell&) {}
  virtual void newGamePromotion(AppShell&) {}
  virtual void CheckNetBeforeSave(AppShell&) {}
  // A rewarded video: shown when loaded, else loaded and shown; its reward event calls the
  // economy's doWatchVideoAction once per finished video.
  virtual void displayIncentivizedAd(AppShell&) {}
  virtual void outerfalse(AppShell&);  // hide the new-release overlays
  virtual void TonewPromotion(AppShell&) {}
  // The announced new game's icon clip for the news panel's new-game bar; null when none.
  virtual ClipPtr iconmc(AppShell&) { return nullptr; }
  // The offline promotion card's button: the fixed title's store page.
  virtual void offlineGplay_btn_clicked(AppShell&);
  virtual void ShowFun(AppShell&) {}
  virtual void login(AppShell&) {}
  virtual void signout(AppShell&) {}
  // The game service: whether this platform has one, and whether the player is signed in.
  virtual bool gameServiceSupported(AppShell&) { return false; }
  virtual bool isSignedIn(AppShell&) { return false; }
  virtual void showLeaderBoard(AppShell&) {}
  virtual void CheckSnapShots(AppShell&) {}
  // After an episode completion recomputed LearderValue: the record key and the leaderboard.
  virtual void submitScore(AppShell&) {}
  // The congratulation screen's prompt step for the episode just completed.
  virtual void congLoginPrompt(AppShell&, int episode) {}
  // Adverts. An episode's finished task: exactly one funActionTaskCompleted follows, at once
  // here (no adverts), or after an interstitial.
  virtual void TaskcompletedFun(AppShell&);
  virtual void TaskcompletedFun2(AppShell&) {}  // entering the game page
  virtual void adloadCloseFun(AppShell&) {}
  // The network monitor's last report: the flow starts no download while it is set.
  virtual bool isNetworkFailed(AppShell&) { return false; }
  // analytics
  virtual void logAppOpen(AppShell&) {}
  virtual void logPlayerTypeEvent(AppShell&, const std::string& text) {}
  virtual void logLevelStartEvent(AppShell&, const std::string& episode) {}
  virtual void logLevelEndEvent(AppShell&, const std::string& level) {}
  virtual void logSpendCoinsEvent(AppShell&, const std::string& count, const std::string& level) {}
  virtual void logLeveldownload(AppShell&, const std::string& text) {}
  virtual void logLevelbulkdownload(AppShell&, const std::string& text) {}
  virtual void logGameVexoserver(AppShell&, const std::string& level) {}
  virtual void logGameCLOUDserver(AppShell&, const std::string& level) {}
  virtual void logDailyRewardAdEvent(AppShell&, const std::string& text) {}
  virtual void logDailyRewardFreeClose(AppShell&, const std::string& text) {}
  virtual void logHintcoinUsedEvent(AppShell&, const std::string& text) {}
  virtual void logLanguageEvent(AppShell&, const std::string& key) {}
  virtual void logMoreGamesEvent(AppShell&, const std::string& text) {}
  virtual void logMoreGameTitlePage(AppShell&, const std::string& text) {}
  virtual void logMoreGameNewsEvent(AppShell&, const std::string& text) {}
  virtual void logRatingYesEvent(AppShell&, const std::string& text) {}
  virtual void logRatingNoEvent(AppShell&, const std::string& text) {}
  virtual void logRatingEvent(AppShell&, const std::string& text) {}
};

}  // namespace qm::shell
