// Leaving a close-up of the room-engine test episode part-way: a run the close cuts short still
// sets what its scripts set, and the held-item box never names an item the strip gave up.
#include <gtest/gtest.h>

#include "shell/app_shell.h"
#include "tests/engine/rooms_pack.h"

namespace qm::testing {
namespace {

using E = engine::RoomEngine;
constexpr int kCard = FixtureRooms::kCard;
constexpr int kFlightMs = 1500;

TEST(RoomClosing, AClosePartWayThroughARunRunsTheScriptsStillAheadOfIt) {
  // Closed before the run's cue, between the cue and its end, and after it has ended.
  for (int ms : {40, 220, 600}) {
    SCOPED_TRACE(ms);
    RoomsPack p;
    p.start();
    p.openCloseUp(1);
    ClipPtr drawer = p.at("panell.n1.drawer");
    p.press(drawer);
    p.f.wait(ms);
    EXPECT_EQ(drawer->playing(), ms < 600);
    p.press("panell.but");
    EXPECT_FALSE(p.at("panell")->visible());
    EXPECT_EQ(p.gc->num("drawer"), 1);
    EXPECT_EQ(p.gc->sharedobj.data->get("drawer").toInt(), 1);
    // Each script of the run ran once.
    EXPECT_EQ(p.f.sound().plays("slide_1"), 1);
    p.openCloseUp(1);
    EXPECT_EQ(p.at("panell.n1.drawer")->currentLabel(), "open");
  }
}

TEST(RoomClosing, AClipThatLoopsIsLeftAloneByTheClose) {
  RoomsPack p;
  p.start();
  p.openCloseUp(1);
  // A run whose script sends it back is a loop, not a run with an end: the close plays it once
  // at most, and does not hang on it.
  ClipPtr drawer = p.at("panell.n1.drawer");
  int loops = 0;
  drawer->bindScript("open", [&] {
    ++loops;
    drawer->gotoAndPlay(2);
  });
  drawer->gotoAndPlay(2);
  p.press("panell.but");
  EXPECT_FALSE(p.at("panell")->visible());
  EXPECT_LE(loops, 1);
}

TEST(RoomClosing, TheHeldItemBoxEmptiesOnceItsItemHasLeftTheStripHoweverItWent) {
  struct Case {
    const char* way;
    int stacked;  // 0: not a stack; else the count held when one is used
    bool held;
  } cases[] = {{"an episode's own drop rule takes it", 0, false},
               {"the last of a stack is used", 1, false},
               {"one of two is used", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    RoomsPack p;
    p.start([&](FixtureRooms& e) {
      if (c.stacked) {
        e.variant.intKeys.push_back("cards");
        e.variant.stacks = {{kCard, "cards"}};
      }
      // The desk takes the card back, without the engine's drop check.
      const bool stacked = c.stacked > 0;
      e.play.drops.insert(e.play.drops.begin(),
                          engine::DropRule{"a1",
                                           {[](E& r) { return r.pressedItem() == kCard; },
                                            [stacked](E& r) {
                                              if (stacked)
                                                r.useOne(kCard);
                                              else
                                                r.visiblefalse(kCard);
                                            }}});
    });
    p.openCloseUp(1);
    p.press("panell.n1.card");
    p.f.wait(kFlightMs);
    ASSERT_EQ(p.strip(), std::vector<int>{kCard});
    if (c.stacked) p.gc->setNum("cards", c.stacked);
    ClipPtr box = p.at("Invbox");
    ASSERT_TRUE(box);
    p.drag(p.slotOf(kCard), RoomsPack::centre(*p.at("panell.n1.top")));
    EXPECT_EQ(p.strip().empty(), !c.held);
    EXPECT_EQ(box->state(), c.held ? kCard : p.gc->LastFNo);
  }
}

}  // namespace
}  // namespace qm::testing
