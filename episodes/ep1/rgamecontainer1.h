#pragma once
// Episode 1 on the room engine: its tables (items and their names, music, record keys) and its
// rules (scene handlers, resume rules). Its rooms and puzzles come with the rooms themselves.
#include <array>
#include <string>
#include <vector>

#include "engine/room_engine.h"
#include "episodes/ep1/ep1_rules.h"

namespace qm::ep1 {

using ResumeRule = engine::RoomEngine::ResumeRule;

class Rgamecontainer1 : public engine::RoomEngine {
 public:
  static constexpr const char* kBehaviour = "Rgamecontainer1";
  static constexpr int kItems = 8;

  // Item names by language position (the shell's `str3`, 1 to 26), entry 0 empty.
  static const std::vector<std::array<std::string, kItems + 1>>& itemNameTables();
  // strInventoryObject<str3>[item]; the English name for a position outside 1..26, "" for an
  // item outside 1..8.
  static std::string itemName(int str3, int item);
  // Where a resumed record belongs: the story scenes, the duel, the end.
  static const std::vector<ResumeRule>& episodeResumeRules();
  static const engine::EpisodeTables& episodeTables();
  // Play in its rooms: inspections, close-up rooms, doors, item names, drop and pickup rules.
  static const engine::PlayTables& episodePlayTables();
  // Its hint rules: by place (the room, a close-up "a1".."a7", an inspection "iner1".."iner3"),
  // walked in order to the first step still to do.
  static const std::vector<HintRule>& HintCountFun1();

  // ---- the story text, the tutorial and its final panel (ep1_tutorial.cpp) ----
  // What an entry of "main1" shows of them: the story text while it was never dismissed; else
  // the pages from page 2, or the guided banner with its skip (and the task introduction the
  // guided mode waits for); the final panel while it is due. The room's handler calls it.
  void roomEntryTutorial();
  // The pages start, the guided strip's skip and its confirmation.
  void tutorialfun1() override;
  void tutolistenerskip();
  void tutolisteneryesskip();
  void tutolistenernoskip();
  // A pickup landed with the Gun and the Battery both taken: while the tutorial shows, it ends
  // by play and its final panel comes.
  void tutorialEndsByPlay();
  void FinalTutShow();

  // The story scenes: the dialogue "zoom2" (opening and ending) and the cutscene "zoom3".
  void zoom2Handler();
  void zoom3Handler();
  void skipcut();

  // ---- close-up 3's code locks, the item inspections and the fitting puzzle (locks.cpp,
  //      inspections.cpp) ----
  // panelln3Locks (declared with the room): close-up 3's clue overlays `slide1`/`slide2` by
  // their fields, and the lock of the state its state clip shows ("a2" lock 1, "a3" lock 2): an
  // open lock jumps on to the next state, a closed one starts from its wheels' start values.
  void panelln3Slides();
  // The inspections' rows, bound when the inventory opens one (items 1, 2 and 4).
  static std::vector<engine::CloseUpSteps> inspectionRows();
  // The fitting puzzle of inspection 3.
  void ballpuz51();
  void numberpuz(const ClipPtr& piece);
  void puz41_moveFun();
  void numberenter();
  void numberpuzup();
  GlowFilter myGlow4;  // marks the wheel being turned

  // ---- the room "main1" and its seven close-ups (room.cpp, closeups.cpp) ----
  void main1Handler();
  // The room clips' state scripts: mc5 carries the closing animation, mc7 the device.
  void mc5fun1();
  void mc5fun2();
  void mc5fun3();
  void mc7fun1();
  void mc7fun2();
  void mc7fun3();
  void mc7fun4();
  void catofun();
  // Close-ups 1..7 as rows; the set-up each runs before them; the steps that are the
  // episode's own: the device's power-up ("a1", "a2") and closing ("a5"), the power box's
  // hand-over to it.
  static std::vector<engine::CloseUpSteps> closeUpRows();
  void deviceShowsGun(const ClipPtr& sc);
  void mc7afun1();
  void mc7afun2();
  void mc7afun5();
  void powerBoxDone();
  // Close-up 3's two code locks, armed whenever its state clip waits at a closed lock ("a2" or
  // "a3"); defined with the locks (locks.cpp).
  void panelln3Locks();

 protected:
  void updatecheckFun() override;

 private:
  ClipPtr roomChild(std::string_view name) const;
  void showGunOnDevice(const ClipPtr& device);
  void handOverToDevice();
  // ---- end of the room and its close-ups ----

 public:
  // The blueprint's words for how many pieces are still missing (2 or 1).
  static void missingPieceWords(Clip& blueprint, int missing);

  // ---- the duel "zoom1" (duel.cpp) ----
  void zoom1Handler();
  void zm1fun1();     // "a1": the fight starts (or, once won, the closing animation goes on)
  void zm1fun2();     // "a2": the middle of the closing animation
  void zm1fun3();     // "a3": its end, on to the closing dialogue
  void zm1fun1ss();   // state 19: the duel timer stops
  void shooting();    // the fight set up afresh: counters, bars, shield, loss panel
  void movzzzeBtn();  // a tick of the duel timer: the opponent may attack
  void fft();         // the fire button
  void rstfun();      // the loss panel's restart
  void add_skipfun2();
  void yes_skip2();
  void funskip1Puzzle2(bool granted);
  void freehintzm1();        // the instructions, on demand
  void freehintzm1a();       // the instructions, shown once by themselves
  DuelTally duel;            // countt, countt2, the bars and glass of the fight under way
  TimerId myyyInterval = 0;  // the repeating duel timer
  static constexpr int kInstructionsPicture = 4;  // mcHintContainer's state

 protected:
  const engine::EpisodeTables& tables() const override { return episodeTables(); }
  const engine::PlayTables& playTables() const override { return episodePlayTables(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override;
  const std::vector<ResumeRule>& resumeTable() const override { return episodeResumeRules(); }
  void afterBuild() override;
  const std::vector<HintRule>& hintRules() const override { return HintCountFun1(); }
  bool inspectionDone() const override;
  void hintPictureClosed(int id) override;
  void bindTutorialSkip() override;

 private:
  ClipPtr tutorialClip() const;
  void guidedBanner();  // the tutorial clip at the guided banner, its skip bound
  void dialogueStep(const ClipPtr& zm2, int text);
  // The duel's parts: a clip of zm1 by path (zm1 itself for ""), and its rules.
  ClipPtr duelClip(std::string_view path = {}) const;
  void shieldRefresh();
  void shieldCatchUp(int stage);
  void fireRule();
  void duelHit();
  void duelLost();
  void duelWon();
  void closingAnimation();
  void shotS1();
  void shotEnd();
  void showInstructions();
  void stopDuelTimer();

  // ---- locks and inspections: their state ----
  ClipPtr closeUp3Lock() const;  // close-up 3's state clip
  ClipPtr inspectionContent() const;
  void blueprintPieces();  // inspection 3's placed pieces and sparks
  void fittingPuzzle();    // inspection 3's second state: the five parts to fit
  void dropPiece();        // the held piece goes home, its listeners with it
  std::weak_ptr<Clip> heldPiece_;
  int heldNo_ = 0;
  int heldX_ = 0, heldY_ = 0;
};

}  // namespace qm::ep1
