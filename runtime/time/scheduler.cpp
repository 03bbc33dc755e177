/*
 * Keeps timers in a map by id and orders those that may run in a queue sorted by due time, then by
 * sequence number. A zero-delay timer waits outside the queue until beginStep moves it in, so a
 * step calls beginStep first and then runNext until that returns false. Each id in the queue has
 * its entry in the timer map, which runNext relies on when it looks one up unchecked.
 */
#include "runtime/time/scheduler.h"

#include <algorithm>

namespace qm {

TimerId Scheduler::add(TimeUs due, TimeUs interval, std::function<void()> fn,
                       std::optional<WeakHandle> target, bool nextStep) {
  TimerId id = nextId_++;
  uint64_t seq = nextSeq_++;
  timers_.emplace(id, Timer{due, seq, interval, std::move(fn), std::move(target)});
  if (nextStep) {
    waiting_.push_back(id);
  } else {
    queue_.emplace(std::make_pair(due, seq), id);
  }
  return id;
}

void Scheduler::beginStep() {
  for (TimerId id : waiting_) {
    auto it = timers_.find(id);
    if (it != timers_.end()) queue_.emplace(std::make_pair(it->second.due, it->second.seq), id);
  }
  waiting_.clear();
}

TimerId Scheduler::every(TimeUs now, int ms, std::function<void()> fn,
                         std::optional<WeakHandle> target) {
  TimeUs interval = msToUs(std::max(ms, 1));
  return add(now + interval, interval, std::move(fn), std::move(target));
}

TimerId Scheduler::after(TimeUs now, int ms, std::function<void()> fn,
                         std::optional<WeakHandle> target) {
  return add(now + msToUs(std::max(ms, 0)), 0, std::move(fn), std::move(target), ms <= 0);
}

bool Scheduler::clear(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  // A timer still waiting has no queue entry: this erases nothing for it, and the next line takes
  // it out.
  queue_.erase({it->second.due, it->second.seq});
  std::erase(waiting_, id);
  timers_.erase(it);
  return true;
}

void Scheduler::clearAll() {
  timers_.clear();
  queue_.clear();
  waiting_.clear();
}

std::optional<TimeUs> Scheduler::nextDue() const {
  // Waiting zero-delay timers are not counted until beginStep has queued them.
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

bool Scheduler::runNext(TimeUs upTo) {
  while (!queue_.empty()) {
    auto qit = queue_.begin();
    if (qit->first.first > upTo) return false;
    TimerId id = qit->second;
    queue_.erase(qit);
    auto it = timers_.find(id);
    Timer& t = it->second;
    if (t.target && t.target->expired()) {
      timers_.erase(it);  // target gone: drop silently and look at the next one
      continue;
    }
    std::function<void()> fn;
    if (t.interval > 0) {
      // Counting from the old due time keeps the rhythm when a step is late: a 10 ms timer due at
      // 10000 and run at 35000 is next due at 20000, so it catches up. The fresh sequence number
      // puts it behind timers already queued for the same time.
      t.due += t.interval;
      t.seq = nextSeq_++;
      queue_.emplace(std::make_pair(t.due, t.seq), id);
      fn = t.fn;  // the callback may clear or replace this timer
    } else {
      fn = std::move(t.fn);
      timers_.erase(it);
    }
    fn();
    return true;
  }
  return false;
}

}  // namespace qm
