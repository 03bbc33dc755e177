#pragma once
// Helpers for the services' test doubles: scripted outcomes and a hand-driven schedule.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/services/async.h"

namespace qm::services {

// What a fake answers to one request: success, failure (with a message) or, for saves, a conflict;
// after delayMs of scheduled time (0: on the next queue run).
struct Outcome {
  enum class Kind { Succeed, Fail, Conflict };
  Kind kind = Kind::Succeed;
  std::string error;
  int delayMs = 0;

  static Outcome succeed(int delayMs = 0) { return {Kind::Succeed, {}, delayMs}; }
  static Outcome fail(std::string error = "scripted failure", int delayMs = 0) {
    return {Kind::Fail, std::move(error), delayMs};
  }
  static Outcome conflict(int delayMs = 0) { return {Kind::Conflict, "conflict", delayMs}; }
  bool ok() const { return kind == Kind::Succeed; }
};

// A queue of outcomes for one kind of request; when it runs dry every request gets the fallback.
class OutcomeScript {
 public:
  explicit OutcomeScript(Outcome fallback = Outcome::succeed()) : fallback_(std::move(fallback)) {}
  OutcomeScript& then(Outcome o) {
    queue_.push_back(std::move(o));
    return *this;
  }
  void setFallback(Outcome o) { fallback_ = std::move(o); }
  Outcome next() {
    if (queue_.empty()) return fallback_;
    Outcome o = std::move(queue_.front());
    queue_.pop_front();
    return o;
  }
  std::size_t queued() const { return queue_.size(); }

 private:
  std::deque<Outcome> queue_;
  Outcome fallback_;
};

// A schedule that runs only when the test advances it.
class ManualSchedule {
 public:
  Schedule seam() {
    return [this](int ms, std::function<void()> fn) {
      tasks_.push_back({now_ + (ms < 0 ? 0 : ms), seq_++, std::move(fn)});
    };
  }
  // Runs, in time order, every task due within the next ms (including those scheduled meanwhile).
  void advance(std::int64_t ms) {
    const std::int64_t target = now_ + ms;
    for (;;) {
      auto best = tasks_.end();
      for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->due <= target && (best == tasks_.end() || it->due < best->due ||
                                  (it->due == best->due && it->seq < best->seq))) {
          best = it;
        }
      }
      if (best == tasks_.end()) break;
      now_ = best->due;
      auto fn = std::move(best->fn);
      tasks_.erase(best);
      fn();
    }
    now_ = target;
  }
  std::size_t pending() const { return tasks_.size(); }
  std::int64_t now() const { return now_; }

 private:
  struct Task {
    std::int64_t due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Task> tasks_;
  std::int64_t now_ = 0;
  std::uint64_t seq_ = 0;
};

}  // namespace qm::services
