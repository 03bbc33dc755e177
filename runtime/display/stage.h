#pragma once
// The stage: the root clip, pointer input with targeting and bubbling, drag, stage events (frames,
// activate, deactivate, back key, pointer leaving), pointer over and out, and the per-frame
// timeline step.
#include <memory>
#include <vector>

#include "runtime/display/clip.h"

namespace qm {

class Stage {
 public:
  Stage(DisplayContext& ctx, double width, double height);
  ~Stage();

  const ClipPtr& root() const { return root_; }
  // Replaces the root clip (the game's main clip); the old one is detached.
  void setRoot(ClipPtr root);
  double width() const { return width_; }
  double height() const { return height_; }

  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);  // the player reschedules frames when this changes
  std::function<void(double)> onFrameRateChanged;

  // Input from the front ends, in stage coordinates.
  void pointerDown(Point p);
  void pointerMove(Point p);
  void pointerUp(Point p);
  void pointerLeave();
  Point pointer() const { return pointer_; }

  void activate();
  void deactivate();
  void backKey();

  // Stage-level handlers (frames, activate/deactivate, back key, pointer leaving, and every
  // pointer event after it has bubbled through the clips).
  // Binding an identity again replaces its function in place.
  bool on(EventType type, std::string id, Handler fn) {
    return handlers_.add(type, std::move(id), std::move(fn));
  }
  bool off(EventType type, std::string_view id) { return handlers_.remove(type, id); }
  // As on(), returning the binding's serial, so an owner removes only its own binding.
  uint64_t bind(EventType type, std::string id, Handler fn) {
    return handlers_.bind(type, std::move(id), std::move(fn));
  }
  bool unbind(EventType type, std::string_view id, uint64_t serial) {
    return handlers_.remove(type, id, serial);
  }
  bool hasHandler(EventType type, std::string_view id) const { return handlers_.has(type, id); }

  // The innermost visible clip under the point that takes input, or null.
  Clip* hitTarget(Point p) const;

  // The clip follows the pointer keeping its offset until stopDrag, or until it is disposed
  // (moving it to another parent keeps the drag going).
  void startDrag(Clip& c);
  void stopDrag();
  Clip* dragging() const { return drag_.lock().get(); }

  // Changes to what a frame shows (DisplayContext::changes): equal counts, equal pictures.
  uint64_t changes() const { return ctx_.changes; }

  // One displayed frame: frame handlers, scripts waiting for this frame, timelines.
  void runFrameScripts();
  void dispatchEnterFrame();
  void advanceTimelines();

  // A clip is disposed: forget it as the dragged clip.
  void forget(Clip* c);

 private:
  void dispatchPointer(EventType type, Clip* target, Point p);
  void dispatchStage(EventType type);
  // Sends pointer out to the clips the pointer left and pointer over to those it came over, as
  // the pointer now is over `target` (null: over nothing).
  void updateHover(Clip* target, Point p);
  // Forgets the clips of a listener list that are gone or no longer listen for `type`.
  static void prune(std::vector<std::weak_ptr<Clip>>& list, EventType type, bool Clip::*listed);
  static void advanceTree(Clip& c, uint64_t frame);

  DisplayContext& ctx_;
  ClipPtr root_;
  double width_, height_;
  double frameRate_ = 24;
  Point pointer_;
  std::weak_ptr<Clip> pressed_;
  std::weak_ptr<Clip> drag_;
  Point dragOffset_;
  std::vector<std::weak_ptr<Clip>>
      hovered_;  // the pointer's target and its ancestors, innermost first
  HandlerList handlers_;
  HandlerList::Snapshot frameSlots_;  // reused by each frame's dispatch, which never nests
  bool inFrameDispatch_ = false;
};

}  // namespace qm
