#pragma once
// A scroll bar control over art built in content: a track `mcTrack` holding the thumb `mcDrag`,
// and two arrow buttons, `mcUpLeft` (towards 0) and `mcDownRight` (towards 1). It reports a
// position from 0 to 1. Pressing the thumb drags it; pressing the track elsewhere centres the
// thumb on the pointer and drags it from there; each press on an arrow moves one step. The thumb
// runs along the longer side of the track's box, from one end to the other. The control itself
// draws nothing; it is registered by name (kBehaviour) for a content class to bind.
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/clip.h"

namespace qm {

class Stage;

class ScrollBar : public Clip {
 public:
  static constexpr const char* kBehaviour = "ScrollBar";
  using ChangeFn = std::function<void(double position)>;

  // The display root: while the thumb is dragged the pointer's moves and release are taken from
  // its stage, so a drag goes on when the pointer leaves the bar. Set by the shell's
  // getClass("Scrollbar"); without it the control's own stage is used.
  std::weak_ptr<Clip> stageIns;

  // Takes over the art (a control bound to it before lets it go) and puts the thumb at 0.
  // False, with a report, when the art has no track or no thumb; the arrows may be missing.
  bool init(const ClipPtr& art, ChangeFn onChange = nullptr);
  // Runs after every change the player makes (not after setScrollPosition without notify).
  void setChangeCallback(ChangeFn fn) { onChange_ = std::move(fn); }
  ClipPtr art() const { return art_.lock(); }

  double scrollPosition() const { return position_; }
  // Clamped to 0..1; the thumb follows. `notify` runs the callback when the position changed.
  void setScrollPosition(double position, bool notify = false);
  // Back to 0, the thumb where init put it; no callback.
  void reset() { setScrollPosition(0); }

  // While disabled every press on the art is ignored and a drag in progress ends; a drag also
  // ends when the bar is hidden or its input switched off (the scene's, for one).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  double arrowStep() const { return step_; }
  void setArrowStep(double step);
  bool vertical() const { return vertical_; }
  bool dragging() const { return dragging_; }

  void onDisposed() override;

 private:
  struct Axis {
    double lo = 0, hi = 0;  // where the thumb's leading edge may go, in the thumb's parent
    double extent = 0;      // the thumb's length along the axis
    double offset = 0;      // thumb position minus its leading edge
  };
  Axis axis() const;
  Rect trackRect() const;  // the track's box in the thumb's parent
  void forget();           // drops the art without touching it (another control has it now)
  double along(Point stagePos) const;  // the pointer on the axis, in the thumb's parent
  void pressTrack(const Event& e);
  void pressThumb(const Event& e);
  void startDrag(double grab);
  bool usable() const;
  void dragTo(Point stagePos);
  void endDrag();
  void step(double by);
  void moveThumb();
  void change(double position);
  void unbindArt();
  Stage* stage() const;

  std::weak_ptr<Clip> art_, track_, thumb_, upLeft_, downRight_;
  ChangeFn onChange_;
  std::string id_;
  double position_ = 0;
  double step_ = 0.1;
  double grab_ = 0;  // where on the thumb the pointer holds it
  bool enabled_ = true;
  bool vertical_ = false;
  bool dragging_ = false;
};

}  // namespace qm
