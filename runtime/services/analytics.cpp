/*
 * Turns each event into one JSON line and appends it to a log in the blob store, while the fake
 * keeps initialise answers scriptable; both answer through a Poster, so callbacks run from the
 * game's queue.
 */
#include "runtime/services/analytics.h"

#include <nlohmann/json.hpp>

namespace qm::services {

std::string analyticsLine(const std::string& name, const AnalyticsParams& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // A repeated key keeps its first position and takes its last value: a=1, b=2, a=3 gives
  // {"a":"3","b":"2"}.
  for (const auto& [k, v] : params) p[k] = v;
  nlohmann::ordered_json line;
  line["event"] = name;
  line["params"] = std::move(p);
  // Escaping keeps any newline in a value inside the one line; bad UTF-8 is replaced, not thrown.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

DesktopAnalytics::DesktopAnalytics(EventQueue& queue, BlobStore& store, std::string logPath)
    : poster_(queue), store_(store), path_(std::move(logPath)) {}

void DesktopAnalytics::initialise(std::function<void(Status)> done) {
  if (done) poster_.post([done] { done(okStatus()); });
}

void DesktopAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
  // A refused append only raises the counter; the line is not kept or retried.
  if (!store_.append(path_, analyticsLine(name, params))) ++dropped_;
}

FakeAnalytics::FakeAnalytics(EventQueue& queue, Schedule schedule)
    : poster_(queue, std::move(schedule)) {}

void FakeAnalytics::initialise(std::function<void(Status)> done) {
  ++initialiseCalls_;
  // Drawn at the call, so outcomes match requests in call order whatever their delays.
  Outcome o = initialisations.next();
  poster_.after(o.delayMs, [o, done] {
    if (done) done(o.ok() ? okStatus() : Status::fail(o.error));
  });
}

}  // namespace qm::services
