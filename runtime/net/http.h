#pragma once
// HTTP GET for the game's remote documents and downloads. Completions never run inside get():
// each request's handlers are posted to the game's EventQueue (from pump() or, for requests
// refused up front, at once), and run when the main loop drains it. A cancelled request never runs
// a handler again, even one already posted.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

using RequestId = uint64_t;  // 0 is never a valid id

struct Request {
  // Unset: the client's limits (HttpLimits). 0: no limit.
  std::optional<int64_t> connectTimeoutMs;
  std::optional<int64_t> timeoutMs;  // the whole transfer
  size_t maxBodyBytes = 64u << 20;   // a longer body fails the request
  bool allowHttp = false;            // plain http beyond loopback
};

// The time limits of requests that set none; the host takes them from the settings
// "net.connect_timeout_ms" and "net.timeout_ms".
struct HttpLimits {
  int64_t connectTimeoutMs = 10000;
  int64_t timeoutMs = 30000;
};

struct Response {
  long status = 0;
  std::vector<uint8_t> body;

  std::string_view text() const {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
  }
  std::string textCopy() const { return std::string(text()); }
};

struct Handlers {
  std::function<void(uint64_t loaded, uint64_t total)> onProgress;  // total 0: unknown
  std::function<void(long httpStatus)> onStatus;                    // once, before onComplete
  std::function<void(const Response&)> onComplete;                  // any HTTP status
  std::function<void(const std::string& message)> onError;          // no HTTP answer
};

class Http {
 public:
  virtual ~Http() = default;
  virtual RequestId get(const std::string& url, const Request& options, Handlers handlers) = 0;
  virtual void cancel(RequestId id) = 0;
  // Once per main-loop iteration; never blocks.
  virtual void pump() = 0;

  // For requests made from now on; a negative limit counts as no limit.
  void setLimits(HttpLimits limits) { limits_ = limits; }
  const HttpLimits& limits() const { return limits_; }

 protected:
  // The request with the client's limits filled in where it sets none.
  Request withLimits(Request r) const {
    if (!r.connectTimeoutMs) r.connectTimeoutMs = limits_.connectTimeoutMs;
    if (!r.timeoutMs) r.timeoutMs = limits_.timeoutMs;
    if (*r.connectTimeoutMs < 0) r.connectTimeoutMs = 0;
    if (*r.timeoutMs < 0) r.timeoutMs = 0;
    return r;
  }

 private:
  HttpLimits limits_;
};

// Whether a URL may be fetched: https always; http only to a loopback host or with allowHttp.
// Returns "" when allowed, else the reason.
std::string checkUrlScheme(const std::string& url, bool allowHttp);

}  // namespace qm
