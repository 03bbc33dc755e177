#pragma once
// The headless runner's network. Addresses on this machine (loopback) are fetched for real, so a
// script can point the game at a test server with `--set`, as the window would; everything else
// goes to the scripted fake, which answers only what a test registered and fails the rest, so a
// run never reaches the outside network.
//
// Real transfers finish on real time while the game runs on virtual time; settle() waits for the
// ones in flight, so that each answer arrives at the first step after its request, every run.
#include <cstdint>

#include "runtime/net/fake_http.h"
#include "runtime/net/http_client.h"

namespace qm {

class HeadlessHttp final : public FakeHttp {
 public:
  explicit HeadlessHttp(EventQueue& events) : FakeHttp(events), real_(events) {}

  RequestId get(const std::string& url, const Request& options, Handlers handlers) override;
  void cancel(RequestId id) override;
  void pump() override;

  // Pumps the real transfers until none is in flight or `limitMs` of real time have passed.
  void settle(int64_t limitMs);
  size_t inFlight() const { return real_.active(); }

  // Whether the URL names a host on this machine.
  static bool isLoopback(const std::string& url);

 private:
  // Real requests get ids far above the fake's, so the two never meet.
  static constexpr RequestId kRealBase = RequestId{1} << 62;
  HttpClient real_;
};

}  // namespace qm
