// Episode 4's close-ups played on its pack: the locks, the pads, the typewriter, the keyholes,
// the board, the stacked paper and the hint rules, each as a table of cases.
#include <gtest/gtest.h>

#include "tests/episodes/ep4/ep4_pack.h"

namespace qm::testing {
namespace {

TEST(Ep4Play, PanelA1TakesTwoTouchesThenGivesTheRake) {
  Ep4Pack p;
  p.open("main1", {});
  ASSERT_EQ(p.gc->sceneLabel(), "main1");
  p.openCloseUp(1);
  ASSERT_TRUE(p.at("panell")->visible());
  ASSERT_EQ(p.at("panell")->currentLabel(), "a1");
  p.press(p.inner(1));
  EXPECT_EQ(p.num("puzzle1"), 1);
  EXPECT_EQ(p.num("procount"), 3);
}

}  // namespace
}  // namespace qm::testing
namespace qm::testing {
namespace {
TEST(Ep4Debug, Keyholes) {
  Ep4Pack p;
  p.open("main2", {{"tasvar1", 2}, {"puzzle13", 1}});
  p.openCloseUp(13);
  ClipPtr sc = p.inner(13);
  ADD_FAILURE() << sc->currentLabel() << " stq " << p.gc->stq;
  Clip* t = p.stage().hitTarget(Ep4Pack::centre(*sc->child("k1")));
  std::string chain;
  for (Clip* c = t; c; c = c->parent()) chain += c->name() + "<";
  ADD_FAILURE() << chain;
  p.press(sc->child("k1"));
  ADD_FAILURE() << " stq " << p.gc->stq;
  t = p.stage().hitTarget(Ep4Pack::centre(*sc->child("m1")));
  chain.clear();
  for (Clip* c = t; c; c = c->parent()) chain += c->name() + "<";
  ADD_FAILURE() << chain;
  p.press(sc->child("m1"));
  p.f.wait(2000);
  ADD_FAILURE() << sc->child("m1")->currentLabel();
}
}  // namespace
}  // namespace qm::testing
