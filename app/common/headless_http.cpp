#include "app/common/headless_http.h"

#include <chrono>
#include <thread>

namespace qm {

bool HeadlessHttp::isLoopback(const std::string& url) {
  // Plain http is allowed exactly to loopback hosts, so asking with the scheme made plain tells.
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  return checkUrlScheme("http" + url.substr(colon), false).empty();
}

RequestId HeadlessHttp::get(const std::string& url, const Request& options, Handlers handlers) {
  if (!isLoopback(url)) return FakeHttp::get(url, options, std::move(handlers));
  // The limits set on this client, which the inner one does not see.
  return kRealBase + real_.get(url, withLimits(options), std::move(handlers));
}

void HeadlessHttp::cancel(RequestId id) {
  if (id >= kRealBase) {
    real_.cancel(id - kRealBase);
  } else {
    FakeHttp::cancel(id);
  }
}

void HeadlessHttp::pump() {
  real_.pump();
  FakeHttp::pump();
}

void HeadlessHttp::settle(int64_t limitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  real_.pump();
  while (real_.active() > 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    real_.pump();
  }
}

}  // namespace qm
