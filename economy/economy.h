#pragma once
// The economy: help prices and the bought-help lists, the six help panels and their charges, the
// earn panel, the pay-out of rewarded videos, the locked-episode panel, the player-type choice,
// the daily reward and the update reward. The wallet and the saved lists are fields of the shell
// (ShellState); this object holds what lives only while the game runs: the pending requests.
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/lifetime.h"
#include "runtime/net/http.h"
#include "shell/seams.h"

namespace qm::economy {

using shell::AppShell;
using shell::HelpResultCallback;

// The price table by the number of completed episodes. `bigPuzzle` is a puzzle scene
// "zoom51".."zoom54", or no episode at all.
struct TierPrices {
  int hint, walkthrough, skip, video;
};
TierPrices pricesFor(int completed, bool bigPuzzle);

// "312" for episode 3 and number 12: the episode's digits then the number's, nothing between.
std::string boughtHelpKey(int episode, int number);

// A time-service answer as seconds: a decimal number of at most 12 whole digits, its whole
// seconds taken.
bool parseServerSeconds(std::string_view body, double& seconds);
// Whether a server time is believable: not more than a day ahead of both the last one accepted
// and the device's clock.
bool plausibleServerSeconds(double seconds, double lastAccepted, double deviceSeconds);

class Economy : public shell::EconomySeam {
 public:
  // ---- seam: the title sequence ----
  void DeductionValue(AppShell& sh) override;
  void setLinkTables(AppShell& sh) override;
  void buildEarnPanel(AppShell& sh) override;  // calEarnPage and the rest of "Maintitle"
  void playerfun(AppShell& sh) override;
  void LanSet(AppShell& sh) override;
  void InitDailyBonus(AppShell& sh) override;

  // ---- seam: help requests of the episodes ----
  void deductHintPuzzleCoins(AppShell& sh, HelpResultCallback cb, int episode, int hintNo,
                             int kind) override;
  void deductnewHintPuzzleCoins(AppShell& sh, HelpResultCallback cb, int episode,
                                int kind) override;
  void deductSkipPuzzleCoins(AppShell& sh, HelpResultCallback cb, int episode, int puzzle) override;
  void reduceSkip(AppShell& sh, HelpResultCallback cb, int episode, int puzzle) override;
  void deductSkiplevelkeys(AppShell& sh, int count, HelpResultCallback cb) override;
  void walkthroughFun(AppShell& sh, int episode) override;
  void PuzzleVideoFun(AppShell& sh) override;
  void hideHint(AppShell& sh) override;
  bool hasPuzzleVideo(AppShell& sh, int episode, int puzzle) override;

  // ---- seam: earn panel and videos ----
  void earnCoins(AppShell& sh, int tab) override;
  void EarnPanelFun(AppShell& sh) override;
  void doWatchVideoAction(AppShell& sh) override;

  // ---- seam: locked episodes and the daily reward ----
  void cantUsefun(AppShell& sh) override;
  void closepanel(AppShell& sh) override;
  void DailyRewardFun(AppShell& sh) override;
  void gettime(AppShell& sh) override;
  void DailyRewardCheck(AppShell& sh) override;

  // ---- the rest, public for the panels' handlers and for tests ----
  bool videoseen = false;
  // Hint
  int HpuzzNo = 0, BZoomID = 0;
  bool isHintEnoughCoinAvaiable = false;
  // Special hint
  int HpuzzNo1 = 0, BZoomID1 = 0;
  bool isHintEnoughCoinAvaiable1 = false;
  // Puzzle skip, level skip
  int SpuzzNo = 0;
  bool isEnoughCoinAvaiable = false, isLevelEnoughCoinAvaiable = false;
  // Walkthrough, puzzle video
  int walkthorughNum = 0, gameIdNum = 0, skippuzzleNum = 0;
  bool isEnoughCoinAvaiable_Walkthrough = false, isEnoughCoinAvaiable1 = false;
  // Link tables: walkthroughs by episode (index 0 empty), puzzle videos by episode and puzzle.
  std::vector<std::string> arrWalkthroughUrl;
  std::vector<std::vector<std::string>> arrskipvideoUrl;
  std::string skipVideoUrl(int episode, int puzzle) const;  // "" when there is no such place

  void HintupdatePanel1(AppShell& sh);
  void updatePanel(AppShell& sh);
  void updatelevelPanel(AppShell& sh);
  void deductWalkthroughCoins(AppShell& sh);
  void deductvideoPuzzleCoins(AppShell& sh);
  void checkYouHaveEnoughCoins(AppShell& sh);
  void showCoinsPanel(AppShell& sh, bool show);
  void CalculateCoinsSpent(AppShell& sh, int amount);

  // Panel presses, by the pressed control's name.
  void mcHintPuzzleAction(AppShell& sh, const std::string& control);
  void mcHintPuzzle1Action1(AppShell& sh, const std::string& control);
  void mcSkipPuzzleAction(AppShell& sh, const std::string& control);
  void mcSkiplevelAction(AppShell& sh, const std::string& control);
  void mcWalkthroughAction(AppShell& sh, const std::string& control);
  void mcVideoPuzzleAction(AppShell& sh, const std::string& control);
  void earnCoinsActivity(AppShell& sh, const std::string& control);

  void openfunn(AppShell& sh);
  void wadfub(AppShell& sh);
  void refifub(AppShell& sh);
  void Selecttypefun(AppShell& sh, int number);
  void claimfunn(AppShell& sh, int gift);
  void animendpopuphint(AppShell& sh);
  void dailyrewardclose(AppShell& sh);
  void resetvalues(AppShell& sh);
  void ClaimBonus(AppShell& sh);
  void RewardAdFun(AppShell& sh);
  void RCoinAnim(AppShell& sh);
  void RKeyAnim(AppShell& sh);
  // The eligibility rule of the daily reward.
  static bool dailyRewardEligible(const AppShell& sh);
  std::string timeServiceUrl(AppShell& sh) const;
  // The client the time service is asked through; the shell's unless set (tests: a real one).
  void useHttp(Http* http) { http_ = http; }

 private:
  // A help answer bound to the episode that asked: it is dropped once that episode is gone.
  struct Pending {
    HelpResultCallback cb;
    WeakHandle episode;
    bool fromEpisode = false;
  };
  Pending pending(AppShell& sh, HelpResultCallback cb) const;
  static void answer(const Pending& p, bool granted);
  // Pending codes and answers that belong to an unloaded episode are forgotten.
  void forgetLeftEpisode(AppShell& sh);
  void notePendingEpisode(AppShell& sh);

  void HintdeductCoins(AppShell& sh);
  void HintdeductCoins1(AppShell& sh);
  void deductCoins(AppShell& sh);
  void LeveldeductCoins(AppShell& sh);
  void deductCoinsWalkthrough(AppShell& sh);
  void deductCoins1(AppShell& sh);
  void gotoWalkthroughPage(AppShell& sh, int episode);
  void gotoskipvideoPage(AppShell& sh);
  void TweencoinDecrese(AppShell& sh, int amount);
  void rebindHintButtons(AppShell& sh);
  void bindPanel(AppShell& sh, const ClipPtr& inner, const char* id, EventType type,
                 void (Economy::*action)(AppShell&, const std::string&));
  void toggleBox(AppShell& sh, const ClipPtr& inner, bool& flag, const char* key);
  void rewardPopVis(AppShell& sh);
  void gettime1(AppShell& sh);
  void fetchTime(AppShell& sh, std::function<void(double)> onSeconds);

  Pending HintfunSuccess, HintfunSuccess1, funSuccess, funSuccesslevel;
  WeakHandle pendingEpisode_;
  bool pendingFromEpisode_ = false;
  Http* http_ = nullptr;
};

}  // namespace qm::economy
