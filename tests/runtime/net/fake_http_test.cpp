/*
 * Exercises the in-memory HTTP client that stands in for the network in other tests. A test
 * registers canned answers, calls get() with handlers that log into a Seen, and then drives
 * delivery in two stages: pump() posts events to the queue and runPending() runs the handlers.
 * Nothing reaches a handler before both stages have run, which is what lets the cancel test step
 * in between them. The cases pin down event order, URL matching, the body cap and cancellation.
 */
#include "runtime/net/fake_http.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Logs the handler calls as text in arrival order, so one vector comparison checks both what was
// called and when. The handlers capture this, so a Seen must stay in place and outlive the
// delivery of its request.
struct Seen {
  std::vector<std::string> events;
  Response response;
  std::string error;
  Handlers handlers() {
    return Handlers{[this](uint64_t l, uint64_t t) {
                      events.push_back("progress " + std::to_string(l) + "/" + std::to_string(t));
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

class FakeHttpTest : public ::testing::Test {
 protected:
  // One turn of a main loop. The order matters: running the queue first would leave the events
  // just posted by pump() waiting for the next turn.
  void step() {
    http.pump();
    queue.runPending();
  }
  // Declared before http, which is constructed with a reference to it.
  EventQueue queue;
  FakeHttp http{queue};
};

TEST_F(FakeHttpTest, AnswersFromPumpLikeTheRealClient) {
  http.respond("https://episodes.example.com/LevelVersionCheck.xml", 200, "<r/>");
  Seen s;
  Request opts;
  opts.timeoutMs = 1234;
  RequestId id = http.get("https://episodes.example.com/LevelVersionCheck.xml", opts, s.handlers());
  EXPECT_NE(id, 0u);
  // get() calls no handler itself, even though the answer is already registered.
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(http.waiting(), 1u);
  step();
  // The body <r/> is four bytes long, hence 4/4.
  EXPECT_EQ(s.events, (std::vector<std::string>{"status 200", "progress 4/4", "complete"}));
  EXPECT_EQ(s.response.text(), "<r/>");
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0].id, id);
  EXPECT_EQ(http.requests()[0].options.timeoutMs, 1234);
  EXPECT_TRUE(http.requests()[0].answered);
  EXPECT_EQ(http.waiting(), 0u);
}

TEST_F(FakeHttpTest, MatchingAndCannedOutcomes) {
  http.respond("https://b.example.com/v.xml", 200, "exact");
  // The same path with a query gets an answer of its own. The table shows that an exact match wins
  // (?123 gives 404) and that other queries fall back to the plain URL (?456 gives 200).
  http.respond("https://b.example.com/v.xml?123", 404, "with query");
  http.fail("https://b.example.com/down", "Couldn't resolve host name");
  http.respond("https://b.example.com/empty", 204, "");

  struct Case {
    const char* url;
    std::vector<std::string> events;
    std::string text;
  };
  // An empty body yields no progress event, and a failure yields an error with no status before
  // it.
  const Case cases[] = {
      {"https://b.example.com/v.xml", {"status 200", "progress 5/5", "complete"}, "exact"},
      {"https://b.example.com/v.xml?123",
       {"status 404", "progress 10/10", "complete"},
       "with query"},
      {"https://b.example.com/v.xml?456", {"status 200", "progress 5/5", "complete"}, "exact"},
      {"https://b.example.com/down", {"error"}, "Couldn't resolve host name"},
      {"https://b.example.com/down?1", {"error"}, "Couldn't resolve host name"},
      {"https://b.example.com/empty", {"status 204", "complete"}, ""},
      {"https://b.example.com/unknown", {"error"}, "no answer registered"},
      {"file:///etc/passwd", {"error"}, "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Seen s;
    http.get(c.url, {}, s.handlers());
    step();
    EXPECT_EQ(s.events, c.events);
    // For failures the expected text is a part of the error message, not the body.
    if (s.error.empty()) {
      EXPECT_EQ(s.response.text(), c.text);
    } else {
      EXPECT_NE(s.error.find(c.text), std::string::npos) << s.error;
    }
  }
  // Counting compares the whole URL: the requests with ?123 and ?456 are not counted here, though
  // the second was given this URL's answer.
  EXPECT_EQ(http.count("https://b.example.com/v.xml"), 1u);
  EXPECT_EQ(http.count("https://b.example.com/down?1"), 1u);

  Seen capped;
  Request small;
  // Two bytes is less than the five of "exact", so the request ends as an error and not even the
  // status is reported.
  small.maxBodyBytes = 2;
  http.get("https://b.example.com/v.xml", small, capped.handlers());
  step();
  EXPECT_EQ(capped.events, (std::vector<std::string>{"error"}));
}

TEST_F(FakeHttpTest, NeverAnswerWaitsUntilAnAnswerIsRegistered) {
  http.neverAnswer("https://promo.example.com/doc.xml");
  Seen s;
  http.get("https://promo.example.com/doc.xml?99", {}, s.handlers());
  // Several turns, to show that the request keeps waiting and is not failed after a while.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(http.waiting(), 1u);

  // An answer registered late also reaches a request that is already waiting, and here again the
  // query is ignored in matching.
  http.respond("https://promo.example.com/doc.xml", 200, "late");
  step();
  EXPECT_EQ(s.response.text(), "late");
  EXPECT_EQ(http.waiting(), 0u);
}

TEST_F(FakeHttpTest, CancelSuppressesEvenPostedHandlers) {
  http.respond("https://a.example.com/x", 200, "x");
  http.neverAnswer("https://a.example.com/hang");
  // Three stages at which a cancel can arrive: still unanswered, answered with its events queued,
  // and refused for its scheme.
  Seen waitingOne, postedOne, refusedOne;
  RequestId w = http.get("https://a.example.com/hang", {}, waitingOne.handlers());
  RequestId p = http.get("https://a.example.com/x", {}, postedOne.handlers());
  RequestId r = http.get("ftp://a.example.com/", {}, refusedOne.handlers());
  http.pump();  // events of p are now in the queue
  EXPECT_FALSE(queue.empty());
  http.cancel(w);
  http.cancel(p);
  http.cancel(r);
  // Registering an answer now must not revive the cancelled request.
  http.respond("https://a.example.com/hang", 200, "too late");
  step();
  step();
  EXPECT_TRUE(waitingOne.events.empty());
  EXPECT_TRUE(postedOne.events.empty());
  EXPECT_TRUE(refusedOne.events.empty());
  EXPECT_TRUE(http.requests()[0].cancelled);
  EXPECT_EQ(http.waiting(), 0u);
}

}  // namespace
}  // namespace qm
