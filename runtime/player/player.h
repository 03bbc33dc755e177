#pragma once
// The player: one clock drives frames, timers, delays and tweens in a deterministic order, plus
// the queue of asynchronous completions. In the window the caller feeds it the real clock; in
// tests and the headless runner it advances virtual time.
#include <functional>
#include <memory>

#include "runtime/core/event_queue.h"
#include "runtime/display/domain.h"
#include "runtime/display/stage.h"
#include "runtime/time/scheduler.h"
#include "runtime/tween/tween.h"

namespace qm {

class Player {
 public:
  Player(double width, double height);
  ~Player();

  DisplayContext& context() { return ctx_; }
  BehaviourRegistry& registry() { return registry_; }
  const std::shared_ptr<ClassDomain>& mainDomain() { return mainDomain_; }
  Stage& stage() { return *stage_; }
  Scheduler& scheduler() { return scheduler_; }
  Tweens& tweens() { return tweens_; }
  EventQueue& events() { return events_; }

  // Expires when the player is destroyed (owners of bindings outliving it then do nothing).
  WeakHandle handle() const { return life_.handle(); }

  TimeUs now() const { return now_; }
  uint64_t frames() const { return ctx_.frame; }

  // Game timers. With a target handle, a timer never runs once the target is gone. Episode code
  // uses a Scope's timers (runtime/player/scope.h), which always have a target.
  TimerId every(int ms, std::function<void()> fn, std::optional<WeakHandle> target = std::nullopt) {
    return scheduler_.every(now_, ms, std::move(fn), std::move(target));
  }
  TimerId after(int ms, std::function<void()> fn, std::optional<WeakHandle> target = std::nullopt) {
    return scheduler_.after(now_, ms, std::move(fn), std::move(target));
  }
  bool clearTimer(TimerId id) { return scheduler_.clear(id); }

  // Runs, in time order, every frame and timer due up to `t` (timers due at a frame's time run
  // before it); queued completions run before each step and at the end.
  void advanceTo(TimeUs t);
  void advanceBy(int64_t ms) { advanceTo(now_ + msToUs(ms)); }
  TimeUs nextFrameAt() const { return nextFrameAt_; }

  // Called after each frame (the window renders here; the runner counts).
  std::function<void()> onFrame;

 private:
  void runFrame();
  void rescheduleFrames();

  DisplayContext ctx_;
  BehaviourRegistry registry_;
  Scheduler scheduler_;
  Tweens tweens_;
  EventQueue events_;
  std::shared_ptr<ClassDomain> mainDomain_;
  std::unique_ptr<Stage> stage_;

  TimeUs now_ = 0;
  TimeUs frameBase_ = 0;
  uint64_t framesSinceBase_ = 0;
  TimeUs nextFrameAt_ = 0;
  Lifetime life_;
};

}  // namespace qm
