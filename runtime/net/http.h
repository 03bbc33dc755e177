#pragma once
// HTTP GET for the game's remote documents and downloads. Completions never run inside get():
// each request's handlers are posted to the game's EventQueue (from pump() or, for requests
// refused up front, at once), and run when the main loop drains it. A cancelled request never runs
// a handler again, even one already posted.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

using RequestId = uint64_t;  // 0 is never a valid id

struct Request {
  int64_t connectTimeoutMs = 10000;  // 0: no limit
  int64_t timeoutMs = 30000;         // whole transfer; 0: no limit
  size_t maxBodyBytes = 64u << 20;   // a longer body fails the request
  bool allowHttp = false;            // plain http beyond loopback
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
};

// Whether a URL may be fetched: https always; http only to a loopback host or with allowHttp.
// Returns "" when allowed, else the reason.
std::string checkUrlScheme(const std::string& url, bool allowHttp);

}  // namespace qm
