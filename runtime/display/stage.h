#pragma once
// The stage: the root clip, pointer input with targeting and bubbling, drag, stage events (frames,
// activate, deactivate, back key, pointer leaving) and the per-frame timeline step.
#include <memory>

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
  bool on(EventType type, std::string id, Handler fn) {
    return handlers_.add(type, std::move(id), std::move(fn));
  }
  bool off(EventType type, std::string_view id) { return handlers_.remove(type, id); }
  bool hasHandler(EventType type, std::string_view id) const { return handlers_.has(type, id); }

  // The innermost visible clip under the point that takes input, or null.
  Clip* hitTarget(Point p) const;

  // The clip follows the pointer keeping its offset until stopDrag.
  void startDrag(Clip& c);
  void stopDrag();
  Clip* dragging() const { return drag_.lock().get(); }

  // One displayed frame: frame handlers, scripts waiting for this frame, timelines.
  void runFrameScripts();
  void dispatchEnterFrame();
  void advanceTimelines();

  // A clip left the tree: forget it as drag or press target.
  void forgetSubtree(Clip* c);

 private:
  void dispatchPointer(EventType type, Clip* target, Point p);
  void dispatchStage(EventType type);

  DisplayContext& ctx_;
  ClipPtr root_;
  double width_, height_;
  double frameRate_ = 24;
  Point pointer_;
  std::weak_ptr<Clip> pressed_;
  std::weak_ptr<Clip> drag_;
  Point dragOffset_;
  HandlerList handlers_;
};

}  // namespace qm
