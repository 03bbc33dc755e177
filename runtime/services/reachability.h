#pragma once
// Watches whether a web address can be reached. A started monitor reports its first result and then
// every change; several monitors may watch at once, each started and stopped on its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/async.h"

namespace qm::services {

using ReachabilityListener = std::function<void(bool available)>;

class ReachabilityMonitor {
 public:
  virtual ~ReachabilityMonitor() = default;
  virtual const std::string& url() const = 0;
  virtual void setListener(ReachabilityListener listener) = 0;
  // Starting again after a stop reports a first result again.
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;
  virtual std::optional<bool> available() const = 0;  // last result while running
};

class Reachability {
 public:
  virtual ~Reachability() = default;
  // The service must outlive its monitors.
  virtual std::unique_ptr<ReachabilityMonitor> createMonitor(const std::string& url) = 0;
};

// One request to the address; done(true) when it answered at all.
using HttpProbe = std::function<void(const std::string& url, std::function<void(bool)> done)>;

// Desktop: polls the address through the probe every intervalMs of game time while running.
class PollingReachability final : public Reachability {
 public:
  PollingReachability(EventQueue& queue, Schedule schedule, HttpProbe probe, int intervalMs = 5000);
  std::unique_ptr<ReachabilityMonitor> createMonitor(const std::string& url) override;

 private:
  class Monitor;
  EventQueue& queue_;
  Schedule schedule_;
  HttpProbe probe_;
  int intervalMs_;
};

// Test double: one network state for every address; monitors report as the test changes it.
class FakeReachability final : public Reachability {
 public:
  explicit FakeReachability(EventQueue& queue);
  ~FakeReachability() override;
  std::unique_ptr<ReachabilityMonitor> createMonitor(const std::string& url) override;

  // Every running monitor reports the change (a first result for those that have none yet).
  void setNetwork(bool available);
  bool network() const { return network_; }
  int starts() const { return starts_; }
  int stops() const { return stops_; }
  std::vector<ReachabilityMonitor*> monitors() const;

 private:
  class Monitor;
  EventQueue& queue_;
  bool network_ = true;
  int starts_ = 0;
  int stops_ = 0;
  std::vector<Monitor*> live_;
};

}  // namespace qm::services
