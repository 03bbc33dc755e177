// Taps and ticks around an open view on the real pack: the view's picture keeps taps from the
// room behind it, the guided tick leaves a message the player has just caused, and the guided
// hints go on from one blueprint piece to the next.
#include <gtest/gtest.h>

#include "tests/episodes/ep1/play_pack.h"

namespace qm::testing {
namespace {

// A press at a stage point, as a finger beside the view's objects.
void pressAt(PlayPack& p, Point at) {
  p.stage().pointerDown(at);
  p.stage().pointerUp(at);
}

TEST(Ep1OpenView, ATapBesideTheObjectsOfAnOpenViewNeverReachesTheRoomBehind) {
  struct Case {
    const char* what;
    int hotspot;  // the room hotspot that opens the view (0: an inspection)
    int behind;   // the hotspot under the tap
    const char* label;
  } cases[] = {{"close-up 1 over hotspot 5", 1, 5, "a1"},
               {"close-up 6 over hotspot 2", 6, 2, "a6"},
               {"the File's inspection over hotspot 4", 0, 4, "iner2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayPack p;
    p.open({}, {2});
    ClipPtr behind = p.at("mov" + std::to_string(c.behind));
    ASSERT_TRUE(behind);
    const Point at = PlayPack::centre(*behind);
    if (c.hotspot)
      p.press("mov" + std::to_string(c.hotspot));
    else
      p.inspect(2);
    p.f.wait(100);
    ASSERT_TRUE(p.panell->visible());
    ASSERT_EQ(p.panell->currentLabel(), c.label);
    // Nothing of the room under the finger takes the tap.
    for (Clip* t = p.stage().hitTarget(at); t; t = t->parent()) ASSERT_NE(t, behind.get());
    // The room still shows through the shade: the frame grew no drawn box of its own over it.
    EXPECT_TRUE(p.panell->box().empty());
    pressAt(p, at);
    p.f.wait(100);
    EXPECT_TRUE(p.panell->visible());
    EXPECT_EQ(p.panell->currentLabel(), c.label);
  }
}

TEST(Ep1GuidedPlay, AMessageThePlayerCausedOutlivesTheNextGuidedTicks) {
  PlayPack p;
  p.open({}, {3, 5, 4}, true);
  p.inspect(4);
  ASSERT_EQ(p.panell->currentLabel(), "iner3");
  ASSERT_TRUE(p.gc->guidedMode());
  p.press(p.at("panell.mc.hit"));
  ASSERT_EQ(p.message(), 10);
  // Every tick inside two seconds asks the hints again; none of them takes the message away.
  p.f.wait(1900);
  EXPECT_EQ(p.message(), 10);
  // Its own delay still ends it.
  p.f.wait(2500);
  EXPECT_EQ(p.message(), 0);
}

TEST(Ep1GuidedPlay, TheFirstBlueprintPieceInPlaceTheGuideShowsTheSecond) {
  for (int first : {3, 5}) {
    SCOPED_TRACE(first);
    const int second = first == 3 ? 5 : 3;
    PlayPack p;
    p.open({}, {3, 5, 4}, true);
    p.inspect(4);
    ASSERT_EQ(p.panell->currentLabel(), "iner3");
    EXPECT_TRUE(p.at("panell.mc.hit.txt")->visible());  // two pieces missing
    EXPECT_FALSE(p.at("panell.mc.hit.txt1")->visible());
    p.drag(p.slotOf(first), {PlayPack::centre(*p.at("panell.mc.hit"))});
    ASSERT_EQ(p.gc->num(first == 3 ? "ipuzzle3a" : "ipuzzle3b"), 1);
    EXPECT_TRUE(p.gc->guidedHintAllowed());
    // The blueprint's words now ask for the one piece left.
    EXPECT_FALSE(p.at("panell.mc.hit.txt")->visible());
    EXPECT_TRUE(p.at("panell.mc.hit.txt1")->visible());
    p.f.wait(1100);
    // The guide points at the piece still in the strip, with its way onto the blueprint.
    EXPECT_EQ(p.gc->ComeId, 1);
    EXPECT_EQ(p.gc->invDisNo, second);
    EXPECT_TRUE(p.at("InvenHintpath_mc")->visible());
  }
}

TEST(Ep1OpenView, TheTaskPanelAskedForDuringTheDuelLeavesItsButtonsWorking) {
  PlayPack p;
  p.load();
  p.resumeIn("zoom1",
             {{"puzzle12", 9}, {"task1", 1}, {"tasvar1", 2}, {"cutscene1", 1}, {"textshow", 1}});
  p.f.wait(50);
  ASSERT_EQ(p.gc->sceneLabel(), "zoom1");
  ClipPtr scene = p.gc->gameMc();
  ClipPtr attack = scene->find("zm1.attack");
  ASSERT_TRUE(attack);
  tap(p.f, p.gc->mcGamePlayUI->child("taskl"));
  p.f.wait(2500);  // in, down, and left shown over the duel
  ASSERT_TRUE(scene->child("taskcompl")->visible());
  const Point at = PlayPack::centre(*attack);
  bool onAttack = false;
  for (Clip* t = p.stage().hitTarget(at); t; t = t->parent())
    onAttack = onAttack || t == attack.get();
  EXPECT_TRUE(onAttack);
}

}  // namespace
}  // namespace qm::testing
