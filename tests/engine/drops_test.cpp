// Pressing, dragging and dropping items; armed taps (wheel locks: code_lock_test.cpp).
#include <gtest/gtest.h>

#include "tests/engine/play_fixture.h"

namespace qm::testing {
namespace {

using Items = std::vector<int>;

// A room with close-up k open and the strip holding `items`.
void openWith(PlayRun& run, int k, const Items& items) {
  run.start();
  run.fill(items);
  run.e().phitfun("mov" + std::to_string(k));
  ASSERT_TRUE(run.find("panell")->visible());
}

TEST(Drop, TheRightItemOnItsTargetIsUsedUpWithInputOffUntilTheEndScript) {
  PlayRun run;
  openWith(run, 2, {6, 7});
  ClipPtr target = run.find("panell.target");
  run.drag(*run.gc->slot(1), PlayRun::centre(*target));
  EXPECT_EQ(run.strip(), Items{7});
  EXPECT_EQ(run.saved(), Items{7});
  EXPECT_EQ(run.e().num("puzzle4"), 1);
  EXPECT_EQ(run.e().sharedobj.data->get("puzzle4").toInt(), 1);
  EXPECT_EQ(run.e().procount(), 5);
  EXPECT_TRUE(target->playing());
  EXPECT_EQ(run.e().Invbox->state(), 35);
  // The slot is home again, showing the next item.
  EXPECT_EQ(run.gc->slot(1)->parent(), run.find("mcContent.mcContainer").get());
  EXPECT_EQ(run.gc->slot(1)->x(), 53);
  EXPECT_EQ(run.gc->slot(1)->state(), 7);
  run.f.wait(500);
  EXPECT_FALSE(run.gc->gameMc()->childInputEnabled());
  run.e().enabletrue();  // the target animation's last state script
  EXPECT_TRUE(run.gc->gameMc()->childInputEnabled());
}

TEST(Drop, AWrongItemOrAMissChangesNothingButHidesTheHints) {
  struct Case {
    const char* what;
    int slotNo;
    bool onTarget;
    int targetState;
  } cases[] = {
      {"wrong item", 2, true, 1}, {"missed", 1, false, 1}, {"target moved on", 1, true, 2}};
  for (const auto& c : cases) {
    PlayRun run;
    openWith(run, 2, {6, 7});
    ClipPtr target = run.find("panell.target");
    target->gotoAndStop(c.targetState);
    const int hidden = run.e().glowsHidden;
    const Point to = c.onTarget ? PlayRun::centre(*target) : Point{700, 120};
    run.drag(*run.gc->slot(c.slotNo), to);
    EXPECT_EQ(run.strip(), (Items{6, 7})) << c.what;
    EXPECT_EQ(run.e().num("puzzle4"), 0) << c.what;
    EXPECT_EQ(run.e().procount(), 0) << c.what;
    EXPECT_GT(run.e().glowsHidden, hidden) << c.what;
    EXPECT_TRUE(run.gc->gameMc()->childInputEnabled()) << c.what;
    EXPECT_EQ(run.gc->slot(c.slotNo)->x(), 53 + 90 * (c.slotNo - 1)) << c.what;
  }
}

TEST(Drop, ACancelAreaOrLeavingTheScreenSendsTheItemHomeAtOnce) {
  for (bool leave : {false, true}) {
    PlayRun run;
    openWith(run, 2, {6, 7});
    ClipPtr s = run.gc->slot(1);
    run.stage().pointerDown(PlayRun::centre(*s));
    run.f.wait(50);
    EXPECT_TRUE(run.e().dragging());
    if (leave) {
      run.stage().pointerLeave();
    } else {
      run.stage().pointerMove({150, 20});  // over the in-game bar
      run.f.wait(50);
    }
    EXPECT_FALSE(run.e().dragging()) << leave;
    EXPECT_EQ(s->parent(), run.find("mcContent.mcContainer").get()) << leave;
    EXPECT_EQ(s->x(), 53) << leave;
    EXPECT_EQ(s->y(), 66) << leave;
    // The release that follows does nothing, even over the target.
    ClipPtr target = run.find("panell.target");
    run.stage().pointerMove(PlayRun::centre(*target));
    run.stage().pointerUp(PlayRun::centre(*target));
    EXPECT_EQ(run.strip(), (Items{6, 7})) << leave;
    EXPECT_EQ(s->x(), 53) << leave;
  }
}

TEST(Drop, LeavingTheEpisodeMidDragSendsTheItemHome) {
  PlayRun run;
  openWith(run, 2, {6});
  ClipPtr s = run.gc->slot(1);
  run.stage().pointerDown(PlayRun::centre(*s));
  run.stage().pointerMove({500, 200});
  ASSERT_NE(s->parent(), run.find("mcContent.mcContainer").get());
  run.e().removel();  // the shell's pause
  EXPECT_EQ(s->parent(), run.find("mcContent.mcContainer").get());
  EXPECT_EQ(s->x(), 53);
  EXPECT_FALSE(run.e().dragging());
}

TEST(Drop, AfterAPauseTheShellsRebindingDragsAndDropsAsBefore) {
  PlayRun run;
  openWith(run, 2, {6});
  run.shell().pauseGame();
  EXPECT_FALSE(run.gc->slot(1)->hasHandler(EventType::Press, "downFun"));
  run.shell().continueFun();
  ASSERT_TRUE(run.gc->slot(1)->hasHandler(EventType::Press, "downFun"));
  run.drag(*run.gc->slot(1), PlayRun::centre(*run.find("panell.target")));
  EXPECT_EQ(run.strip(), Items{});
  EXPECT_EQ(run.e().num("puzzle4"), 1);
}

TEST(Press, NamesTheItemAndAnInspectableItemOpensItsInspection) {
  PlayRun run;
  openWith(run, 2, {7, 2});
  ClipPtr label = run.e().mcGamePlayUI->child("txtobject_mc");
  run.stage().pointerDown(PlayRun::centre(*run.gc->slot(1)));
  EXPECT_TRUE(label->visible());
  EXPECT_EQ(label->find("txtObject")->text(), "Gun");
  EXPECT_EQ(run.e().Invbox->state(), 7);
  run.stage().pointerUp(PlayRun::centre(*run.gc->slot(1)));
  EXPECT_FALSE(label->visible());  // the release ends the drag and the name
  // Pointing at a held slot names its item; pointing away hides the name.
  run.stage().pointerMove(PlayRun::centre(*run.gc->slot(2)));
  EXPECT_TRUE(label->visible());
  EXPECT_EQ(label->find("txtObject")->text(), "File");
  run.stage().pointerMove({700, 120});
  EXPECT_FALSE(label->visible());
  // An inspection's name shows while the finger is on the slot and goes with its lift, though
  // the pointer is still over the slot: it must not cover the inspection it opened.
  run.stage().pointerDown(PlayRun::centre(*run.gc->slot(2)));
  EXPECT_TRUE(label->visible());
  EXPECT_EQ(label->find("txtObject")->text(), "File");
  run.stage().pointerUp(PlayRun::centre(*run.gc->slot(2)));
  EXPECT_FALSE(label->visible());
  EXPECT_FALSE(run.e().dragging());
  EXPECT_EQ(run.find("panell")->currentLabel(), "iner2");
  EXPECT_EQ(run.e().clickBoxFNo, 2);
  EXPECT_EQ(run.e().lastobj, "i2");
  EXPECT_EQ(run.e().log.back(), "iner2 set-up");
  EXPECT_EQ(run.gc->slot(2)->child("oc")->state(), 2);  // highlighted, still in the strip
  EXPECT_EQ(run.strip(), (Items{7, 2}));
  EXPECT_EQ(run.scene(), "main1");
}

// A pressed slot rises above the other slots only: the cell strip drawn over the row keeps its
// place, so the inspect markers stay seen on every slot, pressed, dragged or refilled.
TEST(Press, APressedOrDraggedSlotStaysUnderTheCellStrip) {
  PlayRun run;
  openWith(run, 2, {6, 2, 7});
  ClipPtr container = run.find("mcContent.mcContainer");
  ClipPtr cells = container->child("inventoryUI");
  container->bringToFront(cells.get());  // as the art lays it: cells over the slots
  auto underCells = [&](const char* when) {
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
      EXPECT_LT(container->indexOf(run.gc->slot(k).get()), container->indexOf(cells.get()))
          << when << ": slot " << k;
  };
  run.stage().pointerDown(PlayRun::centre(*run.gc->slot(3)));
  run.stage().pointerUp({700, 120});  // a miss: home again
  underCells("after a miss");
  run.drag(*run.gc->slot(1), PlayRun::centre(*run.find("panell.target")));  // the card is used
  ASSERT_EQ(run.strip(), (Items{2, 7}));
  underCells("after a drop");
  EXPECT_TRUE(run.e().cell(1)->child("mc")->visible());  // the File moved into slot 1
  run.e().enabletrue();                                  // the target animation's last state script
  run.press(*run.gc->slot(1));
  ASSERT_EQ(run.find("panell")->currentLabel(), "iner2");
  underCells("after an inspection");
}

TEST(ArmedTap, EachButtonKeepsItsOwnRecordAndWorksOnce) {
  PlayRun run;
  openWith(run, 1, {});
  ClipPtr panell = run.find("panell");
  ClipPtr clipA = PlayRun::add(panell, "clipA", 50, 50, 60, 60, 3, {"", "a2", ""});
  ClipPtr btnA = PlayRun::add(panell, "btnA", 50, 150, 60, 60);
  ClipPtr clipB = PlayRun::add(panell, "clipB", 250, 50, 60, 60, 3, {"", "a2", ""});
  ClipPtr btnB = PlayRun::add(panell, "btnB", 250, 150, 60, 60);
  run.e().Click_Movefun(clipA, btnA, "puzzle1", "a2", "", 0);
  run.e().Click_Movefun(clipB, btnB, "puzzle2", "a2", "", 4);
  run.press(*btnA);
  EXPECT_EQ(run.e().num("puzzle1"), 1);
  EXPECT_EQ(run.e().num("puzzle2"), 0);
  EXPECT_EQ(clipA->state(), 2);
  EXPECT_TRUE(clipA->playing());
  EXPECT_EQ(run.e().procount(), 5);
  EXPECT_FALSE(run.gc->gameMc()->childInputEnabled());
  run.e().enabletrue();
  run.press(*btnA);  // spent
  EXPECT_EQ(run.e().procount(), 5);
  run.press(*btnB);
  EXPECT_EQ(run.e().num("puzzle2"), 5);
  EXPECT_EQ(run.e().sharedobj.data->get("puzzle2").toInt(), 5);
  EXPECT_EQ(run.e().procount(), 10);
}

}  // namespace
}  // namespace qm::testing
