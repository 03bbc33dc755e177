#pragma once
// The main loop's queue of asynchronous completions (loads, HTTP, services). Everything runs on the
// one game thread: producers post, the loop drains in post order.
#include <deque>
#include <functional>

namespace qm {

class EventQueue {
 public:
  void post(std::function<void()> fn) { q_.push_back(std::move(fn)); }

  // Runs what is queued now; events posted while draining run on the next call, so a chain of
  // completions cannot starve the frame.
  int runPending() {
    if (q_.empty()) return 0;  // the loop asks after every frame; an empty deque still allocates
    std::deque<std::function<void()>> batch;
    batch.swap(q_);
    int n = 0;
    for (auto& fn : batch) {
      fn();
      ++n;
    }
    return n;
  }

  bool empty() const { return q_.empty(); }

 private:
  std::deque<std::function<void()>> q_;
};

}  // namespace qm
