/*
 * Checks that reachability monitors report their first result after start() and then only changes,
 * for the polling service and for the fake. Polling is driven by a manual clock and a scripted
 * probe, so a poll takes two steps: advance the clock by the interval, then drain the queue until
 * the answer reaches the listener. Monitors share the queue, clock and probe but keep separate
 * state, even for the same address.
 */
#include "runtime/services/reachability.h"

#include <gtest/gtest.h>

#include "runtime/services/scripting.h"

namespace qm::services {
namespace {

// A poll is scheduled, then posted, then answered by a further post: run the queue dry.
void drain(EventQueue& q) {
  while (q.runPending() > 0) {
  }
}

// A probe whose answers the test gives one at a time.
struct ScriptedProbe {
  std::map<std::string, bool> up;
  std::vector<std::string> asked;
  HttpProbe seam() {
    return [this](const std::string& url, std::function<void(bool)> done) {
      asked.push_back(url);
      // Answers before returning. An address never set is inserted as false by operator[], so it
      // reads as down.
      done(up[url]);
    };
  }
};

TEST(Reachability, PollingReportsFirstResultThenOnlyChanges) {
  EventQueue q;
  ManualSchedule clock;
  ScriptedProbe probe;
  PollingReachability r(q, clock.seam(), probe.seam(), 1000);
  probe.up["https://a.example/"] = true;
  auto m = r.createMonitor("https://a.example/");
  std::vector<bool> seen;
  m->setListener([&](bool up) { seen.push_back(up); });
  m->start();
  EXPECT_TRUE(seen.empty()) << "never reported from inside start()";
  drain(q);
  EXPECT_EQ(seen, std::vector<bool>{true});
  // The first poll already reported true, so these four polls add only two reports: true is
  // unchanged, false is new, false is unchanged, true is new.
  for (bool state : {true, false, false, true}) {
    probe.up["https://a.example/"] = state;
    clock.advance(1000);
    drain(q);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(m->available(), true);

  m->stop();
  clock.advance(5000);
  drain(q);
  // One poll came from start() and four from the loop. Had polling gone on, the 5000 ms just
  // advanced would have raised the count.
  EXPECT_EQ(probe.asked.size(), 5u) << "a stopped monitor polls no more";
  m->start();  // a restart reports its first result again
  drain(q);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true}));
}

TEST(Reachability, SeveralMonitorsRunIndependently) {
  EventQueue q;
  ManualSchedule clock;
  ScriptedProbe probe;
  PollingReachability r(q, clock.seam(), probe.seam(), 1000);
  auto a = r.createMonitor("https://x.example/");
  auto b = r.createMonitor("https://x.example/");
  int reportsA = 0, reportsB = 0;
  a->setListener([&](bool) { ++reportsA; });
  b->setListener([&](bool) { ++reportsB; });
  a->start();
  b->start();
  drain(q);
  b->stop();
  probe.up["https://x.example/"] = true;
  clock.advance(1000);
  drain(q);
  // The address starts out down, so both monitors report that once; only the first is still
  // running when it comes up.
  EXPECT_EQ(reportsA, 2);
  EXPECT_EQ(reportsB, 1);
  b.reset();  // destroyed with nothing pending for it
  // Another interval passes after the monitor is gone, to show that no leftover poll calls into
  // it.
  clock.advance(1000);
  drain(q);
}

TEST(Reachability, FakeFollowsScriptedNetwork) {
  EventQueue q;
  FakeReachability r(q);
  r.setNetwork(false);
  auto net = r.createMonitor("https://n.example/");
  auto cloud = r.createMonitor("https://n.example/");
  std::vector<std::string> log;
  net->setListener([&](bool up) { log.push_back(std::string("net ") + (up ? "up" : "down")); });
  cloud->setListener([&](bool up) { log.push_back(std::string("cloud ") + (up ? "up" : "down")); });
  net->start();
  drain(q);
  // Only the first monitor is running here, so it alone reports the change; the second learns the
  // state from its own start.
  r.setNetwork(true);
  cloud->start();
  drain(q);
  r.setNetwork(true);  // no change, no report
  cloud->stop();
  r.setNetwork(false);
  drain(q);
  EXPECT_EQ(log, (std::vector<std::string>{"net down", "net up", "cloud up", "net down"}));
  EXPECT_EQ(r.starts(), 2);
  EXPECT_EQ(r.stops(), 1);
}

}  // namespace
}  // namespace qm::services
