// The sweep in-process on the demo game: it finds the controls, drags the draggable item onto
// what is shown, reaches the states behind them, and reads the known findings.
#include <gtest/gtest.h>

#include <sstream>

#include "app/demo/demo.h"
#include "app/headless/sweep.h"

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
  EXPECT_NE(out.str().find("tap startBtn; drag item "), std::string::npos) << out.str();
  for (const auto& f : r.findings)
    ADD_FAILURE() << f.invariant << " " << f.view << ": " << f.message;
}

}  // namespace
}  // namespace qm::headless
