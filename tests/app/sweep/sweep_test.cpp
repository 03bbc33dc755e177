// The sweep in-process on the demo game: it finds the controls, drags the draggable item onto
// what is shown, reaches the states behind them, and reads the known findings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/common/game_host.h"
#include "app/demo/demo.h"
#include "app/headless/sweep.h"
#include "runtime/display/clip.h"

namespace qm::headless {
namespace {

TEST(SweepKnown, LinesMatchByInvariantAndViewWithATrailingStar) {
  auto known = parseKnown(
      "# a comment\n"
      "3 zoom13 issue 29 item 1\n"
      "2 QL_* issue 29 item 2  # the menu's language panel\n"
      "\n"
      "not a line\n");
  ASSERT_EQ(known.size(), 2u);
  EXPECT_EQ(known[0].note, "issue 29 item 1");
  EXPECT_EQ(known[1].note, "issue 29 item 2");
  struct Case {
    int invariant;
    const char* view;
    bool first, second;
  } cases[] = {
      {3, "zoom13", true, false}, {3, "zoom14", false, false}, {2, "QL_1", false, true},
      {2, "QL_", false, true},    {6, "QL_4", false, false},   {2, "Q", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    SweepFinding f;
    f.invariant = c.invariant, f.view = c.view;
    EXPECT_EQ(known[0].matches(f), c.first);
    EXPECT_EQ(known[1].matches(f), c.second);
  }
}

TEST(Sweep, WalksTheDemoPressingAndDraggingWhatIsShown) {
  registerDemoGame();
  SweepOptions o;
  o.host.game = "demo";
  o.startScript = "expect . label title\n";
  o.depth = 2;
  o.budget = 40;
  o.waitMs = 500;
  std::ostringstream out;
  SweepResult r = runSweep(o, out);
  // The start button, then the room's controls and the item's drag onto its target.
  EXPECT_GT(r.actions, 2) << out.str();
  EXPECT_GT(r.states, 2) << out.str();
  EXPECT_NE(out.str().find("tap startBtn; wait 500; drag item target\n"), std::string::npos)
      << out.str();
  for (const auto& f : r.findings)
    ADD_FAILURE() << f.invariant << " " << f.view << ": " << f.message;
}

// A screen made in code: a button opens a panel with nothing that closes it, another reports an
// error when pressed, and a caption does not fit its box.
void registerFixture() {
  GameHost::registerGame("sweep-fixture", [](GameHost& host) -> Status {
    DisplayContext* ctx = &host.player().context();
    auto box = [ctx](const char* name, double x, double w, double h) {
      ClipPtr c = Clip::make(ctx, 1, {}, w, h);
      c->setName(name);
      c->setX(x);
      return c;
    };
    ClipPtr root = box("", 0, 800, 480), open = box("open", 0, 100, 50);
    ClipPtr broken = box("broken", 200, 100, 50), panel = box("panel", 0, 800, 480);
    ClipPtr inside = box("inside", 300, 100, 50), label = box("label", 500, 40, 12);
    label->setText("a caption far too long for its little box");
    root->addChild(label);
    panel->setVisible(false);
    panel->addChild(inside);
    for (const auto& c : {open, broken, panel}) root->addChild(c);
    open->on(EventType::Press, "open", [p = panel.get()](const Event&) { p->setVisible(true); });
    inside->on(EventType::Press, "inside", [](const Event&) {});
    broken->on(EventType::Press, "broken",
               [ctx](const Event&) { ctx->report("the broken button broke"); });
    host.setMainClip(root);
    return okStatus();
  });
}

TEST(Sweep, ReportsAViewWithNoWayBackAndAnErrorEachAsAScriptThatReplaysIt) {
  registerFixture();
  const auto out = std::filesystem::temp_directory_path() / "qm-sweep-test-report";
  std::filesystem::remove_all(out);
  SweepOptions o;
  o.host.game = "sweep-fixture";
  o.startScript = "wait 100\n";
  o.depth = 1;
  o.outDir = out.string();
  std::ostringstream log;
  SweepResult r = runSweep(o, log);
  ASSERT_EQ(r.findings.size(), 3u) << log.str();
  EXPECT_EQ(r.failures(), 3) << log.str();
  std::map<int, const SweepFinding*> by;
  for (const auto& f : r.findings) by[f.invariant] = &f;
  ASSERT_TRUE(by.count(1) && by.count(3) && by.count(6)) << log.str();
  EXPECT_EQ(by[1]->message, "the broken button broke");
  EXPECT_EQ(by[3]->view, "panel.inside");
  EXPECT_EQ(by[6]->view, "label");
  EXPECT_TRUE(by[6]->actions.empty());  // seen on the first screen
  // Each finding is a script: the start script, then exactly what was done.
  std::stringstream scripts;
  for (const char* f : {"finding-1.qms", "finding-2.qms", "finding-3.qms"})
    scripts << std::ifstream(out / f).rdbuf();
  for (const char* tap : {"open", "broken"})
    EXPECT_NE(scripts.str().find("wait 100\n# the sweep's actions\ntap " + std::string(tap) +
                                 "\nwait 1500\n"),
              std::string::npos)
        << scripts.str();
  // Known, the same findings no longer fail.
  std::ofstream(out / "known.txt") << "1 log being fixed\n3 panel.* being fixed\n6 label too\n";
  o.knownFile = (out / "known.txt").string();
  o.outDir.clear();
  EXPECT_EQ(runSweep(o, log).failures(), 0) << log.str();
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace qm::headless
