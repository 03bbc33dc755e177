#pragma once
// The room engine every episode runs on. It binds the scene clip's labels to handlers, takes the
// hand-over from the shell, keeps the episode's record, builds the in-game interface from the UI
// module, runs the game clock and the episode's sound. An episode is a small subclass that names
// its differences through `EpisodeTables` and the hooks below; engine code never asks which
// episode it runs.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/episode_container.h"
#include "engine/owned.h"
#include "engine/progress.h"

namespace qm::shell {
class AppShell;
}

namespace qm::engine {

// What an episode sets apart from the others, read by the engine in one place each.
struct EpisodeTables {
  int episode = 1;         // the episode's own sound cues are "<cue>_<episode>"
  int lastFNo = 35;        // the slot state that shows an empty inventory slot
  int sparks = 5;          // spark clips built with the interface
  bool congCached = true;  // the congratulation clip is taken from the shell's cache
  // Scene music: scene label -> music class of the episode module; other scenes are silent.
  std::map<std::string, std::string, std::less<>> music;
  // Scenes whose music plays at full volume while no close-up is open.
  std::vector<std::string> fullVolumeScenes;
  // The record's keys beyond the engine's own, by kind; `incval` style exceptions are in
  // `intResets` (a reset value other than 0).
  std::vector<std::string> intKeys, boolKeys;
  std::map<std::string, int32_t, std::less<>> intResets;
  // Ints that `resets` zeroes but no restore touches.
  std::vector<std::string> resetOnlyInts;
};

// The game clock's text: minutes and seconds, each with at least two digits.
std::string clockText(int32_t seconds);

// A child by dotted path, acted on only when it exists.
inline void withChild(const ClipPtr& root, std::string_view path,
                      const std::function<void(Clip&)>& fn) {
  if (!root) return;
  if (ClipPtr c = path.empty() ? root : root->find(path)) fn(*c);
}

class RoomEngine : public EpisodeContainer {
 public:
  RoomEngine();
  ~RoomEngine() override;

  // Construction: stops the scene, applies the label binding. Runs from onConstructed for a
  // content-made engine; an engine built by code calls it once its scene clip is placed.
  void init();
  void onConstructed() override;
  void onDisposed() override;

  // ---- EpisodeContainer ----
  void getAccess(shell::AppShell& shell, const std::string& language, int episode) override;
  void resets() override;
  void removel() override;
  void SupFun() override;
  void funActionTaskCompleted() override {}  // the task panel is the next step's
  void gamesound() override;
  void playsound(const std::string& name) override;
  void updateCoins() override;
  void enabletrue() override;
  void timerfun() override;
  ClipPtr gameMc() const override { return gameMc_; }

  // ---- record (fcall, sharedfun, clean) ----
  void fcall();
  void sharedfun();
  void clean();
  ProgressFields& fields() { return fields_; }
  const ProgressFields& fields() const { return fields_; }
  // A progress field and its record key, written in one step.
  void setNum(std::string_view key, int32_t v);
  void setFlag(std::string_view key, bool v);
  int32_t num(std::string_view key) const { return fields_.num(key); }
  bool flag(std::string_view key) const { return fields_.flag(key); }
  // The scene a handler records: currentlabel, `labelname` and `saved`.
  void recordScene(const std::string& label);

  // ---- scenes ----
  // Moves the scene clip to a label; a label it does not have is ignored and reported.
  void gotoScene(std::string_view label);
  std::string sceneLabel() const { return gameMc_ ? gameMc_->currentLabel() : std::string(); }
  // The handlers bound at init, by label (for tests and diagnostics).
  const std::map<std::string, int, std::less<>>& boundLabels() const { return boundLabels_; }

  void emptyHandler();
  void startHandler();
  void addHandler();
  void instHandler();
  void gameHandler();
  void resetHandler();
  void congHandler();

  // Title page actions.
  void onContinue();
  void onPlay();
  void onPlayConfirmed();
  void stopbtnContinue();
  void nextbtnfun();

  void startgame();
  void interaction();
  void soundcontrolfun();
  void playsoundk(const std::string& cue);
  void enablefalse();
  void Earn_btnfun();
  void tweenanimation(const ClipPtr& clip, int mode = 1);
  void initStopMcs();
  void onclickMenu();
  void onclickMenuSET();

  // ---- what the engine reaches ----
  shell::AppShell* parentContainer = nullptr;
  std::string Language = "english";
  int32_t WalkThrough_url_no = 1;
  bool isMobilePlatform = false;  // hosted by the shell
  std::string backFrame, lastobj;
  int32_t LastFNo = 35;
  ArrayRef invFrameHint = makeArray(), arrShownHint = makeArray(), anyalearray = makeArray();
  // Interface clips (the in-game bar, menu and pause clip are the container's).
  ClipPtr tweenbox, invUI_mc, taskpan, zoomUI1, Hand_mc1, hintGlow, hintGlow1, hintGlow2,
      puzzle_design, GlowObjMc, level_comps, hintpanel, Invbox, mcContent, mcScrollbar;
  std::vector<ClipPtr> sparks;
  ClipPtr btnPlay, btnContinue, MSharepopup, instmc;
  bool hintnewvar = false, closecheck = true;
  bool inputOn = true;  // the scene's input switch
  int32_t musicPlaying = 0;
  double musicVolume = 1;

  // Sound channels of this engine (the music channel is the game's one music channel).
  static constexpr const char* kCueChannel = "effects";

  Owned& owned() { return owned_; }
  // A UI module clip: from the shell's cache when it has one (the reuse reset applied), else
  // made by class name and cached. `resetState` 0 means no reset on reuse.
  ClipPtr uiClip(const std::string& field, const std::string& className, int resetState);

 protected:
  // ---- what an episode names ----
  virtual const EpisodeTables& tables() const = 0;
  // Its own scene handlers by label ("main1" -> main1Handler), added to the fixed ones.
  virtual void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>&) {}
  // Resume rules, applied after the scene moves to `currentlabel` at the start of play; each
  // rule that holds moves the scene at once.
  virtual void resumeRules() {}
  // After the interface build and the resume (the tutorial entry in episode 1).
  virtual void afterBuild() {}
  // Step 6 of a counting tick.
  virtual void guidedTick() {}
  // Play inside rooms: the strip's scroll bar and layout, the progress bar, scene taps. The
  // engine calls these at their steps; the next stage of the engine fills them.
  virtual void buildScrollbar() {}
  virtual void layoutInventory() {}
  virtual void redrawProgress() {}
  virtual void sceneTap(const Event&) {}

 private:
  void bindLabels();
  void placeIn(const ClipPtr& clip, std::string_view holder);
  shell::AppShell* shell() const { return parentContainer; }

  ClipPtr gameMc_;
  ProgressFields fields_;
  Owned owned_;
  std::map<std::string, int, std::less<>> boundLabels_;
  bool initDone_ = false;
};

}  // namespace qm::engine
