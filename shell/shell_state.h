#pragma once
// The shell's long-lived values: the defaults set once at "declaration", restored from the root
// save file over them. Grouped by the subsystem that gives each its meaning. Arrays and records
// are shared by reference with the root record, so a change through the field is saved too.
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/value/value.h"

namespace qm::shell {

// An array "" followed by `n` zeros: per-episode values indexed from 1.
inline ArrayRef zerosFromOne(int n) {
  auto a = makeArray({Value("")});
  for (int i = 0; i < n; ++i) a->push_back(Value(0));
  return a;
}

// A holder of the completion record: `data` holds "Game<n>" = true per completed episode.
struct CompletionHolder {
  RecordRef data = makeRecord();
};

struct ShellState {
  // ---- shell ----
  std::string Language = "english";
  std::string Langstr = "";
  int32_t str3 = 1;
  bool LangPanelSaw = false;
  bool setlangvar = false;  // the language panel was opened from the settings panel
  bool bgsoundon = true;
  bool effctsound = true;
  std::string CurrentVer;
  bool ratemeshowyes = false;
  int32_t fpromonews1 = 1, fpromonews2 = 1;
  CompletionHolder sharedobj;
  RecordRef sharedobj3 = makeRecord();  // the root record
  RecordRef Object1to10 = makeRecord(), Object11to20 = makeRecord(), Object21to30 = makeRecord(),
            Object31to40 = makeRecord(), Object41to50 = makeRecord();
  bool GameEnterOnce = false;
  bool ArrayChecked1 = false;

  // ---- shared with the episode engine ----
  double isVersionNumber = 2.6;
  bool isTaskCompletedshow = false;
  int32_t walkNO = 0;
  int32_t WalkThrough_url_no = 0;
  double starCount = 0;
  int32_t timeValue = 0;

  // ---- economy and rewards ----
  double TotalHintCount = 25;
  double NewTotalKeyCount = 0;
  double TotalEnergyCount = 125;
  int32_t totalCoins = 40;  // saved as "tcoin"
  int32_t REQUIRED_HINT_PUZZLE_COINS = 5;
  int32_t REQUIRED_SKIP_PUZZLE_COINS = 10;
  int32_t REQUIRED_SKIP_LEVEL_COINS = 25;
  int32_t REQUIRED_WALKTHROUGH_COINS = 10;
  int32_t REQUIRED_VIDEO_PUZZLE_COINS = 5;
  int32_t REQUIRED_NEWHINT_PUZZLE_COINS1 = 10;
  int32_t REQUIRED_NEWVIDEO_COINS = 20;
  int32_t REQUIRED_OPEN_LEVEL_KEYS = 2;
  int32_t WATCH_VIDEO_COINS = 5;
  int32_t SKIP_PUZZLE_EARN_COINS = 1;
  int32_t selectedState = 0, LevelID = 0;
  int32_t HpuzzNo = 0;  // the hint number of the last hint request
  bool ExpertPlayer = false, BiginnerPlayer = false, playertype = false;
  ArrayRef SpentCount = zerosFromOne(101);
  ArrayRef SarrShownHint = makeArray(), ZSarrShownHint = makeArray(),
           ZnewSarrShownHint = makeArray(), SSKarrShownHint = makeArray(),
           ZnewvideoShownHint = makeArray();
  ArrayRef arrWalkthroughEnabled = makeArray(), arrpuzzvideoEnabled = makeArray();
  bool dontshow_hintvar = false, dontshow_hintvar1 = false, dontshow_hintvar2 = false,
       dontshow_videovar = false, dontshow_skipvar = false, dontshow_puzzlevideovar = false;
  int32_t watchvideo = 0;
  int32_t levelSkipCount = 0;
  bool gift_Timer_checked = true;
  double gift_opened_server_Time = 0;
  bool isDailyRewardShow = false, hintcollect = false, keycollect = false;
  int32_t rewarddays = 0, rewardmonth = 0, rewardyear = 0;
  int32_t rewardcurrentday = 0, rewardcurrentmonth = 0, rewardcurrentyear = 0;
  bool Dayvalue4 = false;
  bool reward_called = false;

  // ---- episode flow ----
  int32_t totalLevels = 25;
  int32_t ssst = 1;
  int32_t lastEntryNo = 1;
  int32_t LearderValue = 0;
  int32_t L[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ArrayRef PlayingLevel = makeArray(), LevelOpenedArr2 = makeArray(),
           RarrWaitingRemove = makeArray();
  ArrayRef DeleteCheckArray = makeArray();
  ArrayRef download_completedArr = makeArray();
  ArrayRef StarArray1 = makeArray();
  ArrayRef PROGRESS_COUNT = zerosFromOne(50);
  bool levelComplete = false, adsshow = false, initial_level_loaded = false;
  bool level_delete_conform = false, level_download_conform = false;
  bool completed_levels_delete = true;
  int32_t level_download = 1;
  bool leveldownload_proccesing = false;
  ArrayRef download_progressArr = makeArray(), bulkdownloadprocessArray = makeArray();
  int32_t pageNumber = 1;
  int32_t loader_count[17] = {};  // loader_count1 .. loader_count16 at 1..16
  uint32_t fpromo1 = 1, fpromo2 = 2;
  bool rewardcheck = false, coinclick = false;
  bool ResetClicked = false;
  double LastEntryLevel = 1;
  int32_t chapterNum = 1;
  uint32_t catlevlId1 = 1, catlevlId2 = 1, catlevlId3 = 1;

  // ---- online services ----
  uint32_t SessionNumber = 0;
  int32_t numInterstitialAdsInterval = 600000;
  double numLastAdsSeenTime = 0;
  bool _isTaskCompletionStage = false;
  bool consent_showed = false;
  bool isNotificationDenied = false;
  bool IsUpdateClicked = false;
  bool CloudCheck1 = false;
  std::string architecture = "armv7";
  std::string MyAirID;
  int32_t swftotal = 25;
  int32_t upcoming1 = 5, upcoming2 = 0;
  std::string cate2 = "YES", cate3 = "YES";
  std::string newvar, newgameavailable;
  std::string version1;  // newest app version the version document announces
  bool newgameswf = false;
  int32_t promocategory = 1;
  int32_t Recomanded_promo_count = 1, Trending_promo_count = 1, Latest_promo_count = 1;
  int32_t newrelease_promo_count = 1;
  int32_t ExitPromotion_version = 1;
  std::string ExitPromotionVersion;
  bool Exit_promo = false, pause_promo = false, deactivate_promo = false, congrate_promo = false;
  std::string NewgamePath1, NewgamePath;
  int32_t FullPromotion = 0;
  std::string MaxsessionId, ChangeIdNewgame, newGamelaunch, newGamelaunchLink, PromoAirIDFullProm;
  std::string NewgameNameId;
  std::string ChangeIdNewCheck;
  int32_t promoshowed = 0, remind_me = 0, SessionCheckFull = 0;
  bool dont_showN = false, get_now = false, remindLater = false, stvalue = false;
  double lastVer = 0;
  double entry = std::numeric_limits<double>::quiet_NaN();  // unset: no promotion clock yet
  bool sync_var = false;

  // ---- constants ----
  static constexpr int32_t JUST_EARN_COINS = 0;
  static constexpr int32_t ENABLE_WALKTHROUGH_COINS = 5;
  static constexpr int32_t VIDEO_PUZZLE_EARN_COINS = 6;
  static constexpr int32_t HINT_PUZZLE_EARN_COINS = 7;
  static constexpr int32_t SKIP_LEVEL_EARN_COINS = 18;
  static constexpr int32_t NEWHINT_PUZZLE_EARN_COINS = 29;
};

}  // namespace qm::shell
