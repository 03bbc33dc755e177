#pragma once
// Tweens: one property of one clip over a duration, eased, then a next step. A new tween of the
// same property of the same clip replaces the running one, whose next step never runs. Tweens
// hold weak handles: a destroyed or disposed clip is never touched again.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/clip.h"

namespace qm {

enum class TweenProp { X, Y, Alpha, ScaleX, ScaleY, Scale, Rotation };
enum class Ease { Linear, QuadOut, QuadIn, QuadInOut, ExpoOut, ElasticOut };

// Eased progress for t in [0, 1]; ease(e, 0) == 0 and ease(e, 1) == 1 for every ease.
double ease(Ease e, double t);

class Tweens {
 public:
  // Duration in seconds. A duration of 0 (or less) lands at once and runs `next` before returning.
  // The handle names this tween, for cancel(handle).
  WeakHandle start(const ClipPtr& clip, TweenProp prop, double to, double seconds,
                   Ease e = Ease::QuadOut, std::function<void()> next = {});
  // Scale covers ScaleX and ScaleY: cancelling or asking about one also finds a tween of the
  // other on the same axis.
  bool cancel(const Clip* clip, TweenProp prop);  // the next step does not run
  bool cancel(const WeakHandle& tween);           // that tween only, while it runs
  void cancelAll(const Clip* clip);
  bool active(const Clip* clip, TweenProp prop) const;
  size_t count() const { return list_.size(); }

  // Advances every tween by `seconds` (a displayed frame's worth); finished tweens' next steps run
  // after all tweens of the step have been updated, in the order they were started.
  void step(double seconds);

  static double get(const Clip& c, TweenProp p);
  static void set(Clip& c, TweenProp p, double v);

 private:
  struct Tween {
    const Clip* key;
    std::weak_ptr<Clip> clip;
    WeakHandle life;
    TweenProp prop;
    double from, to, duration, elapsed = 0;
    Ease ease;
    std::function<void()> next;
    bool live = true;
    bool on(const Clip* c) const;
  };
  std::vector<std::shared_ptr<Tween>> list_;
};

}  // namespace qm
