// The UI module's art over episode 1's pack: the drag hints' hand, which starts over the item's
// strip window and moves to the target in one second with the scene's input off, and the task
// card around the episode's task text.
#include <gtest/gtest.h>

#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

TEST(Ep1DragHint, EveryDragStateHasAHandHolderPerWindowAndADropPoint) {
  LoadedPack p;
  p.load();
  p.resumeIn("main1", {{"puzzle12", 9}, {"task1", 1}});
  ClipPtr layer = p.gc->gameMc()->child("InvenHintpath_mc");
  ASSERT_TRUE(layer);
  for (int d = 10; d <= 14; ++d) {
    layer->gotoAndStop(d);
    ClipPtr drop = layer->child("mcHintVis1");
    ASSERT_TRUE(drop) << d;
    for (int w = 1; w <= 4; ++w) {
      ClipPtr h = layer->child("ImcHintVis" + std::to_string(w));
      ASSERT_TRUE(h) << d << " " << w;
      // Over its window of the strip, and away from the target.
      Rect window = p.gc->mcContent->child("Hhit" + std::to_string(w))->stageBounds();
      const Point at = h->localToStage({20, 4});  // the hand's fingertip
      EXPECT_TRUE(window.contains(at)) << d << " " << w;
      EXPECT_GT(at.y - drop->localToStage({0, 0}).y, 100) << d << " " << w;
    }
  }
}

TEST(Ep1DragHint, TheHandRunsFromTheItemsWindowToTheCardReaderInOneSecond) {
  LoadedPack p;
  p.load();
  // Close-up 4 open with the Access Card in the strip's second slot: its drag hint (path 10).
  p.resumeIn("main1", {{"puzzle12", 9},
                       {"task1", 1},
                       {"puzzle1", 1},
                       {"puzzle2", 1},
                       {"ipuzzle1", 2},
                       {"ipuzzle2a", 1},
                       {"ipuzzle2b", 1},
                       {"ipuzzle3", 2},
                       {"puzzle3", 4}});
  auto& e = *p.gc;
  e.setFlag("toturial1", true);
  e.setFlag("toturial2", true);
  e.visibletrue(8);
  e.visibletrue(6);
  ClipPtr panell = e.gameMc()->child("panell");
  panell->gotoAndStop(std::string_view("a4"));
  panell->setVisible(true);
  e.requestHint();
  ClipPtr layer = e.gameMc()->child("InvenHintpath_mc");
  ASSERT_EQ(layer->state(), 10);
  ASSERT_TRUE(layer->visible());
  ClipPtr holder = layer->child("ImcHintVis" + std::to_string(e.FHitHHno));
  ASSERT_TRUE(holder);
  EXPECT_EQ(e.Hand_mc1->parent(), holder.get());
  EXPECT_TRUE(holder->visible());
  const Point home{holder->x(), holder->y()};
  ClipPtr drop = layer->child("mcHintVis1");
  const Point target{drop->x(), drop->y()};
  EXPECT_FALSE(e.inputOn());
  p.f.wait(500);
  p.screenshot("ep1_drag_hint.png");
  // On its way: input still off.
  EXPECT_FALSE(e.inputOn());
  EXPECT_LT(holder->y(), home.y - 20);
  EXPECT_GT(holder->y(), target.y);
  p.f.wait(480);
  EXPECT_NEAR(holder->x(), target.x, 10);
  EXPECT_NEAR(holder->y(), target.y, 10);
  p.f.wait(40);
  // Arrived: the hand goes, its holder is home again, input is back; the target's mark stays.
  EXPECT_TRUE(e.inputOn());
  EXPECT_FALSE(holder->visible());
  EXPECT_DOUBLE_EQ(holder->x(), home.x);
  EXPECT_DOUBLE_EQ(holder->y(), home.y);
  EXPECT_TRUE(layer->visible());
}

TEST(Ep1TaskCard, TheTaskTextSitsOnTheCardAndTheDoneTextShowsOnlyWhenDone) {
  LoadedPack p;
  p.load();
  p.resumeIn("main1", {{"puzzle12", 9}, {"task1", 1}});
  auto& e = *p.gc;
  ClipPtr panel = e.gameMc()->child("taskcompl");
  ClipPtr card = e.taskpan;
  ASSERT_TRUE(panel && card);
  const Rect window{0, 0, 800, 480};
  for (int done : {0, 1}) {
    SCOPED_TRACE(done);
    e.setNum("tasvar1", done);
    e.tasknewfun();
    p.f.wait(1900);  // the strip is in and the panel down
    p.screenshot(done ? "ep1_task_done.png" : "ep1_task_open.png");
    ASSERT_TRUE(panel->visibleOnStage());
    const Rect c = card->stageBounds();
    EXPECT_TRUE(window.contains({c.x, c.y}) && window.contains({c.right(), c.bottom()}));
    // The episode's text for the task's state, on the card's band.
    ClipPtr text = panel->child("txt");
    EXPECT_EQ(text->state(), done ? 2 : 1);
    EXPECT_TRUE(text->visibleOnStage());
    const Rect t = text->find("txt")->stageBounds(), band = card->child("band")->stageBounds();
    EXPECT_TRUE(band.contains({t.x + t.w / 2, t.y + t.h / 2}));
    EXPECT_EQ(card->child("txt")->visible(), done == 1);
    EXPECT_EQ(card->child("a1")->visible(), done == 1);
    EXPECT_EQ(card->child("tpan")->state(), done ? 2 : 1);
    p.f.wait(5000);
  }
}

}  // namespace
}  // namespace qm::testing
