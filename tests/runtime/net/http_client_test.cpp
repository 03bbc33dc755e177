/*
 * Runs the real HTTP client against a TestServer on loopback, and checks its URL scheme rule on
 * its own. As with the fake client, pump() moves transfers along and posts events, and the queue
 * then runs the handlers; loopUntil() alternates the two until a condition holds. Most tests go
 * through fetch(), which returns an Outcome with the handler calls in order. The cancel and
 * destroy tests drive the two halves separately, to stop a request at a chosen stage.
 */
#include "runtime/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/runtime/net/test_server.h"

namespace qm {
namespace {

using qm::testing::TestServer;

// What one request's handlers saw, in order.
struct Outcome {
  std::vector<std::string> events;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  std::optional<Response> response;
  std::optional<std::string> error;
  // A request ends in either a response or an error, so one of them being set is enough to stop
  // waiting.
  bool done() const { return response || error; }

  // The handlers capture this, so the Outcome must outlive its request or the request must be
  // cancelled first.
  Handlers handlers() {
    return Handlers{[this](uint64_t l, uint64_t t) {
                      progress.emplace_back(l, t);
                      // How many progress calls a transfer makes depends on timing. Consecutive
                      // ones are folded into one event so that the order can be compared exactly,
                      // while the raw pairs are kept in progress.
                      if (events.empty() || events.back() != "progress")
                        events.push_back("progress");
                    },
                    [this](long s) { events.push_back("status " + std::to_string(s)); },
                    [this](const Response& r) {
                      response = r;
                      events.push_back("complete");
                    },
                    [this](const std::string& m) {
                      error = m;
                      events.push_back("error");
                    }};
  }
};

class HttpClientTest : public ::testing::Test {
 protected:
  // Runs the main loop until the condition holds; bounded so a fault fails instead of hanging.
  template <typename Pred>
  bool loopUntil(Pred pred) {
    // Uses the steady clock, so a change of the system time cannot stretch or cut the ten seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      client.pump();
      queue.runPending();
      // A short pause that leaves processor time to the server's threads instead of spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  Outcome fetch(const std::string& url, Request options = {}) {
    Outcome o;
    client.get(url, options, o.handlers());
    // A non-fatal check, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(loopUntil([&] { return o.done(); })) << url;
    return o;
  }

  // The queue is declared before the client built on it, so it is also destroyed after the client.
  EventQueue queue;
  HttpClient client{queue};
  TestServer server;
};

TEST_F(HttpClientTest, OkDeliversStatusProgressAndBody) {
  Outcome o = fetch(server.url("/ok"));
  ASSERT_TRUE(o.response) << o.error.value_or("");
  EXPECT_EQ(o.response->status, 200);
  // Fatal on a wrong size, so the loop below does not report a byte mismatch on top of it.
  ASSERT_EQ(o.response->body.size(), TestServer::kOkSize);
  for (size_t i = 0; i < o.response->body.size(); ++i) {
    ASSERT_EQ(o.response->body[i], TestServer::okByte(i)) << i;
  }
  EXPECT_EQ(o.events, (std::vector<std::string>{"status 200", "progress", "complete"}));
  ASSERT_FALSE(o.progress.empty());
  // Progress has to grow strictly: a repeated or falling count fails. The final pair must be
  // 200000 of 200000.
  for (size_t i = 1; i < o.progress.size(); ++i)
    EXPECT_GT(o.progress[i].first, o.progress[i - 1].first);
  EXPECT_EQ(o.progress.back(),
            std::make_pair(uint64_t(TestServer::kOkSize), uint64_t(TestServer::kOkSize)));
  EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, NotFoundIsAnAnswerNotAnError) {
  Outcome o = fetch(server.url("/missing"));
  // A 404 still goes through the response handler; the error handler is for requests that got no
  // usable answer.
  ASSERT_TRUE(o.response) << o.error.value_or("");
  EXPECT_FALSE(o.error);
  EXPECT_EQ(o.response->status, 404);
  EXPECT_EQ(o.response->text(), "not found");
  EXPECT_EQ(o.events.front(), "status 404");
  EXPECT_EQ(o.events.back(), "complete");
}

TEST_F(HttpClientTest, IoFailuresAreErrors) {
  struct Case {
    const char* name;
    std::string url;
    Request options;
    const char* message;
  };
  // 300 ms is far below loopUntil()'s ten seconds, so the client's own limit ends the request, not
  // the test's.
  Request shortTimeout;
  shortTimeout.timeoutMs = 300;
  Request tinyBody;
  tinyBody.maxBodyBytes = 1000;
  // The two body cases differ in when the excess can be known: /big announces its length up front,
  // while /stream sends none and has to be counted as it arrives. The empty message in the
  // redirect case matches any error text, so that case asks only for some error.
  const Case cases[] = {
      {"connection refused",
       "http://127.0.0.1:" + std::to_string(testing::closedPort()) + "/",
       {},
       "connect"},
      {"timeout", server.url("/slow"), shortTimeout, "timeout"},
      {"announced body over the cap", server.url("/big"), tinyBody, "exceeds 1000 bytes"},
      {"streamed body over the cap", server.url("/stream"), tinyBody, "exceeds 1000 bytes"},
      {"redirect to file:", server.url("/to-file"), {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = fetch(c.url, c.options);
    ASSERT_TRUE(o.error);
    EXPECT_FALSE(o.response);
    EXPECT_NE(o.error->find(c.message), std::string::npos) << *o.error;
    // Checks just the last event, because a status or some progress may come before the failure.
    EXPECT_EQ(o.events.back(), "error");
  }
  EXPECT_EQ(client.active(), 0u);
}

// A request that names no time limit gets the client's (the settings' net.timeout_ms), and one
// that names its own keeps it.
TEST_F(HttpClientTest, RequestsWithoutLimitsTakeTheClients) {
  // The second value is the time limit that a request without its own takes over.
  client.setLimits({10000, 300});
  Outcome o = fetch(server.url("/slow"));  // fails the test if it waits the default 30 s
  ASSERT_TRUE(o.error);
  EXPECT_NE(o.error->find("timeout"), std::string::npos) << *o.error;

  // The client's limit is now 60 s, well past the ten that loopUntil() waits, so a timeout seen
  // here can come only from the request's own 300 ms.
  client.setLimits({10000, 60000});
  Request own;
  own.timeoutMs = 300;
  Outcome mine = fetch(server.url("/slow"), own);
  ASSERT_TRUE(mine.error);
  EXPECT_NE(mine.error->find("timeout"), std::string::npos) << *mine.error;
}

TEST_F(HttpClientTest, RefusedSchemesNeverReachTheNetwork) {
  const char* urls[] = {"file:///etc/passwd",
                        "ftp://127.0.0.1/x",
                        "gopher://127.0.0.1/",
                        "http://example.com/",
                        "http://127.0.0.1.example.com/",
                        "dict://127.0.0.1/",
                        "not a url",
                        ""};
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    Outcome o;
    client.get(url, {}, o.handlers());
    EXPECT_TRUE(o.events.empty()) << "no handler runs inside get()";
    EXPECT_EQ(client.active(), 0u);
    // No pump() is needed: the refusal was posted to the queue by get() itself.
    queue.runPending();
    ASSERT_TRUE(o.error);
    EXPECT_NE(o.error->find("refused"), std::string::npos) << *o.error;
  }
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpClientTest, CancelledRequestsRunNoHandler) {
  // Cancelled while in flight (an answer that never comes, so no load can let it finish first).
  Outcome inFlight;
  RequestId a = client.get(server.url("/slow"), {}, inFlight.handlers());
  // Waits until the server has read the request, so the cancel really meets one in flight and not
  // one still to be sent.
  ASSERT_TRUE(loopUntil([&] { return server.requests() == 1; }));
  client.cancel(a);
  EXPECT_EQ(client.active(), 0u);

  // Cancelled after its completion was posted but before the loop ran it.
  Outcome pending;
  RequestId b = client.get(server.url("/missing"), {}, pending.handlers());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Pumps without running the queue, so the completion is posted but stays undelivered.
  // loopUntil() would run it at once.
  while (client.active() > 0 && std::chrono::steady_clock::now() < end) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Both checks confirm the intended state: the transfer is over and its events are still queued.
  ASSERT_EQ(client.active(), 0u);
  ASSERT_FALSE(queue.empty());
  client.cancel(b);
  client.cancel(b);     // twice is harmless
  client.cancel(9999);  // unknown ids too

  // A later request still works; none of the cancelled handlers ever ran.
  Outcome later = fetch(server.url("/missing"));
  EXPECT_TRUE(later.response);
  // Some extra turns give a stray handler the chance to show itself before the events are checked.
  for (int i = 0; i < 20; ++i) {
    client.pump();
    queue.runPending();
  }
  EXPECT_TRUE(inFlight.events.empty());
  EXPECT_TRUE(pending.events.empty());
}

TEST_F(HttpClientTest, DestroyedClientRunsNoPendingHandler) {
  Outcome o;
  {
    // Leaves one refusal already posted and one request still open when the client goes out of
    // scope. The queue and the Outcome both outlive it, so a handler that still ran would be seen.
    HttpClient local(queue);
    local.get("ftp://127.0.0.1/", {}, o.handlers());
    local.get(server.url("/slow"), {}, o.handlers());
  }
  queue.runPending();
  EXPECT_TRUE(o.events.empty());
}

TEST(HttpScheme, LoopbackRule) {
  struct Case {
    const char* url;
    bool allowHttp;
    bool allowed;
  };
  const Case cases[] = {
      {"https://episodes.example.com/a", false, true},
      {"HTTPS://episodes.example.com/a", false, true},
      {"http://127.0.0.1:8080/a", false, true},
      {"http://127.3.4.5/a", false, true},
      {"http://localhost/a", false, true},
      {"http://[::1]:99/a", false, true},
      {"http://episodes.example.com/a", false, false},
      {"http://episodes.example.com/a", true, true},
      {"http://127.0.0.1.example.com/a", false, false},
      {"http://128.0.0.1/a", false, false},
      {"file:///etc/passwd", true, false},
      {"ftp://episodes.example.com/", true, false},
      {"episodes.example.com/a", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // An empty string means allowed; otherwise the text is the reason for the refusal.
    EXPECT_EQ(checkUrlScheme(c.url, c.allowHttp).empty(), c.allowed)
        << checkUrlScheme(c.url, c.allowHttp);
  }
}

}  // namespace
}  // namespace qm
