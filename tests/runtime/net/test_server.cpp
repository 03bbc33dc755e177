/*
 * Implements the loopback server with plain POSIX sockets. One acceptor thread takes connections
 * and starts a worker thread for each, which reads the request head, picks the behaviour by path,
 * writes the answer and closes. The atomic stop_ is shared by all of them; loops that may wait
 * check it at short intervals, so shutdown does not hang on an idle client. The destructor sets it
 * and then joins the acceptor before the workers.
 */
#include "tests/runtime/net/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace qm::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLifetime = std::chrono::seconds(30);  // the server never outlives this

// Returns a bound socket that is not yet listening, or -1 with the port left untouched.
int bindLoopback(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so parallel test runs do not collide; getsockname()
  // then reads back which it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

bool sendAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    // Clients here hang up early, on a cancel or a body over the cap. Without MSG_NOSIGNAL such a
    // write would raise SIGPIPE and end the whole test process. send() may also take just a part
    // of the data, hence the loop.
    ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

int closedPort() {
  int port = 0;
  int fd = bindLoopback(&port);
  if (fd >= 0) ::close(fd);  // bound, never listened: connections are refused
  return port;
}

TestServer::TestServer() {
  listenFd_ = bindLoopback(&port_);
  if (listenFd_ >= 0 && ::listen(listenFd_, 16) == 0) {
    // The thread starts only once the socket listens; after a failure acceptor_ stays unjoinable,
    // which the destructor checks for.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
}

TestServer::~TestServer() {
  stop_ = true;
  // The acceptor goes first, because it is what adds to workers_; after this join the list can no
  // longer grow.
  if (acceptor_.joinable()) acceptor_.join();
  std::lock_guard<std::mutex> lock(mu_);
  for (auto& w : workers_) w.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::acceptLoop() {
  const auto end = Clock::now() + kLifetime;
  while (!stop_ && Clock::now() < end) {
    pollfd p{listenFd_, POLLIN, 0};
    // Waits at most 20 ms at a time, so a stop is noticed soon even when nobody connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    workers_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
  // When the lifetime runs out without a destructor call, this also releases workers still busy
  // with a long answer.
  stop_ = true;
}

void TestServer::serve(int fd) {
  const auto end = Clock::now() + kLifetime;
  std::string req;
  char buf[4096];
  // The head may come in several pieces, so they are collected up to the blank line. A stop, the
  // lifetime or more than 64 KB ends the wait.
  while (req.find("\r\n\r\n") == std::string::npos) {
    if (stop_ || Clock::now() > end || req.size() > 65536) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    req.append(buf, static_cast<size_t>(n));
  }
  // Counted once the head is complete and before the answer, so a test can tell that a request on
  // /slow has arrived.
  ++requests_;
  // The path stands between the first two spaces: in "GET /ok HTTP/1.1" they are at 3 and 7, which
  // gives the three characters from 4.
  const size_t sp1 = req.find(' ');
  const size_t sp2 = req.find(' ', sp1 + 1);
  const std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);

  auto head = [&](const std::string& status, const std::string& extra) {
    // extra must be empty or end in a line break, since the one added after it forms the blank
    // line that closes the head.
    std::string h = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + extra + "\r\n";
    return sendAll(fd, h.data(), h.size());
  };
  if (path == "/ok") {
    if (!head("200 OK", "Content-Length: " + std::to_string(kOkSize) + "\r\n")) return;
    std::vector<uint8_t> body(kOkSize);
    for (size_t i = 0; i < kOkSize; ++i) body[i] = okByte(i);
    // Slices with pauses so the client sees the body arrive in parts.
    for (size_t off = 0; off < kOkSize && !stop_; off += 20000) {
      if (!sendAll(fd, body.data() + off, std::min<size_t>(20000, kOkSize - off))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  } else if (path == "/slow") {
    while (!stop_ && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } else if (path == "/big") {
    head("200 OK", "Content-Length: " + std::to_string(kBigSize) + "\r\n");
    std::string chunk(65536, 'x');
    // One megabyte in chunks of 65536 makes 16 writes; a client that gives up earlier ends the
    // loop through a failed send.
    for (size_t off = 0; off < kBigSize && !stop_; off += chunk.size()) {
      if (!sendAll(fd, chunk.data(), chunk.size())) return;
    }
  } else if (path == "/stream") {
    // With no length given, the end of the connection marks the end of the body.
    head("200 OK", "");
    std::string chunk(65536, 'y');
    for (size_t off = 0; off < kBigSize && !stop_; off += chunk.size()) {
      if (!sendAll(fd, chunk.data(), chunk.size())) return;
    }
  } else if (path == "/to-file") {
    head("302 Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n");
  } else {
    const std::string body = "not found";
    if (head("404 Not Found", "Content-Length: " + std::to_string(body.size()) + "\r\n")) {
      sendAll(fd, body.data(), body.size());
    }
  }
  ::shutdown(fd, SHUT_WR);
}

}  // namespace qm::testing
