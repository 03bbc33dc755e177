#include "runtime/services/reachability.h"

#include <algorithm>

namespace qm::services {

// A monitor remembers what it last reported since its start; a result is passed on when it is the
// first or differs. Each start begins a new generation so answers of an earlier run are ignored.
class PollingReachability::Monitor final : public ReachabilityMonitor {
 public:
  Monitor(PollingReachability& owner, std::string url)
      : owner_(owner), poster_(owner.queue_, owner.schedule_), url_(std::move(url)) {}
  const std::string& url() const override { return url_; }
  void setListener(ReachabilityListener listener) override { listener_ = std::move(listener); }
  bool running() const override { return running_; }
  std::optional<bool> available() const override { return last_; }

  void start() override {
    if (running_) return;
    running_ = true;
    last_.reset();
    ++generation_;
    poll(generation_);
  }
  void stop() override {
    running_ = false;
    last_.reset();
    ++generation_;
  }

 private:
  void poll(unsigned gen) {
    if (!owner_.probe_) return;
    auto alive = poster_.token();
    owner_.probe_(url_, [this, alive, gen](bool ok) {
      if (alive.expired()) return;
      poster_.post([this, gen, ok] { result(gen, ok); });
    });
  }
  void result(unsigned gen, bool ok) {
    if (gen != generation_ || !running_) return;
    poster_.after(owner_.intervalMs_, [this, gen] {
      if (gen == generation_ && running_) poll(gen);
    });
    if (last_ == ok) return;
    last_ = ok;
    notify(listener_, ok);
  }

  PollingReachability& owner_;
  Poster poster_;
  std::string url_;
  ReachabilityListener listener_;
  bool running_ = false;
  std::optional<bool> last_;
  unsigned generation_ = 0;
};

PollingReachability::PollingReachability(EventQueue& queue, Schedule schedule, HttpProbe probe,
                                         int intervalMs)
    : queue_(queue),
      schedule_(std::move(schedule)),
      probe_(std::move(probe)),
      intervalMs_(intervalMs) {}

std::unique_ptr<ReachabilityMonitor> PollingReachability::createMonitor(const std::string& url) {
  return std::make_unique<Monitor>(*this, url);
}

class FakeReachability::Monitor final : public ReachabilityMonitor {
 public:
  Monitor(FakeReachability& owner, std::string url)
      : owner_(&owner), poster_(owner.queue_), url_(std::move(url)) {
    owner.live_.push_back(this);
  }
  ~Monitor() override {
    if (!owner_) return;
    auto& live = owner_->live_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  const std::string& url() const override { return url_; }
  void setListener(ReachabilityListener listener) override { listener_ = std::move(listener); }
  bool running() const override { return running_; }
  std::optional<bool> available() const override { return last_; }
  void start() override {
    if (!owner_ || running_) return;
    ++owner_->starts_;
    running_ = true;
    last_.reset();
    ++generation_;
    observe(owner_->network_);
  }
  void stop() override {
    if (owner_ && running_) ++owner_->stops_;
    running_ = false;
    last_.reset();
    ++generation_;
  }
  void observe(bool ok) {
    if (!running_) return;
    poster_.post([this, ok, gen = generation_] {
      if (gen != generation_ || !running_ || last_ == ok) return;
      last_ = ok;
      notify(listener_, ok);
    });
  }
  void detach() { owner_ = nullptr; }

 private:
  FakeReachability* owner_;
  Poster poster_;
  std::string url_;
  ReachabilityListener listener_;
  bool running_ = false;
  std::optional<bool> last_;
  unsigned generation_ = 0;
};

FakeReachability::FakeReachability(EventQueue& queue) : queue_(queue) {}

FakeReachability::~FakeReachability() {
  for (Monitor* m : live_) m->detach();
}

std::unique_ptr<ReachabilityMonitor> FakeReachability::createMonitor(const std::string& url) {
  return std::make_unique<Monitor>(*this, url);
}

void FakeReachability::setNetwork(bool available) {
  network_ = available;
  for (Monitor* m : live_) m->observe(available);
}

std::vector<ReachabilityMonitor*> FakeReachability::monitors() const {
  return {live_.begin(), live_.end()};
}

}  // namespace qm::services
