#pragma once
// Repeating timers and one-shot delays on game time. Deterministic: due timers run in order of due
// time, then of creation. A timer with a target handle never runs once the target is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/core/lifetime.h"
#include "runtime/time/clock.h"

namespace qm {

using TimerId = uint64_t;  // 0 is "no timer"

class Scheduler {
 public:
  // Repeating every `ms` (at least 1) from `now`.
  TimerId every(TimeUs now, int ms, std::function<void()> fn,
                std::optional<WeakHandle> target = std::nullopt);
  // Once, `ms` after `now`. With 0 it runs at the next step, never in the step that made it, so a
  // zero-delay timer that makes another runs once a step, not without end.
  TimerId after(TimeUs now, int ms, std::function<void()> fn,
                std::optional<WeakHandle> target = std::nullopt);
  bool clear(TimerId id);
  bool active(TimerId id) const { return timers_.count(id) != 0; }
  void clearAll();

  // Starts a step: zero-delay timers made before now become due.
  void beginStep();
  std::optional<TimeUs> nextDue() const;
  // Runs the earliest timer if it is due by `upTo`; false when none is.
  bool runNext(TimeUs upTo);
  size_t count() const { return timers_.size(); }

 private:
  struct Timer {
    TimeUs due;
    uint64_t seq;
    TimeUs interval;  // 0 for one-shot
    std::function<void()> fn;
    std::optional<WeakHandle> target;
  };
  TimerId add(TimeUs due, TimeUs interval, std::function<void()> fn,
              std::optional<WeakHandle> target, bool nextStep = false);

  std::unordered_map<TimerId, Timer> timers_;
  std::map<std::pair<TimeUs, uint64_t>, TimerId> queue_;
  std::vector<TimerId> waiting_;  // zero-delay timers, queued when the next step begins
  TimerId nextId_ = 1;
  uint64_t nextSeq_ = 1;
};

}  // namespace qm
