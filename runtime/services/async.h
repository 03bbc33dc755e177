#pragma once
// How the outside services answer: every event is posted to the game's queue, never delivered from
// inside the request that caused it. Delays go through a schedule seam supplied by the owner of the
// game clock; the services never read a clock themselves.
#include <functional>
#include <memory>
#include <utility>

#include "runtime/core/event_queue.h"

namespace qm::services {

// Runs fn once, ms milliseconds of game time from now.
using Schedule = std::function<void(int ms, std::function<void()> fn)>;

// Posts on behalf of one object and drops whatever is still queued or scheduled once that object
// is gone, so a service may be destroyed with answers in flight.
class Poster {
 public:
  explicit Poster(EventQueue& queue, Schedule schedule = {})
      : queue_(&queue), schedule_(std::move(schedule)), alive_(std::make_shared<char>()) {}
  Poster(const Poster&) = delete;
  Poster& operator=(const Poster&) = delete;

  void post(std::function<void()> fn) const {
    queue_->post([w = std::weak_ptr<char>(alive_), fn = std::move(fn)] {
      if (!w.expired()) fn();
    });
  }

  // Posts fn after ms; at once (still posted) when ms <= 0 or no schedule was given.
  void after(int ms, std::function<void()> fn) const {
    if (ms <= 0 || !schedule_) {
      post(std::move(fn));
      return;
    }
    EventQueue* q = queue_;
    schedule_(ms, [q, w = std::weak_ptr<char>(alive_), fn = std::move(fn)]() mutable {
      if (w.expired()) return;
      q->post([w, fn = std::move(fn)] {
        if (!w.expired()) fn();
      });
    });
  }

  // Lets a callback handed to someone else check that the owner still lives.
  std::weak_ptr<const void> token() const { return alive_; }
  const Schedule& schedule() const { return schedule_; }
  EventQueue& queue() const { return *queue_; }

 private:
  EventQueue* queue_;
  Schedule schedule_;
  std::shared_ptr<char> alive_;
};

// Calls a copy of a listener, so a listener that replaces or destroys its owner stays valid for the
// length of its own call.
template <typename Fn, typename... Args>
void notify(const Fn& listener, Args&&... args) {
  if (!listener) return;
  Fn copy = listener;
  copy(std::forward<Args>(args)...);
}

}  // namespace qm::services
