#pragma once
// What the shell and the UI bridge see of a running episode: the engine clip `gamecontainer`
// inside the episode module's root clip `MainRefMc`. The room engine implements it; the shell
// only calls through this interface, so it lives with the shell and nothing here looks up into
// the engine.
#include <functional>
#include <string>

#include "runtime/display/clip.h"
#include "runtime/time/scheduler.h"
#include "runtime/value/value.h"

namespace qm::shell {

class AppShell;

class EpisodeContainer : public Clip {
 public:
  // Hand-over: the shell, the game page's object, the language key and the episode number.
  virtual void getAccess(AppShell& shell, const std::string& language, int episode) = 0;
  virtual void resets() = 0;
  virtual void removel() = 0;  // stop sounds, drop input listeners
  virtual void SupFun() = 0;   // a shell panel over the episode closed
  virtual void funActionTaskCompleted() = 0;
  virtual void gamesound() = 0;
  virtual void playsound(const std::string& name) = 0;
  virtual void updateCoins() = 0;
  virtual void enabletrue() = 0;
  virtual void timerfun() = 0;  // one tick of the game clock
  // The scene clip whose labels are the episode's scenes.
  virtual ClipPtr gameMc() const = 0;
  // Whether a beginner gets this episode's help for free (the interface then shows no prices).
  virtual bool offersBeginnerHelp() const { return false; }

  bool pausevar = false;
  TimerId id = 0;  // the running game clock
  int timeCount = 0, min = 0, sec = 0, pcount = 0;
  double scoreValue = 0, OverAllTime = 0;
  bool bgsoundon = true, effctsound = true;
  int inventaryitemcount = 0, videoID1 = 0;
  bool toturial4 = false, tutostart1 = false, removegame = false;

  // ---- the room engine's further members that the shell, the UI bridge and the episode flow
  //      reach (one block; defaults so that stand-ins need not implement them) ----
  // The record wrapper: `data` is the shell's Game<n> itself; `clear` installs a new empty
  // record and hands it to the shell's storeData1.
  struct RecordWrapper {
    RecordRef data;
    std::function<void()> clear;
  };
  RecordWrapper sharedobj;
  RecordRef bbj;      // the record taken from the shell at getAccess
  ClipPtr objCommon;  // the UI bridge, set by the shell before getAccess
  // Interface clips, once built: the in-game bar, its menu and the pause clip; the title page
  // and the congratulation clip.
  ClipPtr mcGamePlayUI, settingMc, pauseMc, titilepage, mcGameCong;
  // Input handlers the shell binds again on resume: slot presses, scene presses, releases and
  // the pointer leaving. Empty until play starts.
  Handler downFun, zoomFun, upFun, upFun1;
  // The title page's actions, which the flow's eneryadded binds, and the hint button's.
  Handler btnPlayclickfun, btnContinueclickfun, BghintFun;
  std::string currentlabel = "main1";
};

// The UI bridge (the shell's `commonObj`, handed to each episode as `objCommon`) as the shell and
// the flow reach it: told the shell and its language at each hand-over and language change.
class UiBridge {
 public:
  virtual ~UiBridge() = default;
  virtual void attachShell(AppShell& shell) = 0;  // the shell, its Language and Langstr
};

// Scene labels outside play.
inline bool isPlayLabel(const std::string& label) {
  return !(label == "add" || label == "start" || label == "inst" || label == "cong" ||
           label == "empty");
}

}  // namespace qm::shell

// The engine and its callers name it as the engine's.
namespace qm::engine {
using shell::EpisodeContainer;
using shell::isPlayLabel;
using shell::UiBridge;
}  // namespace qm::engine
