#pragma once
// The room engine every episode runs on. It binds the scene clip's labels to handlers, takes the
// hand-over from the shell, keeps the episode's record, builds the in-game interface from the UI
// module, runs the game clock and the episode's sound. An episode is a small subclass that names
// its differences through `EpisodeTables` and the hooks below; engine code never asks which
// episode it runs.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/owned.h"
#include "engine/play_tables.h"
#include "engine/progress.h"
#include "runtime/core/lifetime.h"
#include "shell/episode_container.h"

namespace qm {
class ScrollBar;
}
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

  // ---- play variants; each default is the first episode's behaviour ----
  // Hints: free while the beginner help lasts (until `toturial4`); without it every paid hint is
  // charged. A paid hint's key: the rule's own, or derived from its kind (a base + the item or
  // picture; 0 keeps the rule's key). A hint picture plays its cue when it opens.
  bool beginnerHelp = true;
  int inventoryKeyBase = 100, pictureKeyBase = 0;
  bool pictureCue = true;
  // The identify button's picture on a puzzle scene (null: the scene's hint picture).
  std::function<int(const RoomEngine&)> identifyPicture;
  // Progress: the step added to the count (null: 5), the full bar (null: task 1 done), and where
  // each pickup record 1..5 counts its step.
  std::function<int32_t(int32_t count)> progressStep;
  std::function<bool(const RoomEngine&)> barFull;
  enum class PickupStep { AtLanding, AtTap, None };
  std::array<PickupStep, 6> pickupSteps = {PickupStep::AtLanding, PickupStep::AtLanding,
                                           PickupStep::AtLanding, PickupStep::AtLanding,
                                           PickupStep::AtLanding, PickupStep::AtLanding};
  // Stacked items: one slot holds them all, its count under the key, shown on the slot's `txt`.
  struct Stack {
    int item = 0;
    std::string countKey;
  };
  std::vector<Stack> stacks;
  bool hotspotArrowSound = false;     // a close-up's hotspot plays "Marrowsnd" as it opens
  bool hintOffWhileDragging = false;  // the hint button takes no press while an item is dragged
  bool nameBoxSpark = false;          // the pickup's name box plays its spark while it shows
  bool sceneGlowMusic = false;        // a scene glow starts its room's music again
  // Music by scene and record (null: `music`); volumes of scenes neither full nor 0.3, whose
  // special-hint button keeps its alpha.
  std::function<std::string(const RoomEngine&, std::string_view scene)> musicFor;
  std::map<std::string, double, std::less<>> sceneVolumes;

  // Tasks: each a state field (0 open, 1 done, 2 acknowledged), the board's text while it is the
  // first open one, where it is acknowledged and what follows. No rows: the first episode's one
  // task, acknowledged on the board and followed by `task1Scene`.
  struct Task {
    std::string field;
    int text = 1;
    enum class Ack { BoardDown, AfterDelay, BoardAway } ack = Ack::BoardAway;
    std::string scene;                      // the scene the acknowledgement leads to
    std::function<void(RoomEngine&)> then;  // what else follows it
  };
  struct TaskBoard {
    std::vector<Task> rows;
    int doneText = 2;       // the board's text for a task just done
    int doneTab = 2;        // the header `tpan`'s state for a task just done
    int nextTextMs = 0;     // after the board is down, the next task's text (0: never)
    int ackDelayMs = 1000;  // Ack::AfterDelay
    std::function<void(RoomEngine&)> afterBoard;  // the end of every showing
  } tasks;

  // Story texts: a press on a page's skip or close button, by clip and page. The row's flag is
  // raised to `mark` when below it; `then` runs when the row acts (told whether it just marked).
  // No rows: the first episode's one entry, skip or close on any page leads to the tutorial.
  struct StoryRow {
    std::string clip = "stxt", button;
    int first = 1, last = 1000;
    std::string flag;
    int32_t mark = 1;
    bool onlyUnmarked = false;  // nothing at all once the flag is marked
    bool closes = true;
    std::function<void(RoomEngine&, bool justMarked)> then;
  };
  std::vector<StoryRow> story;
};

// The game clock's text: minutes and seconds, each with at least two digits.
std::string clockText(int32_t seconds);

// A child by dotted path, acted on only when it exists.
// A null root and an empty path (the root itself) are what engine code adds to Clip::with.
inline void withChild(const ClipPtr& root, std::string_view path,
                      const std::function<void(Clip&)>& fn) {
  if (!root) return;
  if (path.empty())
    fn(*root);
  else
    root->with(path, fn);
}

// The header reads in three parts: what the shell and episodes call (the public face: the
// container's hooks, the player's actions, the steps episodes run, then what they read), what
// episodes override (protected), and the engine's own working state (private).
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
  void gamesound() override;
  void playsound(const std::string& name) override;
  void updateCoins() override;
  void enabletrue() override;
  void timerfun() override;
  ClipPtr gameMc() const override { return gameMc_; }
  bool offersBeginnerHelp() const override { return tables().beginnerHelp; }
  void funActionTaskCompleted() override;

  // ======== what episodes call ========
  // ---- record ----
  // A progress field and its record key, written in one step.
  void setNum(std::string_view key, int32_t v);
  void setFlag(std::string_view key, bool v);
  // The scene a handler records: currentlabel, `labelname` and `saved`.
  void recordScene(const std::string& label);

  // ---- scenes ----
  // Moves the scene clip to a label; a label it does not have is ignored and reported.
  void gotoScene(std::string_view label);
  void emptyHandler();
  void startHandler();
  void gameHandler();
  void congHandler();
  void interaction();
  void playsoundk(const std::string& cue);
  void stopCue();  // the episode's cue playing now ends
  void enablefalse();

  // ---- the guided tutorial's two switches ----
  // Whether the guided step may show its next hint: an action the player finished allows it, one
  // under way (a move, an opening panel) holds it.
  void allowGuidedHint(bool allowed = true) { hintnewvar = allowed; }
  // Whether the open close-up may be closed: a guided hint leading inside holds it until the way
  // out is shown.
  void allowClose(bool allowed = true) { closecheck = allowed; }

  // ---- menu, messages, task panel ----
  void onclickMenuSET();  // the puzzle bar's menu button: shown where it last rested
  // Message n of the episode's message clip, hidden after its delay (hit2 3000 ms, the rest
  // 4000 ms). A delay is never cancelled: an earlier one hides a later message early.
  void MFuntxt(int n);
  void hitFun(int n);                 // hit<n>: a tap on a close-up's message area
  Handler hitHandler(int n);          // hit<n> as a tap handler
  Handler hitHandler(int n, int ms);  // hit<n> with a delay of its own
  // Where the sliding bar and the dropping panel rest: the art's, named by the episode.
  struct TaskPlaces {
    double barIn = 200, barOut = -420;         // mcGamePlayUI.bar x
    double panelShown = 60, panelAway = -300;  // taskcompl y
  };
  void taskappearfun();
  void tasknewfun();

  // ---- completion ----
  // Stars and score of a play time of `t` seconds, the limits taken from `overall` (600).
  static int congStars(double t, double overall);
  static int congScore(double t, double overall);

  // ---- hints ----
  // One action of a hint rule.
  struct HintAction {
    enum class Kind { Nothing, SceneGlow, Inventory, Picture, Hand, Leave } kind = Kind::Nothing;
    std::string label;  // scene glow: the scene to show it in (backGoLabel)
    int32_t n = 0;      // HID, invDisNo, hintId or DummyNo
    int32_t m = 0;      // inventory: dragId (0: no drag); picture: zoomID
    int32_t key = 0;    // a key of its own, kept whatever the episode derives (0: none)
    HintAction keyed(int32_t k) const {
      HintAction a = *this;
      a.key = k;
      return a;
    }
    static HintAction sceneGlow(std::string label, int32_t hid) {
      return {Kind::SceneGlow, std::move(label), hid, 0};
    }
    static HintAction item(int32_t item, int32_t dragState = 0) {
      return {Kind::Inventory, {}, item, dragState};
    }
    static HintAction picture(int32_t id, int32_t zoom) { return {Kind::Picture, {}, id, zoom}; }
    static HintAction hand(int32_t dummy) { return {Kind::Hand, {}, dummy, 0}; }
    static HintAction leave() { return {Kind::Leave, {}, 0, 0}; }
    static HintAction nothing() { return {}; }
  };
  // One row of an episode's hint table: where it applies (the open close-up's label, else the
  // scene's), whether its step is still to do, and what it shows.
  struct HintRule {
    std::string where;
    std::function<bool(const RoomEngine&)> unmet;
    HintAction act;
  };
  void act(const HintAction& a);  // a hint's action: the registers filled, the hint shown
  void requestHint();             // BghintFun: the hint buttons of both bars
  void newBghintFun();            // the special-hint button
  void hintCountFun();
  void countValue1() { hintCountFun(); }
  void InventoryDisplay();
  void DummyHandVis();
  // Hides every hint layer; virtual so a test episode can count it.
  virtual void GlowVisFalseFun();
  void hideHint();
  void hintfuncom();

  // ---- guided tutorial ----
  void tutolistener();       // the tutorial pages' next button
  void tutolisteneryes11();  // the final panel's btclose: help stays free
  void Tutclosefun();        // the final panel's btcnotclose: beginner help ends
  static constexpr int kGuidedPage = 7;
  // The episode's tutorial start, after the story text.
  virtual void tutorialfun1() {}

  // ---- the strip ----
  // What the episode names of play (inspections, close-up rooms, doors, names, rules).
  virtual const PlayTables& playTables() const;
  void update(double p);         // the strip's scroll bar moved to p
  void OncompleteFunctionend();  // the end of each scroll of the strip
  int checkEmpyplace() const;
  int checkEmpyplace1() const;
  int checkGroupplace(int item);  // the first slot showing the item (kept in mcObj), or 0
  void visibletrue(int item);
  void visiblefalse(int item);
  void rearrange();
  virtual void GroupObjFun();  // writes the stacked items' counts on their slots
  // Scrolls the strip so that slot k is in the first view window (the hints point there).
  void scrollToSlot(int k);
  // One of a stacked item used up: at 0 its slot is freed and the strip closes up.
  void useOne(int item);

  // ---- pickups, drag and drop, armed taps (wheel locks and keypads: engine/code_lock.h) ----
  void object_takenfun(const ClipPtr& clip, int item, const std::string& field, int32_t value);
  void object_takenfun2(const ClipPtr& clip, int item, const std::string& field, int32_t value);
  void object_takenfun3(const ClipPtr& clip, int item, const std::string& field, int32_t value);
  void object_takenfun4(const ClipPtr& clip, int item, const std::string& field, int32_t value);
  void object_takenfun5(const ClipPtr& clip, int item, const std::string& field, int32_t value);
  // The flight of an item into the strip; `countsStep` false: its landing counts no progress.
  void clickFunction(int item, const std::string& field, int32_t value, bool countsStep = true);
  void hitchecksfun();
  bool objectHitFunction(int item, const std::string& field, const ClipPtr& check,
                         const ClipPtr& playClip, const std::string& label,
                         const std::string& sound, int32_t value);
  void Click_Movefun(const ClipPtr& clip, const ClipPtr& button, const std::string& field,
                     const std::string& label, const std::string& sound, int32_t value);

  // ---- scene input, progress, story texts ----
  void zoomFunDispatch(const std::string& name);
  void NProgresscheck();
  void NProgresscheck1();
  void inerwindowfun();
  // The story text's pages: a press inside the story clip `stxt`, by the pressed child's name.
  void stxtfun(const std::string& pressed);
  void bindStoryText();  // binds stxtfun on the story clip (an episode's room entry calls it)
  void bindStoryText(const std::string& clip);

  // ---- the close-up frame ----
  void phitfun(const std::string& hotspotName);
  void paneltweenend();
  void moviefun();
  void panelcomplete();
  void closezoom();
  // A step `ms` later that acts only while the close-up that scheduled it still shows.
  void closeUpAfter(int ms, std::function<void()> step);

  // ---- the close-up kit: what close-ups' set-ups and state scripts do (engine/closeup_kit.cpp)
  // A state script waits at its state: the state clip stops and input comes on. The wait holds
  // while the frame still shows that close-up and the clip that state, so a step the script
  // schedules can be guarded by it (`if (wait.holds(*this)) ...`).
  struct CloseUpWait {
    std::weak_ptr<Clip> clip;
    int frame = 0, state = 0;  // the frame's state (the close-up), the state clip's
    bool holds(const RoomEngine& e) const;
  };
  CloseUpWait waitAt(const ClipPtr& stateClip);
  ClipPtr stateScript(int k);  // a script's start: close-up k's state clip, waiting
  // `fn` as the script of `label` of `clip`; nothing when the clip lacks the label.
  void bindState(const ClipPtr& clip, std::string_view label, std::function<void()> fn);
  void bindCue(const ClipPtr& clip, int state, const std::string& cue);      // episode cue
  void bindUiCue(const ClipPtr& clip, int state, const std::string& sound);  // interface sound
  void localize(const ClipPtr& text);        // a text clip to the player's language
  void showSpark(const ClipPtr& stateClip);  // the first spark into the clip's `spark`
  void bindMessageSpot(const ClipPtr& stateClip, int message);  // its `hit` shows a message

  // ---- entries: rooms, story scenes, the resume table (engine/scene_entries.cpp) ----
  // One resume rule: while it holds, play resumes at `scene`.
  struct ResumeRule {
    bool (*holds)(const RoomEngine&);
    const char* scene;
  };
  virtual const std::vector<ResumeRule>& resumeTable() const;  // none by default
  // Of the rules that hold, the last decides; null when none does.
  const char* resumeTarget() const;
  // A room's entry. While the start of play enters a resumed record's scene and a resume rule
  // will move on to another, the room only passes through (false): that scene's handler does the
  // work. In play, the rules move nothing. Else the room is recorded, the frame and task panel put
  // away, the music and input on, used-up items out, the play interface shown, the first close-up
  // set up behind the hidden frame, the room refreshed and the progress drawn.
  bool enterRoom(const std::string& label);
  // A story scene's entry: recorded, back to `back`, input on, frame and task panel away, music.
  void enterStoryScene(const std::string& label, const std::string& back = "main1");
  // A story scene shows nothing of the task: the panel, its shade and the strip go.
  void clearTaskPanel();

  // ---- the puzzle screen ----
  void startpuzzz(int puzzle, std::function<void()> setUp);
  // The skip of puzzle `videoID1`: granted at once when bought before, else the skip panel asks.
  void askSkip(std::function<void(bool)> answer);
  void resetbtfun();
  void identyFun1(int picture = 0);
  void closezoomfun51(const std::string& room);
  std::function<void()> funSuccess, puzzleSolved;

  Owned& owned() { return owned_; }

  // ======== what episodes read ========
  ProgressFields& fields() { return fields_; }
  const ProgressFields& fields() const { return fields_; }
  int32_t num(std::string_view key) const { return fields_.num(key); }
  bool flag(std::string_view key) const { return fields_.flag(key); }
  int32_t procount() const { return num("procount"); }
  std::string sceneLabel() const { return gameMc_ ? gameMc_->currentLabel() : std::string(); }
  // The handlers bound at init, by label (for tests and diagnostics).
  const std::map<std::string, int, std::less<>>& boundLabels() const { return boundLabels_; }
  // The guided mode runs: the pages were read (`toturial1`) and it is not over (`toturial2`).
  bool guidedMode() const { return flag("toturial1") && !flag("toturial2"); }
  bool guidedHintAllowed() const { return hintnewvar; }
  bool closeAllowed() const { return closecheck; }
  // The item of the slot last pressed (0 once a close-up closes): what a drop rule tests.
  int32_t pressedItem() const { return CFrameL; }
  // The slot clip the finger lifted from (what a drop rule hit-tests), and whether a drag runs.
  ClipPtr releasedSlot() const { return hmc; }
  bool dragging() const { return clicked; }
  ClipPtr slot(int k) const;  // i<k>, 1..34
  ClipPtr cell(int k) const;  // invUI_mc.cell<k>
  bool placed(int k) const { return k >= 1 && k <= kSlots && placed_[k]; }
  std::vector<int> stripItems() const;  // the items in slot order
  std::string itemName(int item) const;
  double scrollTarget(double p) const;  // where update(p) moves the container
  std::shared_ptr<ScrollBar> scrollControl() const { return scrollBar_; }
  bool flying() const { return flying_; }
  ClipPtr closeUpClip(int k) const;  // panell.n<k>.mc<k>.mc<k>a while the frame shows k
  ClipPtr frameChild(std::string_view path) const;  // the clip at `path` under `panell`
  bool closeUpOpenToPlayer() const;                 // a close-up shows with its close button
  int32_t paidHintKey() const;    // the key the registers' action is charged under
  int32_t puzzleHintKey() const;  // the key the puzzle bar's hint price reads
  int identifyPicture() const;
  int32_t progressStep() const;  // what the next step adds to `procount`
  std::string musicFor(std::string_view scene) const;
  bool inputOn() const { return inputOn_; }  // the scene's input switch (enabletrue, enablefalse)
  double musicVolume() const { return musicVolume_; }  // the music channel's volume
  static constexpr int kSlots = 34, kMaxWindows = 5;

  // ======== state episodes and tests still reach directly ========
  // The hint registers the episode's rules fill, and the display flags.
  int32_t ComeId = 0, zoomID = 0, HID = 0, invDisNo = 0, hintId = 0, DummyNo = 0;
  bool invDrag = false;
  std::string backGoLabel;
  bool reomvFin = false, GolwDISINV = false;
  int32_t GetFinNo = 0, FHitHHno = 0;
  GlowFilter glow;  // the highlight of a tapped inventory item
  // Drag state: the found slot, the held box's state.
  ClipPtr mcObj;
  int32_t clickBoxFNo = 0;
  // The open close-up's number as text (and the two kept copies).
  std::string str, Storestr, strA;
  // The host and what the engine keeps of it, the scene to go back to, the last inspected slot.
  shell::AppShell* parentContainer = nullptr;
  std::string Language = "english";
  int32_t WalkThrough_url_no = 1;
  std::string backFrame, lastobj;
  int32_t LastFNo = 35;
  ArrayRef invFrameHint = makeArray(), arrShownHint = makeArray();
  // Interface clips (the in-game bar, menu and pause clip are the container's).
  ClipPtr tweenbox, invUI_mc, taskpan, zoomUI1, Hand_mc1, hintGlow, hintGlow2, puzzle_design,
      GlowObjMc, Invbox, mcContent, mcScrollbar;
  std::vector<ClipPtr> sparks;
  ClipPtr btnPlay, btnContinue, MSharepopup;

  // The channel of the episode's own cues ("<cue>_<episode>"); the music has the game's one
  // music channel.
  static constexpr const char* kCueChannel = "episode";

 protected:
  // ======== what an episode overrides ========
  virtual const EpisodeTables& tables() const = 0;
  // Its own scene handlers by label ("main1" -> main1Handler), added to the fixed ones.
  virtual void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>&) {}
  // Resume rules, applied after the scene moves to `currentlabel` at the start of play: by
  // default the table's target (engine/scene_entries.cpp).
  virtual void resumeRules();
  // After the interface build and the resume (the tutorial entry in episode 1).
  virtual void afterBuild() {}
  // Step 6 of a counting tick: the guided step, in guided mode in the first room.
  virtual void guidedTick();
  // Play inside rooms: the strip's scroll bar and layout, the progress bar, scene taps, called
  // at their steps of the start of play (engine/inventory.cpp, engine/scene_input.cpp).
  virtual void buildScrollbar();
  virtual void layoutInventory();
  virtual void redrawProgress();
  virtual void sceneTap(const Event&);

  virtual TaskPlaces taskPlaces() const { return {}; }
  // The scene acknowledging task 1 leads to (episode 1's cutscene), and whether the episode's
  // task is still open, so that a shown panel slides away again (episode 1: task 1).
  virtual std::string task1Scene() const { return "zoom3"; }
  virtual bool taskOpen() const { return num("tasvar1") < 1; }
  // How many windows the inventory strip shows (Hhit1 ..).
  virtual int inventoryWindows() const { return kWindows; }
  // Its hint table, and the place a rule is looked up by: the open close-up's label, else the
  // scene's.
  virtual const std::vector<HintRule>& hintRules() const;
  virtual std::string hintPlace() const;
  // Rooms, where a scene glow closes the open close-up first.
  virtual bool isRoom(std::string_view scene) const { return scene.substr(0, 4) == "main"; }
  // The episode's room refresh (hotspots, room clips by progress); every episode overrides it.
  // Every route that hands a room back (a close, a scene glow, the guided step) runs it.
  virtual void updatecheckFun() {}
  // Binds the shown room's hotspots "mov<k>" (under `in`, a path in the scene; the scene itself
  // if empty) to open close-up k, for every k `closeUpRooms` gives that room.
  void bindCloseUpHotspots(std::string_view in = {});
  // The guided step's episode rule: an open inspection whose work is done lets the player on.
  virtual bool inspectionDone() const { return false; }
  // The tutorial's skip button on the guided strip (episode 1's confirmation).
  virtual void bindTutorialSkip() {}
  // A hint picture was closed (episode 1 turns a seen lock clue into a lasting overlay).
  virtual void hintPictureClosed(int /*hintId*/) {}

 private:
  void bindLabels();
  void placeIn(const ClipPtr& clip, std::string_view holder);
  shell::AppShell* shell() const { return parentContainer; }
  // A UI module clip: from the shell's cache when it has one (the reuse reset applied), else
  // made by class name and cached. `resetState` 0 means no reset on reuse.
  ClipPtr uiClip(const std::string& field, const std::string& className, int resetState);

  // ---- record, scenes, title page ----
  void fcall();
  void sharedfun();
  void clean();
  void addHandler();
  void instHandler();
  void resetHandler();
  void onContinue();
  void onPlay();
  void onPlayConfirmed();
  void stopbtnContinue();
  void nextbtnfun();
  void startgame();
  void soundcontrolfun();
  void Earn_btnfun();
  void tweenanimation(const ClipPtr& clip, int mode = 1);
  void initStopMcs();

  // ---- menu and messages (menu_messages.cpp) ----
  void onclickMenu();  // the in-game bar's menu button: drops in, input off meanwhile
  static constexpr int kMenuDropFrom = 150;
  static constexpr double kMenuDropSeconds = 0.8;
  static int messageDelay(int n, bool fromCode);  // hit2 3000 ms, the rest 4000 ms
  static constexpr int kFreshMessageMs = 2000;    // a message the guided tick leaves alone

  // ---- task panel (task_panel.cpp) ----
  static constexpr double kBarSeconds = 0.8, kPanelSeconds = 1.0;
  static constexpr int kTaskHoldMs = 2000;
  void barslide();
  void taskclosefun();
  void barslideback();
  void taskendd();
  // Puts the task strip out at once, stopping a slide, for a scene that hides the panel.
  void taskStripAway();
  void TaskAdShow();
  bool taskJustDone(std::string_view flag) const;  // 1: done, not yet acknowledged
  bool anyTaskJustDone() const;
  const std::vector<EpisodeTables::Task>& taskRows() const;
  void ackTask(const EpisodeTables::Task& t);
  void boardFunActionTaskCompleted();
  void boardTaskendd();
  void taskPanelAway();
  void nextTaskText();

  // ---- hints (hints.cpp) and the guided step (tutorial.cpp) ----
  // The hint-rule table: the prologue, then the first unmet rule of the place acts.
  void runHintRules();
  void ShowHintCheckzoom();
  void funHintCallBackFunction(bool granted);
  void funHintCallBackFunction1(bool granted);
  void saveCloud();
  void showHint();
  void BGHintGlow();
  void InvenHintVis();
  void GlowInventory();
  void TYROncompleteFunction();
  void DownVisible();
  // The flash of a pickup's tap: the glow clip at the pointer for `kFlashMs`.
  void GlowObjFlash();
  static constexpr int kFlashMs = 150;
  void mcHintAdd();
  // The special hint's room key: 1 for "main1" .. 5 for "main5", 0 elsewhere.
  static int roomNumber(std::string_view scene);
  void guidedStep();  // step 6 of a counting tick, while guided mode runs
  int32_t dragId = 0;
  bool reomvFin1 = false;
  Point handHome;                  // where the dragging hand's holder rests
  std::weak_ptr<Clip> handHolder;  // the holder the dragging hand rides in
  bool arrowBackwards = false;     // the last arrow points to slots before those in view
  static constexpr int kWindows = 4;
  static constexpr double kHandSeconds = 1.0;
  // The guided tutorial's switches (allowGuidedHint, allowClose).
  bool hintnewvar = false, closecheck = true;

  // ---- the engine's reach into the host and the interface ----
  bool isMobilePlatform = false;  // hosted by the shell
  ArrayRef anyalearray = makeArray();
  ClipPtr hintGlow1, level_comps, hintpanel, instmc;
  int32_t musicPlaying = 0;

  // ---- the strip (inventory.cpp) ----
  void hideinventary();
  void ScrollbarContentExampleView();
  void GetLastBox();
  void invdis();
  void Goreverse();
  void emptyHeldBoxOfGone();  // the box `Invbox` shows no item the strip no longer holds
  void heldBoxBesideStrip();  // after a scene's entry: no box where the strip is put away
  void restore();
  void SetFrame();
  void NewClickFun();
  void Groupinerfun();
  virtual void GroupObjFunNull() {}
  const EpisodeTables::Stack* stackOf(int item) const;
  int32_t stackCount(int item) const;

  // ---- drag and drop (drops.cpp) ----
  void downFunAt(Clip& slotClip);
  void upFunRelease();
  void upFunLeave();
  void cancelDrag();
  ClipPtr globalMc;
  std::string slotNum;   // the pressed or found slot's number, as text
  int32_t CFrameL = 0;   // pressedItem
  bool clicked = false;  // dragging
  ClipPtr hmc;           // releasedSlot

  // ---- scene input, the close-up frame, the puzzle screen ----
  void backToRoom();
  void closeInspection();
  void updateCoinsPuzzle();
  void storyPress(const std::string& clip, const std::string& pressed);
  // A clip of the open close-up still playing on to a scripted state is taken through the
  // scripted states ahead of it at once, so a close never loses what the run would set.
  void finishCloseUpRuns();
  bool toturialForbidsClose() const;
  void add_skipfun();
  void yes_skip();
  void funskip1Puzzle(bool granted);
  bool progressBarFull() const;

  // ---- play inside rooms ----
  struct Pickup;
  struct TapRecord;
  void armPickup(int record, const ClipPtr& clip, int item, const std::string& field,
                 int32_t value);
  void tapPickup(const std::shared_ptr<Pickup>& p, const ClipPtr& clip);
  void tapMovieclip(const std::shared_ptr<TapRecord>& r);  // a tap armed by Click_Movefun
  void land(int slotNo, int item, const std::string& field);
  void startDrag(Clip& slotClip);
  void endDrag();
  void returnHome(Clip& slotClip);
  void setSlot(int k, int item);  // item 0: free
  void clearSlotKey(int k);
  const CloseUpRoom* closeUpRoomOf(int frameState) const;
  bool placed_[kSlots + 1] = {};
  std::weak_ptr<Clip> slotRefs_[kSlots + 1];
  std::vector<double> posXarray, posYarray;
  std::shared_ptr<ScrollBar> scrollBar_;
  std::shared_ptr<Pickup> pickups_[6];
  std::shared_ptr<TapRecord> tap_;
  bool flying_ = false;
  ClipPtr dragParent_;
  size_t dragIndex_ = 0;
  // A press that opened an inspection: its item's name goes when the finger lifts.
  bool namedForInspection_ = false;
  // Variant points: when a message last showed, the guided tick hiding hints, a stack top-up.
  TimeUs messageShownAt_ = -1;
  bool tickHiding_ = false;
  bool landingSteps_ = true;  // the flight under way counts its step when it lands
  void topUp(int slotNo, int item, const std::string& field, int32_t stored);
  void afterLanding();
  void showStackCount(const ClipPtr& slotClip, bool shown);

  ClipPtr gameMc_;
  ProgressFields fields_;
  Owned owned_;
  std::map<std::string, int, std::less<>> boundLabels_;
  bool inputOn_ = true;
  double musicVolume_ = 1;
  bool initDone_ = false;
  bool resuming_ = false;  // the start of play enters the record's scene
};

}  // namespace qm::engine
