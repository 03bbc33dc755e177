#pragma once
// The display tree: clips with numbered states, labels and per-state scripts, children placed per
// state range, display properties, input handlers and hit tests. The exact rules are listed in
// docs/runtime-semantics.md and pinned by tests/runtime/display.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/content/class_def.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/shared_bytes.h"
#include "runtime/display/context.h"
#include "runtime/display/geometry.h"

namespace qm {

class Clip;
class ClassDomain;
struct ModuleContent;
using ClipPtr = std::shared_ptr<Clip>;
using Script = std::function<void()>;

enum class EventType {
  Press,         // pointer down
  Release,       // pointer up
  Click,         // down and up on the same clip
  PointerMove,   // pointer moved
  PointerLeave,  // pointer left the stage (stage handlers and every clip on stage bound for it)
  PointerOver,   // the pointer came over the clip (sent to the target and each ancestor entered)
  PointerOut,    // the pointer is no longer over the clip (each one left)
  EnterFrame,    // once per displayed frame
  Activate,      // app came to the foreground (stage)
  Deactivate,    // app went to the background (stage)
  BackKey,       // the platform back key (stage)
};

struct Event {
  EventType type;
  Clip* target = nullptr;         // innermost clip under the pointer (null for stage events)
  Clip* currentTarget = nullptr;  // the clip whose handler runs
  Point stagePos;
  std::string_view targetName() const;
};
using Handler = std::function<void(const Event&)>;

using GlowFilter = content::GlowFilter;

// Handlers bound to one event, each under an identity: the same identity binds once, and binding
// it again replaces its function in place (it keeps its turn; the old function never runs again).
class HandlerList {
 public:
  // The binding's serial (never 0), which tells this binding from a later one of the same identity.
  uint64_t bind(EventType type, std::string id, Handler fn);
  bool add(EventType type, std::string id, Handler fn) {
    return bind(type, std::move(id), std::move(fn)) != 0;
  }
  bool remove(EventType type, std::string_view id);
  // Removes the binding only while it is still the one made under `serial`.
  bool remove(EventType type, std::string_view id, uint64_t serial);
  bool has(EventType type, std::string_view id) const;
  size_t count(EventType type) const;
  void clear();
  // Invokes the handlers bound now; one removed during the call is skipped, one added is not run.
  void dispatch(const Event& e) const { run(snapshot(e.type), e); }
  bool any(EventType type) const { return count(type) > 0; }

 private:
  struct Slot {
    EventType type;
    std::string id;
    std::shared_ptr<const Handler> fn;  // shared: a run holds it while a rebinding replaces it
    bool live = true;
    uint64_t serial = 0;
  };

 public:
  // The handlers bound for one event now, to run later: a dispatch fixes every list it will walk
  // before the first handler runs.
  class Snapshot {
   public:
    void clear() { slots_.clear(); }

   private:
    std::vector<std::shared_ptr<Slot>> slots_;
    friend class HandlerList;
  };
  Snapshot snapshot(EventType type) const;
  // The same into `into`, whose storage is reused.
  void snapshot(EventType type, Snapshot& into) const;
  static void run(const Snapshot& s, const Event& e);

 private:
  std::vector<std::shared_ptr<Slot>> slots_;
  uint64_t nextSerial_ = 1;
};

class Clip : public std::enable_shared_from_this<Clip> {
 public:
  Clip();
  virtual ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  // A clip made by code, with its own states and labels (labels[i] names state i + 1, "" none).
  // It belongs to the context's current domain, if any (see CurrentDomain in domain.h), and dies
  // with it; made while that domain unloads, it comes back already disposed.
  static ClipPtr make(DisplayContext* ctx, int stateCount = 1, std::vector<std::string> labels = {},
                      double width = 0, double height = 0);

  // --- behaviour hooks for C++ classes bound to content classes ---
  // The first state's children exist; bind scripts and handlers here.
  virtual void onConstructed() {}
  // A data script's "call" action; return true when handled. Unhandled hooks go up the tree.
  virtual bool onHook(std::string_view hook, Clip& from) { return false; }
  virtual void onDisposed() {}

  // --- identity ---
  const std::string& name() const { return name_; }
  void setName(std::string n) {
    if (n != name_) name_ = std::move(n), changed();
  }
  const std::string& className() const;
  const content::ClassDef& definition() const { return *def_; }
  const std::shared_ptr<const ModuleContent>& module() const { return module_; }
  std::shared_ptr<ClassDomain> domain() const { return domain_.lock(); }
  DisplayContext* context() const { return ctx_; }
  // Expires when the clip is destroyed or disposed; timers and tweens hold it.
  WeakHandle handle() const { return life_.handle(); }

  // --- tree ---
  Clip* parent() const { return parent_; }
  Clip* root();
  bool onStage() const;
  const std::vector<ClipPtr>& children() const { return children_; }
  size_t numChildren() const { return children_.size(); }
  ClipPtr child(std::string_view name) const;  // first child of that name, among this clip's own
  ClipPtr childAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Instance names joined by dots, each looked up in its parent.
  ClipPtr find(std::string_view path) const;
  // Runs fn on the descendant at that dotted path when it exists; returns whether it did.
  bool with(std::string_view path, const std::function<void(Clip&)>& fn) const;
  void addChild(const ClipPtr& c);  // on top; takes it from its old parent
  void addChildAt(const ClipPtr& c, size_t index);
  bool removeChild(Clip* c);
  void removeFromParent();
  int indexOf(const Clip* c) const;
  void setChildIndex(Clip* c, size_t index);
  void bringToFront(Clip* c);
  // Dotted path from the root (for diagnostics and the headless runner).
  std::string path() const;

  // --- states ---
  int state() const { return state_; }
  int stateCount() const { return def_->stateCount; }
  std::string label() const;         // the label bound to the current state, "" if none
  std::string currentLabel() const;  // the nearest label at or before the current state
  std::string labelOf(int state) const;
  // A label, or a whole number as text; 0 when unknown.
  int stateOf(std::string_view labelOrNumber) const;
  void gotoAndStop(int state);
  void gotoAndPlay(int state);
  bool gotoAndStop(std::string_view labelOrNumber);  // false when the label is unknown
  bool gotoAndPlay(std::string_view labelOrNumber);
  void play();  // play on from the state shown; runs nothing now
  void stop();
  bool playing() const { return playing_; }
  // Playing clips in this subtree, this one included: the frame's timeline walk skips subtrees
  // where nothing plays.
  int playingInSubtree() const { return playingBelow_; }

  // --- scripts ---
  // Replaces the state's own script. Bound to the state shown now, it runs once at the next frame.
  void bindScript(int state, Script fn);
  bool bindScript(std::string_view label, Script fn);
  void unbindScript(int state);
  bool hasScript(int state) const;
  // Runs a data "call" hook on this clip or the nearest ancestor that answers it.
  bool invokeHook(std::string_view hook);

  // --- display properties ---
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { set(x_, v); }
  void setY(double v) { set(y_, v); }
  void setPosition(double x, double y) { set(x_, x), set(y_, y); }
  double scaleX() const { return sx_; }
  double scaleY() const { return sy_; }
  void setScaleX(double v) { set(sx_, v); }
  void setScaleY(double v) { set(sy_, v); }
  void setScale(double v) { set(sx_, v), set(sy_, v); }
  double rotation() const { return rot_; }
  void setRotation(double deg) { set(rot_, deg); }
  double alpha() const { return alpha_; }
  void setAlpha(double a) { set(alpha_, a); }
  bool visible() const { return visible_; }
  void setVisible(bool v) {
    if (visible_ != v) visible_ = v, noteChange(false);
  }
  // Seen on screen: this clip and all its ancestors visible.
  bool visibleOnStage() const;
  // Width and height in the parent's space; setting them scales the clip.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);
  // The clip's own box (its look), in its own space, before children.
  Rect box() const;
  void setBoxSize(double w, double h) { set(boxW_, w), set(boxH_, h); }
  const std::string& text() const { return text_; }
  // A text the content gave (not one code set) is shown in the current language again.
  void relocalizeText();
  // Shows the text the content gives the current state again (in the current language), in
  // place of one code set; no change where the state has none.
  void restoreStateText();
  // The text the content gives this clip in `language`, when its text came from the content.
  std::optional<std::string> contentTextIn(const std::string& language) const;
  // The text style: the placement's when it gave one, else the class's.
  const content::TextStyle& textStyle() const { return textStyle_ ? *textStyle_ : def_->look.text; }
  void setTextStyle(content::TextStyle s) {
    textStyle_ = std::move(s);
    changed();
  }
  void setText(std::string t) {
    textSource_ = {};
    if (t != text_) text_ = std::move(t), changed();
  }
  const std::vector<GlowFilter>& filters() const { return filters_; }
  void setFilters(std::vector<GlowFilter> f) {
    filters_ = std::move(f);
    changed();
  }
  void clearFilters() {
    if (!filters_.empty()) filters_.clear(), changed();
  }
  bool handCursor() const { return handCursor_; }
  void setHandCursor(bool v) { handCursor_ = v; }
  // The scroll window, in the clip's own space: what of the clip and its subtree lies outside it
  // neither draws nor takes taps, and the clip's bounds end at it. Drawn and hit-tested as its
  // bounding box on the stage (a turned window clips to the box around it).
  const std::optional<Rect>& window() const { return window_; }
  void setWindow(Rect r) {
    window_ = r;
    changed();
  }
  void clearWindow() {
    if (window_) window_.reset(), changed();
  }
  // Where this clip can be seen: its own and its ancestors' windows on the stage, intersected
  // (nullopt when no window limits it).
  std::optional<Rect> stageWindow() const;

  // --- geometry ---
  Matrix localMatrix() const { return Matrix::compose(x_, y_, sx_, sy_, rot_); }
  Matrix stageMatrix() const;
  Rect localBounds() const;  // own box and children, in own space
  Rect stageBounds() const;
  Point localToStage(Point p) const { return stageMatrix().apply(p); }
  Point stageToLocal(Point p) const { return stageMatrix().inverted().apply(p); }
  // Bounding box against bounding box, in stage space; both count only the part that scroll
  // windows leave visible.
  bool hitTestClip(const Clip& other) const;
  // Point (stage space) against the clip's bounds (the part windows leave visible).
  bool hitTestPoint(Point stagePos) const;

  // --- input ---
  bool inputEnabled() const { return input_; }
  bool childInputEnabled() const { return childInput_; }
  void setInputEnabled(bool v) { input_ = v; }            // this clip as a target
  void setChildInputEnabled(bool v) { childInput_ = v; }  // its children as targets
  // Switches the whole subtree off (presses reach what is beneath) or back on.
  void setSubtreeInput(bool v) { input_ = childInput_ = v; }
  bool ignoresTaps() const { return !input_ && !childInput_; }
  // Binds a handler under an identity (again: replaces the function in place). Refused (false,
  // reported) on a disposed clip and for the stage's own events (activate, deactivate, back key).
  bool on(EventType type, std::string id, Handler fn) {
    return bind(type, std::move(id), std::move(fn)) != 0;
  }
  bool off(EventType type, std::string_view id);
  // As on(), returning the binding's serial (0 when refused) so that an owner can later remove
  // exactly its own binding and never one that replaced it.
  uint64_t bind(EventType type, std::string id, Handler fn);
  bool unbind(EventType type, std::string_view id, uint64_t serial);
  bool hasHandler(EventType type, std::string_view id) const { return handlers_.has(type, id); }
  size_t handlerCount(EventType type) const { return handlers_.count(type); }
  const HandlerList& handlers() const { return handlers_; }

  // --- lifetime ---
  // Detaches the clip and drops its handlers, scripts and children made by the same domain.
  void dispose();
  bool disposed() const { return disposed_; }

  // --- used by ClassDomain, Stage and the player ---
  void initFromClass(DisplayContext* ctx, std::shared_ptr<const ModuleContent> module,
                     const content::ClassDef* def, std::weak_ptr<ClassDomain> domain);
  void buildFirstState();  // places state 1's children (no scripts run)
  void start();            // runs the first state's scripts, children first
  void advanceFrame();     // a playing clip moves one state
  void runPendingScript(int state);
  uint64_t builtFrame() const { return builtFrame_; }
  const ClassDomain* ownerDomain() const { return domain_.lock().get(); }

 private:
  void moveTo(int state, bool play);
  bool moveToLabel(std::string_view labelOrNumber, bool play);
  void updatePlacements(int from, int to);
  ClipPtr placeChild(size_t index);
  void applyPlacement(Clip& c, const content::ChildPlacement& p);
  std::string inLanguage(const std::string& english,
                         const std::map<std::string, std::string>& translations) const;
  void takeContentText(const std::string& english,
                       const std::map<std::string, std::string>& translations,
                       std::shared_ptr<const ModuleContent> from);
  void applyValues(const content::PlacementValues& v);
  // Only what differs between the two, so what code set on the rest stays.
  void applyChangedValues(const content::PlacementValues& was, const content::PlacementValues& now);
  void applyInputMode(content::InputMode mode);
  void runStateScript(int state);
  void runActions(const std::vector<content::Action>& actions);
  void attach(const ClipPtr& c, size_t index);
  void detach(Clip* c);
  void setPlaying(bool v);
  // Something a frame's picture may show changed (see DisplayContext::changes): counted while
  // the clip is shown on the stage. What changes out of sight is drawn once its clip is shown
  // again, which is itself a change counted.
  void changed() { noteChange(true); }
  void noteChange(bool itself) const;
  template <class T>
  void set(T& field, T v) {
    if (field != v) field = v, changed();
  }
  void addPlayingBelow(int n);
  // A walk over the children that must see the list as it was when it began (the timeline walk):
  // the first change to the list while one runs copies it for the walk, so an unchanged list is
  // never copied.
  struct ChildWalk {
    std::vector<ClipPtr> before;
    bool copied = false;
    ChildWalk* outer = nullptr;
  };
  void keepChildrenForWalks();
  static ClipPtr makeIn(DisplayContext* ctx, const std::shared_ptr<ClassDomain>& domain,
                        int stateCount, std::vector<std::string> labels, double w, double h);
  friend class ClassDomain;
  friend class Stage;

  std::string name_;
  DisplayContext* ctx_ = nullptr;
  std::shared_ptr<const ModuleContent> module_;
  const content::ClassDef* def_ = nullptr;
  std::weak_ptr<ClassDomain> domain_;
  Clip* parent_ = nullptr;
  std::vector<ClipPtr> children_;
  std::vector<ClipPtr> placed_;  // one slot per placement of the class
  std::vector<std::pair<int, Script>> bound_;
  int state_ = 1;
  bool playing_ = false;
  int playingBelow_ = 0;
  ChildWalk* walks_ = nullptr;
  bool disposed_ = false;
  bool frameListed_ = false;  // in the context's list of frame listeners
  bool leaveListed_ = false;  // in the context's list of pointer-leave listeners
  int pendingState_ = 0;
  uint64_t builtFrame_ = 0;

  double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
  double boxW_ = 0, boxH_ = 0;
  bool visible_ = true;
  bool handCursor_ = false;
  bool input_ = true, childInput_ = true;
  std::string text_;
  // Where text_ came from when the content gave it (a state's or a placement's text and its
  // translations), so it can be shown again in another language; empty once code set the text.
  struct TextSource {
    const std::string* english = nullptr;
    const std::map<std::string, std::string>* translations = nullptr;
    std::shared_ptr<const ModuleContent> keep;  // the module holding them
  } textSource_;
  std::optional<content::TextStyle> textStyle_;
  std::vector<GlowFilter> filters_;
  std::optional<Rect> window_;
  HandlerList handlers_;
  Lifetime life_;
};

// Module data shared by the clips made from it: the content classes and asset bytes (for a
// loaded pack, views into its file as read, which they keep alive).
struct ModuleContent {
  content::ContentSet content;
  AssetMap assets;
  const SharedBytes* asset(std::string_view entry) const {
    auto it = assets.find(entry);
    return it == assets.end() ? nullptr : &it->second;
  }
};

}  // namespace qm
