#pragma once
// Episode 4 on the room engine: its tables (items and their names, music, record keys, tasks,
// story pages, hint rules) and its rules: two rooms with fourteen close-ups, the Hand bag's
// inner view, the board "zoom2", the readers, the cutscene.
#include <array>
#include <string>
#include <vector>

#include "engine/room_engine.h"
#include "episodes/ep4/ep4_rules.h"

namespace qm::engine {
struct CodeLockTable;
}

namespace qm::ep4 {

// The two wheel locks' tables (panels a4 and a10).
const engine::CodeLockTable& lockA4Table();
const engine::CodeLockTable& lockA10Table();

using ResumeRule = engine::RoomEngine::ResumeRule;

class Rgamecontainer4 : public engine::RoomEngine {
 public:
  static constexpr const char* kBehaviour = "Rgamecontainer4";
  static constexpr int kItems = 13;
  // Item numbers.
  enum Item {
    kRake = 1,
    kLever = 2,
    kCable = 3,
    kHandBag = 4,
    kMusicPaper = 5,
    kKeys = 6,
    kSensorButton = 11,
    kKey = 12,
    kMobile = 13
  };
  static constexpr int kBagView = 17;  // the frame's state "iner1": the Hand bag's inner view

  // strInventoryObject<str3>[item]: the English name for a position outside 1..26, "" for an
  // item outside 1..13.
  static std::string itemName(int str3, int item);
  static const engine::EpisodeTables& episodeTables();
  static const engine::PlayTables& episodePlayTables();
  static const std::vector<ResumeRule>& episodeResumeRules();
  // The hint rules by place (the room, a close-up "a1".."a14", the bag's view "iner1"), walked
  // in order to the first that holds.
  static const std::vector<HintRule>& HintCountFun1();

  // ---- rooms (rooms.cpp) ----
  void main1Handler();
  void main2Handler();
  // The scene events' state scripts.
  void water1fun1();
  void water1fun2();
  void water2fun1();
  void water2fun2();
  void ladderfun1();
  void ladderfun2();
  void doorfun1();
  void doorfun2();
  void remotefun1();
  void remotefun2();
  void remotefun3();

  // ---- close-ups (closeups.cpp, panels_main1.cpp, panels_main2.cpp) ----
  void panelSetUp(int k);  // the frame's set-up of close-up k before its rows
  // The typewriter's attempt under way (panel a9).
  Typewriter typewriter;
  int stq = 0;  // the selected key of panel a13 (0 none)

  // ---- the board, the readers, the cutscene (scenes.cpp) ----
  void zoom2Handler();
  void fun4();  // the board set up for stage 1
  void sheetfun();
  void boardHandOver();  // solved or skipped: on to close-up a11 of "main2"
  Board board;
  void zoom1Handler();
  void zoom13Handler();
  void zoom14Handler();
  void bagGlow();
  // The scene a reader returns to: the room it was opened from.
  std::string readerReturn = "main1";

 protected:
  const engine::EpisodeTables& tables() const override { return episodeTables(); }
  const engine::PlayTables& playTables() const override { return episodePlayTables(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override;
  const std::vector<ResumeRule>& resumeTable() const override { return episodeResumeRules(); }
  const std::vector<HintRule>& hintRules() const override { return HintCountFun1(); }
  int inventoryWindows() const override { return 5; }
  bool taskOpen() const override { return num("tasvar2") < 1; }
  // The panel drops to below the bar, which stands under the shell's banner band here.
  TaskPlaces taskPlaces() const override {
    TaskPlaces p;
    p.panelShown = 120;
    return p;
  }
  void updatecheckFun() override;
  void hintPictureClosed(int hintId) override;
  void afterBuild() override;

 public:
  ClipPtr sceneChild(std::string_view path) const;
  ClipPtr page(int k) const;  // panell.n<k> while the frame shows close-up k

 private:
  void refreshMain1();
  void refreshMain2();
  void roomEntryCommon(int room);
  // The close-ups as rows (closeups.cpp) and the steps they name (panels_main1.cpp,
  // panels_main2.cpp).
  static std::vector<engine::CloseUpSteps> closeUpRows();
  void selfClose(int ms, bool (*still)(const RoomEngine&), bool inputOff, bool music);
  void drainOpened();
  void wheelLock(int k, const char* clue, const engine::CodeLockTable& t);
  void mc4Lock();
  void ladderDown();
  void phoneSetUp();
  void mobileRule();
  void doorOpens();
  void standPapers();
  void standReads();
  void typewriterArm();
  void typewriterKey(int key);
  void mc10Lock();
  void cupboardOpens();
  void keyTray();
  void keyholePress(int hole);
  void keyholeIn(int hole);
  void keyholeTurned(int hole);
  void deviceKeyIn();
  // Board.
  void puz4fun(int cell);
  void boardCellsShow();
  void boardSkip();
  void boardSkipAnswer(bool granted);
  int boardTweens_ = 0;
};

}  // namespace qm::ep4
