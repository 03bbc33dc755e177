#pragma once
// Named analytics events with the standard parameters. Logging never fails towards the caller and
// never waits.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/services/async.h"
#include "runtime/services/blob_store.h"
#include "runtime/services/scripting.h"

namespace qm::services {

// Standard parameter keys and the standard app-open event.
inline constexpr const char* kParamItemId = "item_id";
inline constexpr const char* kParamContentType = "content_type";
inline constexpr const char* kParamLevelName = "level_name";
inline constexpr const char* kParamValue = "value";
inline constexpr const char* kEventAppOpen = "app_open";

// Parameters in the order they were set.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void initialise(std::function<void(Status)> done = {}) = 0;
  virtual void logEvent(const std::string& name, const AnalyticsParams& params) = 0;
  void logAppOpen(const AnalyticsParams& params) { logEvent(kEventAppOpen, params); }
};

// One JSON line per event: {"event":"LANGUAGE","params":{"item_id":"english",...}}. Only the name
// and the parameters the game passed are written: no device, install or account identifiers.
std::string analyticsLine(const std::string& name, const AnalyticsParams& params);

class DesktopAnalytics final : public Analytics {
 public:
  DesktopAnalytics(EventQueue& queue, BlobStore& store, std::string logPath = "analytics.jsonl");
  void initialise(std::function<void(Status)> done = {}) override;
  void logEvent(const std::string& name, const AnalyticsParams& params) override;
  // Lines the store refused; the game is never told.
  int dropped() const { return dropped_; }

 private:
  Poster poster_;
  BlobStore& store_;
  std::string path_;
  int dropped_ = 0;
};

class FakeAnalytics final : public Analytics {
 public:
  explicit FakeAnalytics(EventQueue& queue, Schedule schedule = {});
  struct Event {
    std::string name;
    AnalyticsParams params;
    bool operator==(const Event&) const = default;
  };
  OutcomeScript initialisations;
  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }
  int initialiseCalls() const { return initialiseCalls_; }

  void initialise(std::function<void(Status)> done = {}) override;
  void logEvent(const std::string& name, const AnalyticsParams& params) override {
    events_.push_back({name, params});
  }

 private:
  Poster poster_;
  std::vector<Event> events_;
  int initialiseCalls_ = 0;
};

}  // namespace qm::services
