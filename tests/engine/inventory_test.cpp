// The strip and pickups: kept order, gaps, markers, the record, scrolling, the flight.
#include <gtest/gtest.h>

#include "runtime/display/scroll_bar.h"
#include "tests/engine/play_fixture.h"

namespace qm::testing {
namespace {

using Items = std::vector<int>;

// False both when the cell has no "mc" child and when that child is hidden, so the checks on free
// cells pass in either case.
bool marker(PlayRun& run, int k) {
  ClipPtr m = run.gc->cell(k)->child("mc");
  return m && m->visible();
}

// Starts without a saved record. All 34 slot keys must still exist as empty arrays rather than be
// absent, so the array check comes before the call on its contents.
TEST(Strip, ANewGameShowsAnEmptyStripAndEmptySlotKeys) {
  PlayRun run;
  run.start();
  EXPECT_EQ(run.strip(), Items{});
  for (int k = 1; k <= 34; ++k) {
    const Value& key = run.e().sharedobj.data->get("inven" + std::to_string(k));
    ASSERT_TRUE(key.isArray()) << k;
    EXPECT_TRUE(key.array()->empty()) << k;
    EXPECT_FALSE(run.gc->slot(k)->visible());
    EXPECT_EQ(run.gc->slot(k)->state(), 35);
  }
  // The layout of the design: slot k at -37 + 90k, cell k at -10 + 90k.
  EXPECT_EQ(run.gc->slot(1)->x(), 53);
  // The last slot by the same rule: -37 + 90 * 34 = 3023.
  EXPECT_EQ(run.gc->slot(34)->x(), 3023);
  EXPECT_EQ(run.gc->slot(3)->y(), 66);
  EXPECT_EQ(run.gc->cell(1)->x(), 80);
}

// Covers removal from the middle, the front and the end, of the sole item and of one not held,
// then an addition at the end and one of an item already held, which changes nothing.
TEST(Strip, RemovalsAndAdditionsAsATable) {
  struct Case {
    Items before;
    char op;  // '-' visiblefalse, '+' visibletrue
    int item;
    Items after;
  } cases[] = {
      {{1, 2, 4}, '-', 2, {1, 4}}, {{1, 2, 4}, '-', 1, {2, 4}}, {{1, 2, 4}, '-', 4, {1, 2}},
      {{5}, '-', 5, {}},           {{1, 2}, '-', 9, {1, 2}},    {{1, 2}, '+', 6, {1, 2, 6}},
      {{1, 2}, '+', 2, {1, 2}},
  };
  for (const auto& c : cases) {
    // A fresh run for each row, so no strip or record carries over from the row before.
    PlayRun run;
    run.start();
    run.fill(c.before);
    if (c.op == '-')
      run.e().visiblefalse(c.item);
    else
      run.e().visibletrue(c.item);
    EXPECT_EQ(run.strip(), c.after) << c.op << c.item;
    // The record must match the strip in the same order, since a resumed game rebuilds the strip
    // from what was saved.
    EXPECT_EQ(run.saved(), c.after) << c.op << c.item;
    // No gaps: exactly the first slots are placed and shown; free slots show the empty state.
    for (int k = 1; k <= 34; ++k) {
      // With {1, 4} left, slots 1 and 2 are held and 3 to 34 are free; a hole in the middle or a
      // stale last slot would fail here.
      const bool held = k <= static_cast<int>(c.after.size());
      EXPECT_EQ(run.gc->placed(k), held) << k;
      EXPECT_EQ(run.gc->slot(k)->visible(), held) << k;
      if (!held) {
        EXPECT_EQ(run.gc->slot(k)->state(), 35) << k;
      }
    }
  }
}

// Removing item 2 moves item 4 from slot 3 to slot 2, so its marker has to move to cell 2 as well
// and cell 3 must lose the one it had.
TEST(Strip, MarkersShowOnInspectableItemsOnly) {
  PlayRun run;
  run.start();
  run.fill({1, 2, 4});
  run.e().visiblefalse(2);
  EXPECT_EQ(run.strip(), (Items{1, 4}));
  EXPECT_FALSE(run.gc->slot(3)->visible());
  EXPECT_EQ(run.gc->slot(3)->state(), 35);
  EXPECT_TRUE(marker(run, 1));
  EXPECT_TRUE(marker(run, 2));
  for (int k = 3; k <= 34; ++k) EXPECT_FALSE(marker(run, k)) << k;
  // A freed slot's key is an empty list again.
  EXPECT_TRUE(run.e().sharedobj.data->get("inven3").array()->empty());
}

TEST(Strip, AResumedGameShowsTheSavedOrder) {
  PlayRun run;
  run.start([](PlayRun& r) {
    // A reference, so the assignment below replaces the shell's own record; a copy would leave
    // Game[1] as it was.
    auto& rec = r.shell().Game[1];
    rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    // Order counts here: 7 goes to slot 1 and 3 to slot 2, with no sorting by item number.
    rec->set("invFrameHint", Value(makeArray({Value(7), Value(3)})));
  });
  // The hand-over of a saved game goes through the title's continue.
  EXPECT_EQ(run.strip(), (Items{7, 3}));
  EXPECT_TRUE(run.gc->slot(1)->visible());
  EXPECT_FALSE(run.gc->slot(3)->visible());
  // Items 7 and 3 carry no marker, unlike 1 and 4 in the test above, so a filled slot alone does
  // not turn one on.
  EXPECT_FALSE(marker(run, 1));
  EXPECT_FALSE(marker(run, 2));
}

TEST(Strip, QueriesFindSlotsByItem) {
  PlayRun run;
  run.start();
  // On an empty strip the first free slot is 1, while checkEmpyplace1 gives 0; with two items held
  // they give 3 and 1.
  EXPECT_EQ(run.e().checkEmpyplace(), 1);
  EXPECT_EQ(run.e().checkEmpyplace1(), 0);
  // The second 6 is dropped, which leaves two items and makes slot 3 the first free one.
  run.fill({6, 7, 6});
  EXPECT_EQ(run.strip(), (Items{6, 7}));
  EXPECT_EQ(run.e().checkEmpyplace(), 3);
  EXPECT_EQ(run.e().checkEmpyplace1(), 1);
  EXPECT_EQ(run.e().checkGroupplace(7), 2);
  // The lookup has a side effect: besides returning slot number 2 it leaves that slot's clip in
  // mcObj.
  EXPECT_EQ(run.e().mcObj, run.gc->slot(2));
  EXPECT_EQ(run.e().checkGroupplace(5), 0);
}

TEST(Strip, ScrollMovesTheRowUnlessPausedAndAPickupBringsItBack) {
  PlayRun run;
  run.start();
  ClipPtr container = run.find("mcContent.mcContainer");
  const double end = run.e().scrollTarget(1);
  // The whole row counts, held or not: 34 slots of 90 less the window of 400.
  EXPECT_LT(end, -2500);
  EXPECT_EQ(run.e().scrollTarget(0), 0);
  // While paused, a scroll request must leave the row alone. The wait is as long as the one after
  // the real scroll below, so a late movement would show too.
  run.e().pausevar = true;
  run.e().update(1);
  run.f.wait(600);
  EXPECT_EQ(container->x(), 0);
  run.e().pausevar = false;
  auto bar = run.e().scrollControl();
  ASSERT_TRUE(bar);
  bar->setScrollPosition(1);
  run.e().update(1);
  run.f.wait(600);
  EXPECT_EQ(container->x(), end);
  // The control reports the arrows' steps: one slot each.
  auto& snd = run.f.sound();
  // Emptied so that the first entry afterwards belongs to the arrow press.
  snd.clear();
  run.press(*run.find("_mcScrollbar.mcUpLeft"));
  ASSERT_FALSE(snd.entries().empty());
  EXPECT_EQ(snd.entries().front().className, "Marrowsnd");
  run.f.wait(600);
  // The left arrow moves the row to the right, hence plus 90 from the far end.
  EXPECT_EQ(container->x(), end + 90);
  // The hints scroll a slot into the first place in view.
  run.e().scrollToSlot(5);
  run.f.wait(600);
  // Slot 5 has four slots before it, and 4 * 90 = 360.
  EXPECT_EQ(container->x(), -360);
  EXPECT_GT(bar->scrollPosition(), 0);
  // A pickup starts with the strip back at its start.
  ClipPtr obj =
      PlayRun::add(run.find("room") ? run.find("room") : run.gc->gameMc(), "obj", 300, 200, 40, 40);
  run.e().object_takenfun(obj, 5, "puzzle1", 0);
  run.press(*obj);
  // Checked with no wait after the press: the row jumps from -360 to 0 at once, it does not glide,
  // and the control goes back with it.
  EXPECT_EQ(container->x(), 0);
  EXPECT_EQ(bar->scrollPosition(), 0);
}

// A pickup goes in at the front and pushes 1 and 2 one slot along, whereas visibletrue adds at the
// end.
TEST(Pickup, LandsInSlotOneAheadOfTheOlderItemsAndIsSaved) {
  PlayRun run;
  run.start();
  run.fill({1, 2});
  ClipPtr obj = PlayRun::add(run.gc->gameMc(), "obj", 300, 200, 40, 40);
  run.e().object_takenfun(obj, 3, "puzzle1", 0);
  run.press(*obj);
  EXPECT_FALSE(obj->visible());
  run.f.wait(1400);
  EXPECT_EQ(run.strip(), (Items{3, 1, 2}));
  EXPECT_EQ(run.saved(), (Items{3, 1, 2}));
  const Value& key = run.e().sharedobj.data->get("inven1");
  ASSERT_TRUE(key.isArray());
  // Stops the test before the indexing below if the list is shorter. The item number is at index
  // 2, and the text at index 3 follows the item, not the slot: "i3" is stored under inven1.
  ASSERT_EQ(key.array()->size(), 4u);
  EXPECT_EQ((*key.array())[2].toInt(), 3);
  EXPECT_EQ((*key.array())[3].toText(), "i3");
}

TEST(Pickup, FlightTimingInputOffAndProgressOnlyAtTheLanding) {
  PlayRun run;
  run.start();
  ClipPtr obj = PlayRun::add(run.gc->gameMc(), "obj", 300, 200, 40, 40);
  // The field is set to 3 before arming and the same 3 is passed in, so the landing has to take it
  // to 4.
  run.e().setNum("puzzle2", 3);
  run.e().object_takenfun(obj, 6, "puzzle2", 3);
  auto& snd = run.f.sound();
  snd.clear();
  run.press(*obj);
  ClipPtr flight = run.find("_tween12");
  EXPECT_TRUE(flight->visible());
  EXPECT_EQ(flight->state(), 6);
  EXPECT_EQ(run.gc->gameMc()->children().back(), flight);  // above any open close-up
  // The whole flight, in steps: input off, nothing counted, until about 1.3 s.
  for (int t = 0; t < 1250; t += 50) {
    // These checks run at 0, 50 and so on up to 1200 ms, each before its wait; the loop ends at
    // 1250 ms and the next wait reaches 1350, so the landing must fall between 1200 and 1350 ms.
    EXPECT_FALSE(run.gc->gameMc()->childInputEnabled()) << t;
    EXPECT_EQ(run.e().num("puzzle2"), 3) << t;
    EXPECT_EQ(run.e().procount(), 0) << t;
    EXPECT_FALSE(run.gc->placed(1)) << t;
    run.f.wait(50);
  }
  run.f.wait(100);
  EXPECT_TRUE(run.gc->placed(1));
  EXPECT_EQ(run.gc->slot(1)->state(), 6);
  EXPECT_EQ(run.e().num("puzzle2"), 4);
  EXPECT_EQ(run.e().sharedobj.data->get("puzzle2").toInt(), 4);
  // One pickup is worth 5 points of progress, and the record gets the new total at the landing
  // too.
  EXPECT_EQ(run.e().procount(), 5);
  EXPECT_EQ(run.e().sharedobj.data->get("procount").toInt(), 5);
  EXPECT_TRUE(run.gc->gameMc()->childInputEnabled());
  EXPECT_FALSE(flight->visible());
  // Only entries of kind Play are compared; the log can hold other kinds, which would upset the
  // expected order.
  std::vector<std::string> cues;
  for (const auto& en : snd.entries())
    if (en.kind == sound::SoundEntry::Kind::Play) cues.push_back(en.className);
  EXPECT_EQ(cues, (std::vector<std::string>{"Minventory", "Mobjnappear", "Mitemcollect"}));
}

TEST(Pickup, TheBannerNamesTheItemInThePlayersLanguage) {
  for (auto [str3, text] : {std::pair{1, "Access Card"}, std::pair{3, "carte d'accès"}}) {
    PlayRun run;
    run.start();
    // Set before the pickup starts, as the banner's text is chosen by this language number: 1
    // gives the English name and 3 the French.
    run.shell().str3 = str3;
    ClipPtr obj = PlayRun::add(run.gc->gameMc(), "obj", 300, 200, 40, 40);
    run.e().object_takenfun(obj, 6, "puzzle2", 0);
    run.press(*obj);
    run.f.wait(500);
    ClipPtr banner = run.e().tweenbox;
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->visible());
    EXPECT_EQ(banner->parent(), run.find("_tween12.invboxm").get());
    EXPECT_EQ(banner->find("txtObject1")->text(), text);
    // Now 1200 ms after the press: the banner is gone shortly before the item lands.
    run.f.wait(700);
    EXPECT_FALSE(banner->visible());
  }
}

TEST(Pickup, A35thItemIsRefusedAndTheObjectStaysArmed) {
  PlayRun run;
  run.start();
  std::vector<int> all;
  for (int i = 1; i <= 34; ++i) all.push_back(i);
  run.fill(all);
  ASSERT_EQ(run.strip().size(), 34u);
  ClipPtr obj = PlayRun::add(run.gc->gameMc(), "obj", 300, 200, 40, 40);
  run.e().object_takenfun(obj, 6, "puzzle2", 0);
  run.press(*obj);
  run.f.wait(1500);
  EXPECT_TRUE(obj->visible());
  // The press handler has to survive the refusal, because the second press below comes without
  // arming again.
  EXPECT_TRUE(obj->hasHandler(EventType::Press, "object_takenfunfalse"));
  EXPECT_EQ(run.strip(), all);
  EXPECT_EQ(run.e().num("puzzle2"), 0);
  EXPECT_TRUE(run.gc->gameMc()->childInputEnabled());
  // Once a slot is free, the same tap gives the item.
  run.e().visiblefalse(1);
  run.press(*obj);
  run.f.wait(1500);
  // With item 1 gone the strip starts with 2, and the 6 from the fill sits in slot 5, so a 6 in
  // slot 1 can only come from this pickup.
  EXPECT_EQ(run.gc->slot(1)->state(), 6);
}

TEST(Pickup, EachArmedClipGivesItsOwnItemOnce) {
  PlayRun run;
  run.start();
  ClipPtr a = PlayRun::add(run.gc->gameMc(), "a", 300, 200, 40, 40);
  ClipPtr b = PlayRun::add(run.gc->gameMc(), "b", 400, 200, 40, 40);
  // Arming twice still gives one pickup; arming the record again on another clip leaves the
  // first clip with its own item and field.
  run.e().object_takenfun(a, 6, "puzzle1", 0);
  run.e().object_takenfun(a, 6, "puzzle1", 0);
  run.e().object_takenfun(b, 7, "puzzle2", 0);
  run.press(*a);
  run.f.wait(1500);
  // The pickup hid the clip. It is shown again so that hiding cannot be what stops the second
  // press; only the spent handler can.
  a->setVisible(true);
  run.press(*a);
  run.f.wait(1500);
  EXPECT_EQ(run.strip(), Items{6});
  EXPECT_EQ(run.e().num("puzzle1"), 1);
  EXPECT_EQ(run.e().num("puzzle2"), 0);
  run.press(*b);
  run.f.wait(1500);
  EXPECT_EQ(run.strip(), (Items{7, 6}));
  EXPECT_EQ(run.e().num("puzzle2"), 1);
  // Two landings at 5 each; the repeated arming and the second press on the first clip add
  // nothing.
  EXPECT_EQ(run.e().procount(), 10);
}

TEST(Pickup, RecordFiveIsSilentAndMarksCollected) {
  PlayRun run;
  run.start();
  ClipPtr a = PlayRun::add(run.gc->gameMc(), "a", 300, 200, 40, 40);
  run.e().object_takenfun5(a, 6, "puzzle1", 0);
  // Both the flag and its saved copy are set by arming alone, before any press.
  EXPECT_TRUE(run.e().flag("collected1"));
  EXPECT_TRUE(run.e().sharedobj.data->get("collected1").toBool());
  auto& snd = run.f.sound();
  snd.clear();
  run.press(*a);
  ASSERT_FALSE(snd.entries().empty());
  // The press still logs a sound entry, but not the pickup cue that opens the sequence in the
  // flight test.
  EXPECT_NE(snd.entries().front().className, "Minventory");
}

TEST(Pickup, TheEpisodesRulesRunAfterTheLanding) {
  PlayRun run;
  run.start();
  run.fill({1});
  ClipPtr a = PlayRun::add(run.gc->gameMc(), "a", 300, 200, 40, 40);
  // The papers of the Dustbin: once taken the Dustbin is used up.
  run.e().object_takenfun(a, 3, "ipuzzle1", 0);
  run.press(*a);
  run.f.wait(1250);
  EXPECT_EQ(run.strip(), (Items{1}));
  run.f.wait(100);
  // A plain pickup would give {3, 1}. The episode's rule removes item 1 in the same landing, and
  // the saved list already reflects it.
  EXPECT_EQ(run.strip(), Items{3});
  EXPECT_EQ(run.saved(), Items{3});
}

TEST(Pickup, TheTapFlashesTheGlowAtTheFingerForAMomentExceptRecordFive) {
  for (int record : {1, 2, 5}) {
    SCOPED_TRACE(record);
    PlayRun run;
    run.start();
    auto& e = run.e();
    ClipPtr obj = PlayRun::add(e.gameMc(), "obj", 300, 200, 40, 40);
    using Arm = void (engine::RoomEngine::*)(const ClipPtr&, int, const std::string&, int32_t);
    // One member pointer lets the three arming methods, which share a signature, run through the
    // same checks.
    const Arm arm = record == 1   ? &engine::RoomEngine::object_takenfun
                    : record == 2 ? &engine::RoomEngine::object_takenfun2
                                  : &engine::RoomEngine::object_takenfun5;
    (e.*arm)(obj, 6, "puzzle1", 0);
    // Worked out before the press, while the object is still on show and in its place.
    const Point finger = PlayRun::centre(*obj);
    run.press(*obj);
    ClipPtr flash = e.GlowObjMc;
    ASSERT_TRUE(flash);
    if (record == 5) {
      EXPECT_FALSE(flash->visible());
      continue;
    }
    // Above the scene and the flight, at the finger, taking no taps.
    EXPECT_TRUE(flash->visibleOnStage());
    EXPECT_EQ(flash->parent(), &e);
    EXPECT_EQ(e.children().back(), flash);
    // Compared in stage coordinates because the flash hangs on the engine itself and the object on
    // the scene below it.
    const Point at = flash->localToStage({0, 0});
    EXPECT_NEAR(at.x, finger.x, 0.01);
    EXPECT_NEAR(at.y, finger.y, 0.01);
    EXPECT_FALSE(flash->inputEnabled());
    run.f.wait(140);
    // Still there at 140 ms and gone at 160, which pins the flash to about 150 ms.
    EXPECT_TRUE(flash->visible());
    run.f.wait(20);
    EXPECT_FALSE(flash->visible());
  }
}

}  // namespace
}  // namespace qm::testing
