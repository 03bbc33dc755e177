#pragma once
// Episode 2 on the room engine: its tables (items and their names, music, record keys, tasks,
// story pages, hint keys, progress steps) and its rules (scene handlers, resume rules, both rooms
// and their fifteen close-ups, the intro cutscene and the path puzzle).
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/room_engine.h"
#include "episodes/ep2/ep2_rules.h"

namespace qm::ep2 {

using ResumeRule = engine::RoomEngine::ResumeRule;
using HintRule = engine::RoomEngine::HintRule;

class Rgamecontainer2 : public engine::RoomEngine {
 public:
  static constexpr const char* kBehaviour = "Rgamecontainer2";
  static constexpr int kItems = 5;
  static constexpr int kLastFNo = 16;

  // strInventoryObject<str3>[item]; the English name for a position outside 1..26, "" for an
  // item outside 1..5.
  static std::string itemName(int str3, int item);
  static const std::vector<ResumeRule>& episodeResumeRules();
  static const engine::EpisodeTables& episodeTables();
  static const engine::PlayTables& episodePlayTables();
  // The hint rules by place: "main1", "main2", "zoom51a1"/"zoom51a2" (the path puzzle's stage),
  // or the open close-up "a1".."a15".
  static const std::vector<HintRule>& HintCountFun1();

  // ---- rooms (rooms.cpp) ----
  void main1Handler();
  void main2Handler();
  void catofun();
  void drfun();
  void boxfun1();
  void boxfun2();
  void boxfun3();
  void boxfun4();
  void doorfun1();
  void doorfun2();
  void water1fun1();
  void water1fun2();
  void eyefun1();
  void eyefun2();
  // A page of the story clip shown with its texts and buttons on the language, its press bound.
  void showStory(int page);

  // ---- close-ups (closeups.cpp, puzzles.cpp) ----
  // The close-ups as rows, and the set-up of close-up k run before them each time it opens.
  static std::vector<engine::CloseUpSteps> closeUpRows();
  void panellnfun2(int k);
  // The close-up closes by itself (a2, a5, a9, a15): no sound, the room refreshed.
  void selfClose();
  // The view moves on to close-up k (the chains a2 to a3, a6 to a7, a13 to a14).
  void chainTo(int k);
  // The steps the rows point at: what is the episode's own.
  void leverIn();
  void boxOpens();
  void ropeAway();
  void ropeReady();
  void swapBoard();
  void swapSolved();
  void swapSolvedClose();
  void switchPulled();
  void hatchOpens();
  void wayDown();
  void wayDownTaken();
  void valveTurned();
  void valveTurnedClose();
  void hammerBack();
  void warningLamp();
  void monfun1();
  void monfun2();
  void quietCue();  // the cue channel stops
  void discsSolved();
  void discsSolvedClue();
  void lampCodeReset();
  void lampCodeArmed();
  void lampCodeSolved();
  void lampCodeSolvedClose();
  void finishAfter(int ms, const char* field, int32_t value, void (Rgamecontainer2::*then)());

  // The slide puzzle (a4), the swap puzzle (a5), the discs (a13), the lamp code (a15).
  void fun4();
  void puz4fun(int k);
  void ttweenEndFun1(int from, int to);
  void fun5a();
  void fun5(int k);
  void tweenEndFun5(int a, int b);
  void startDiscs();
  void ok(const std::string& disc);
  void checkfun13();
  void puz15fun1();
  void puz15fun2();
  void entfun15();
  SlidePuzzle slide4;
  SwapPuzzle swap5;
  DiscPuzzle discs;
  LampCode lamps;
  GlowFilter myGlow4, glow12, myGlow13;
  std::array<double, 13> homes4_{};  // the cells' home x
  std::array<Point, 7> homes5_{};    // the tiles' home positions

  // ---- the cutscene and the path puzzle (story.cpp) ----
  void zoom1Handler();
  void zm1fun1();
  void zm1fun2();
  void zm1fun3();
  void skipcut();
  void zoom51Handler();
  void zm51fun1();
  void one();
  void two();
  void z63fun();
  void z63fun1();
  void man_fun(int k);
  void man_fun1(int k);
  void check();
  void check1();
  void jaddu();
  void jadda();
  void handBackToA7();  // after stage 2 and after a granted skip
  void closezoomfun51();
  bool y1 = false;
  int sz = 0, sy = 0;
  GlowFilter glow_var;

 protected:
  const engine::EpisodeTables& tables() const override { return episodeTables(); }
  const engine::PlayTables& playTables() const override { return episodePlayTables(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override;
  const std::vector<ResumeRule>& resumeTable() const override { return episodeResumeRules(); }
  const std::vector<HintRule>& hintRules() const override { return HintCountFun1(); }
  std::string hintPlace() const override;
  int inventoryWindows() const override { return kMaxWindows; }
  bool taskOpen() const override;
  void hintPictureClosed(int id) override;
  void updatecheckFun() override;

 private:
  ClipPtr roomChild(std::string_view name) const;
  ClipPtr panell() const { return roomChild("panell"); }
  ClipPtr content(int k) const;  // panell.n<k>
  void refreshRoom1();
  void refreshRoom2();
  ClipPtr discBoard() const;  // a13's puz51
  ClipPtr pathBoard() const { return roomChild("puz51"); }
  void pathStage(int stage);  // z63fun / z63fun1
  void pathTap(int stage, int k);
  void pressFor(const ClipPtr& stateClip, const char* button);  // pressed look for 100 ms
  void highlightLamp(const ClipPtr& stateClip, int lamp);       // lit up for 300 ms
};

}  // namespace qm::ep2
