/*
 * Pins the JSON line written for an analytics event, then checks that the desktop service appends
 * such lines to a blob store and that the fake keeps events in memory. The table fixes the exact
 * text of analyticsLine(), and the desktop test reuses that function for its expected log, so it
 * checks order and appending rather than format.
 */
#include "runtime/services/analytics.h"

#include <gtest/gtest.h>

namespace qm::services {
namespace {

TEST(Analytics, LineFormat) {
  struct Case {
    std::string name;
    AnalyticsParams params;
    std::string line;
  };
  const Case cases[] = {
      {"LANGUAGE",
       {{kParamItemId, "english"}, {kParamContentType, "LANGUAGE SELECTED"}},
       R"({"event":"LANGUAGE","params":{"item_id":"english","content_type":"LANGUAGE SELECTED"}})"},
      // Order is the order set, not alphabetical.
      {"LEVEL_END",
       {{kParamLevelName, "7"}, {kParamContentType, "LEVEL_ENDED"}},
       R"({"event":"LEVEL_END","params":{"level_name":"7","content_type":"LEVEL_ENDED"}})"},
      {kEventAppOpen,
       {{kParamValue, "Player Entry"}},
       R"({"event":"app_open","params":{"value":"Player Entry"}})"},
      {"COINS_SPENT",
       {{kParamItemId, "0_in_L3"}},
       R"({"event":"COINS_SPENT","params":{"item_id":"0_in_L3"}})"},
      {"E", {}, R"({"event":"E","params":{}})"},
      // Quotes and newlines stay inside the one line; invalid UTF-8 does not throw.
      {"T", {{kParamItemId, "a\"b\nc"}}, R"({"event":"T","params":{"item_id":"a\"b\nc"}})"},
      {"U",
       {{kParamItemId, "\xff"}},
       "{\"event\":\"U\",\"params\":{\"item_id\":\"\xEF\xBF\xBD\"}}"},
  };
  // The cases leave out the line end, so it is added here. In case T the raw string holds a
  // backslash and an n, so the added newline is the only real one. In case U the lone byte FF
  // becomes EF BF BD, the UTF-8 form of the replacement character.
  for (const auto& c : cases) EXPECT_EQ(analyticsLine(c.name, c.params), c.line + "\n") << c.name;
}

TEST(Analytics, DesktopAppendsOneLinePerEvent) {
  EventQueue q;
  MemoryBlobStore store;
  DesktopAnalytics a(q, store, "logs/analytics.jsonl");
  bool started = false;
  a.initialise([&](Status s) { started = s.ok(); });
  // Logged before the queue has run the initialise callback; events this early must still reach
  // the log.
  a.logEvent("RATE", {{kParamItemId, "RateLevel"}, {kParamContentType, "RATING_EVENT"}});
  a.logAppOpen({{kParamValue, "Player Entry"}});
  q.runPending();
  EXPECT_TRUE(started);
  EXPECT_EQ(
      store.read("logs/analytics.jsonl").value(),
      analyticsLine("RATE", {{kParamItemId, "RateLevel"}, {kParamContentType, "RATING_EVENT"}}) +
          analyticsLine(kEventAppOpen, {{kParamValue, "Player Entry"}}));
  EXPECT_EQ(a.dropped(), 0);
}

TEST(Analytics, FakeRecordsEventsAndScriptsStart) {
  EventQueue q;
  FakeAnalytics a(q);
  a.initialisations.then(Outcome::fail("no config"));
  std::string result;
  a.initialise([&](Status s) { result = s ? "ok" : s.error(); });
  // A failed start does not stop the fake from recording what is logged afterwards.
  a.logEvent("HINT_CASH", {{kParamItemId, "video_hint"}, {kParamContentType, "HINT_CASH"}});
  q.runPending();
  EXPECT_EQ(result, "no config");
  ASSERT_EQ(a.events().size(), 1u);
  EXPECT_EQ(a.events()[0],
            (FakeAnalytics::Event{"HINT_CASH",
                                  {{"item_id", "video_hint"}, {"content_type", "HINT_CASH"}}}));
}

}  // namespace
}  // namespace qm::services
