#pragma once
// Episode 3 on the room engine: a phone call, two rooms of eight close-ups each, two items that
// open as inner views, Fuses and Screws that stack on one slot, a keypad door, a four-wheel lock,
// a magic-square tile puzzle and a book to end on. Its tables name what differs from the other
// episodes; its rooms, views and puzzles are its own scripts on the engine's primitives.
#include <array>
#include <string>
#include <vector>

#include "engine/code_lock.h"
#include "engine/room_engine.h"

namespace qm::ep3 {

using ResumeRule = engine::RoomEngine::ResumeRule;

class Rgamecontainer3 : public engine::RoomEngine {
 public:
  static constexpr const char* kBehaviour = "Rgamecontainer3";
  static constexpr int kItems = 20;
  static constexpr int kFuse = 5, kSandClock = 10, kScrews = 11, kGlobeTable = 19;
  // The frame's states of the two inner views, after the sixteen close-ups.
  static constexpr int kClockView = 17, kGlobeView = 18;

  // strInventoryObject<str3>[item]: English for a position outside 1..26, "" for items never
  // given (7, 8, 12) or outside 1..20.
  static std::string itemName(int str3, int item);
  static const engine::EpisodeTables& episodeTables();
  static const engine::PlayTables& episodePlayTables();
  static const std::vector<ResumeRule>& episodeResumeRules();
  // The hint rules by place: "main1", "main2", "zoom51", "a1".."a16", "iner1", "iner2".
  static const std::vector<HintRule>& HintCountFun1();
  // a8's keypad (`ansarr1`, "8052") and a15's wheel lock (`FinalArr15` 4, 5, 6, 2).
  static engine::CodeLockTable keypadLock();
  static engine::CodeLockTable wheelLock();
  static const std::array<int, 5>& FinalArr15();

  // ---- the tile puzzle's rule (tiles.cpp) ----
  using Tiles = std::array<int, 25>;  // the numbers shown by n1..n25, row by row
  static const Tiles& zm53_Arr();     // the start layout: 1..25 column by column
  // Rows 1 to 5, then columns 1 to 5; the diagonals do not count.
  static std::array<int, 10> tileSums(const Tiles& t);
  static bool tilesSolved(const Tiles& t);

  // ---- scenes ----
  void main1Handler();
  void main2Handler();
  void zoom3Handler();   // the phone call (story.cpp)
  void zoom2Handler();   // the book (story.cpp)
  void zoom51Handler();  // the tile puzzle (tiles.cpp)

  // ---- the call and the book (story.cpp) ----
  void calligStep(int k);  // calligfun1 .. calligfun9
  void callContinue(int k);
  void skipcut();
  void zoom2fun1();
  void zoom2fun2();

  // ---- close-ups (closeups.cpp; their own steps in room1.cpp, room2.cpp, views.cpp) ----
  // Close-ups 1..16 and the two inner views as rows.
  static std::vector<engine::CloseUpSteps> closeUpRows();
  // The set-up of close-up k (panelln<k>fun2), 1..16, before its rows.
  void panellnfun2(int k);
  ClipPtr roomChild(std::string_view path) const;
  // The second story text's rule: shown while the door is open without power and it was never
  // closed with its close button.
  bool storyTwoDue() const;
  void showStoryText(const std::string& clip);

  // The room refresh: hotspots, room clips and animations set from the progress.
  void updatecheckFun() override;

  // ---- tile puzzle state (tiles.cpp) ----
  void zm53fun1();
  void funz1();
  void zm53_fun(int tile);
  void resetfun65();
  void tweenEndFun65();
  void zm53_check();
  void zm53fun2();
  void closezoomfun51();
  Tiles shownTiles() const;  // what n1..n25 show now
  bool zm53_A = false;
  int zm53_mc11 = 0, zm53_mc22 = 0, zm53_count2 = 0;
  std::vector<int> zm53temparr;
  std::array<Point, 26> tileHome{};

 protected:
  const engine::EpisodeTables& tables() const override { return episodeTables(); }
  const engine::PlayTables& playTables() const override { return episodePlayTables(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override;
  const std::vector<ResumeRule>& resumeTable() const override { return episodeResumeRules(); }
  const std::vector<HintRule>& hintRules() const override { return HintCountFun1(); }
  int inventoryWindows() const override { return 5; }
  void hintPictureClosed(int hintId) override;

 private:
  // The close-ups' steps that are the episode's own, named by their rows: a4 to a7, a8's keypad
  // and door, a12's screw holes (k1fun1/k1fun2, k2fun1/k2fun2), a13's switch, a14's chip, a15's
  // wheel lock, a16, the Sand clock's view.
  void brokenBottleSpot();
  void binOpensSix();
  void bothFusesTaken();
  void fuseBoxSpot();
  void keypadClue();
  void keypadSpot();
  void doorOpened();
  void screwHoles();
  void screwHole(int hole, int j);
  void switchOpensFourteen();
  void chipSpot();
  void chipClue();
  void wheelLockState();
  void wheelLockShowsOpen();
  void wheelLockDone();
  void sixteenOpens();
  void tilePuzzleWay();
  void clockScrews();
  void refreshRoom1();
  void refreshRoom2();
};

}  // namespace qm::ep3
