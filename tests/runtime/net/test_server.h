#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the client's tests. Runs in its own threads, answers a
// fixed set of paths and stops by itself after a bounded time, whatever the test does.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::testing {

class TestServer {
 public:
  // Paths: "/ok" 200 with kOkSize bytes sent in slices; "/missing" 404 "not found"; "/slow" never
  // answers; "/big" announces kBigSize bytes; "/stream" sends kBigSize bytes without a length;
  // "/to-file" redirects to a file: URL. Anything else: 404.
  static constexpr size_t kOkSize = 200000;
  static constexpr size_t kBigSize = 1 << 20;

  TestServer();
  ~TestServer();
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  int requests() const { return requests_.load(); }
  static uint8_t okByte(size_t i) { return static_cast<uint8_t>((i * 7 + 3) & 0xff); }

 private:
  void acceptLoop();
  void serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mu_;
  std::vector<std::thread> workers_;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

}  // namespace qm::testing
