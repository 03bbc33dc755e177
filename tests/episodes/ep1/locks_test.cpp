// Close-up 3's two code locks on the real pack, turned and checked through the pointer.
#include <gtest/gtest.h>

#include "tests/episodes/ep1/play_pack.h"

namespace qm::testing {
namespace {

using Wheels = ep1::Wheels;

struct LockPack : PlayPack {
  ClipPtr mc3a;
  // Opens close-up 3 from its spot in the room: it shows the lock the progress has reached.
  void openCloseUp3() {
    press("mov3");
    mc3a = at("panell.n3.mc3.mc3a");
    ASSERT_TRUE(mc3a);
  }
  // The opening animation runs into the next state, whose script arms the next lock.
  void settle() { f.wait(600); }
  void closeCloseUp() {
    press("panell.but");
    ASSERT_FALSE(panell->visible());
  }
  ClipPtr wheel(int i) const { return mc3a->child("n" + std::to_string(i)); }
  Wheels wheels() const {
    Wheels w{};
    for (int i = 1; i <= 4; ++i) w[i - 1] = wheel(i)->state();
    return w;
  }
  void turn(int i) {
    press(wheel(i));
    f.wait(30);
  }
  // Turns each wheel on until it shows the code's digit.
  void enter(const Wheels& code) {
    for (int i = 1; i <= 4; ++i)
      for (int n = 0; n < 9 && wheel(i)->state() != code[i - 1]; ++n) turn(i);
    ASSERT_EQ(wheels(), code);
  }
  void check() { press(mc3a->child("lock1")); }
};

TEST(Ep1Locks, EachLockStartsAtItsValuesAndEveryOpeningResetsTheWheels) {
  struct Case {
    int puzzle3;
    Wheels start;
    const char* state;
  };
  for (const Case& c : {Case{1, {3, 5, 4, 2}, "a2"}, Case{2, {1, 1, 1, 1}, "a3"}}) {
    SCOPED_TRACE(c.state);
    LockPack p;
    p.open({{"puzzle3", c.puzzle3}, {"ipuzzle3", 2}});
    p.openCloseUp3();
    EXPECT_EQ(p.mc3a->currentLabel(), c.state);
    EXPECT_EQ(p.wheels(), c.start);
    EXPECT_EQ(p.mc3a->child("lock1")->state(), 1);
    p.turn(1);
    p.turn(4);
    EXPECT_NE(p.wheels(), c.start);
    p.closeCloseUp();
    p.openCloseUp3();
    EXPECT_EQ(p.wheels(), c.start);  // the code must be entered again
  }
}

TEST(Ep1Locks, AWheelStepsOnAfterItsTapAndWrapsToOne) {
  LockPack p;
  p.open({{"puzzle3", 2}, {"ipuzzle3", 2}});
  p.openCloseUp3();
  ClipPtr w3 = p.wheel(3);
  p.press(w3);
  // The tap marks the wheel and takes no other tap until it has stepped.
  EXPECT_EQ(p.f.sound().playing("episode").value_or(""), "sound28_1");
  EXPECT_FALSE(w3->filters().empty());
  EXPECT_FALSE(p.gc->inputOn());
  EXPECT_EQ(w3->state(), 1);
  p.f.wait(30);
  EXPECT_TRUE(p.gc->inputOn());
  EXPECT_TRUE(w3->filters().empty());
  EXPECT_EQ(w3->state(), 2);
  for (int i = 0; i < 7; ++i) p.turn(3);
  EXPECT_EQ(w3->state(), 9);  // eight steps from 1
  p.turn(3);
  EXPECT_EQ(w3->state(), 1);
}

TEST(Ep1Locks, TheButtonOpensOnTheRightCodeOnlyOnceTheBlueprintIsWhole) {
  struct Case {
    const char* name;
    int puzzle3, ipuzzle3;
    bool enterCode;
    bool opens;
  };
  const Case cases[] = {
      {"lock 1 untouched", 1, 2, false, false},
      {"lock 1 right before the puzzle", 1, 1, true, false},
      {"lock 1 right", 1, 2, true, true},
      {"lock 2 untouched", 2, 2, false, false},
      {"lock 2 right before the puzzle", 2, 1, true, false},
      {"lock 2 right", 2, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockPack p;
    p.open({{"puzzle3", c.puzzle3}, {"ipuzzle3", c.ipuzzle3}, {"procount", 20}}, {6, 4, 7});
    p.openCloseUp3();
    const ep1::CodeLock& lock = ep1::codeLocks()[c.puzzle3 - 1];
    if (c.enterCode) p.enter(lock.code);
    const Wheels before = p.wheels();
    std::vector<int> strip = p.strip();
    p.check();
    if (!c.opens) {
      EXPECT_EQ(p.message(), ep1::kWrongCodeMessage);
      EXPECT_EQ(p.gc->num("puzzle3"), c.puzzle3);
      EXPECT_EQ(p.wheels(), before);
      EXPECT_TRUE(p.gc->inputOn());
      p.f.wait(4100);
      EXPECT_EQ(p.message(), 0);
      continue;
    }
    EXPECT_EQ(p.gc->num("puzzle3"), c.puzzle3 + 1);
    EXPECT_EQ(p.gc->sharedobj.data->get("puzzle3").toInt(), c.puzzle3 + 1);
    EXPECT_EQ(p.gc->num("procount"), 25);
    EXPECT_FALSE(p.gc->inputOn());
    // Lock 2 uses the blueprint up; the strip closes the gap.
    if (c.puzzle3 == 2) std::erase(strip, 4);
    EXPECT_EQ(p.strip(), strip);
    // The opening plays into the next state.
    p.f.wait(600);
    EXPECT_EQ(p.mc3a->currentLabel(), c.puzzle3 == 1 ? "a3" : "a4");
    // A second check of an open lock 1 does nothing: its button is let go.
    if (c.puzzle3 == 1) {
      EXPECT_FALSE(p.mc3a->child("lock1")->hasHandler(EventType::Press, lock.check));
      EXPECT_FALSE(p.wheel(1)->hasHandler(EventType::Press, lock.wheelTap));
    }
  }
}

// The first lock's code plate says where the code is, until the blueprint is whole.
TEST(Ep1Locks, TheCodePlateSendsThePlayerToTheBlueprint) {
  for (int ipuzzle3 : {1, 2}) {
    SCOPED_TRACE(ipuzzle3);
    LockPack p;
    p.open({{"puzzle3", 1}, {"ipuzzle3", ipuzzle3}});
    p.openCloseUp3();
    ClipPtr plate = p.mc3a->child("hit");
    EXPECT_EQ(plate->visible(), ipuzzle3 < 2);
    if (ipuzzle3 >= 2) continue;
    p.press(plate);
    EXPECT_EQ(p.message(), 9);
  }
}

TEST(Ep1Locks, ReopenedAfterTheFirstLockTheSecondWaitsAtItsStart) {
  LockPack p;
  p.open({{"puzzle3", 1}, {"ipuzzle3", 2}});
  p.openCloseUp3();
  p.enter({5, 2, 3, 4});
  p.check();
  p.settle();
  EXPECT_EQ(p.wheels(), (Wheels{1, 1, 1, 1}));  // lock 2 follows at its start
  p.closeCloseUp();
  p.openCloseUp3();
  EXPECT_EQ(p.mc3a->currentLabel(), "a3");
  EXPECT_EQ(p.wheels(), (Wheels{1, 1, 1, 1}));
  p.enter({3, 6, 9, 5});
  p.check();
  EXPECT_EQ(p.gc->num("puzzle3"), 3);
}

TEST(Ep1Locks, SeenCluesStayAsOverlaysUntilTheirLockOpens) {
  LockPack p;
  p.open({{"puzzle3", 1}, {"ipuzzle3", 2}, {"slide1", 1}, {"slide2", 1}});
  p.openCloseUp3();
  ClipPtr s1 = p.at("panell.n3.slide1"), s2 = p.at("panell.n3.slide2");
  EXPECT_TRUE(s1->visibleOnStage());
  EXPECT_TRUE(s2->visibleOnStage());
  p.enter({5, 2, 3, 4});
  p.check();
  EXPECT_FALSE(s1->visible());
  EXPECT_TRUE(s2->visible());
}

TEST(Ep1Locks, UnseenCluesLeaveNoOverlay) {
  LockPack p;
  p.open({{"puzzle3", 1}, {"ipuzzle3", 2}});
  p.openCloseUp3();
  EXPECT_FALSE(p.at("panell.n3.slide1")->visible());
  EXPECT_FALSE(p.at("panell.n3.slide2")->visible());
}

// In the tutorial the lock's clue shows and the hand points at the button once the code is in;
// outside it neither.
TEST(Ep1Locks, TheTutorialShowsTheClueAndPointsAtTheButtonOnceTheCodeIsIn) {
  for (bool guided : {true, false}) {
    SCOPED_TRACE(guided);
    LockPack p;
    p.open({{"puzzle3", 1}, {"ipuzzle3", 2}}, {}, guided);
    p.openCloseUp3();
    EXPECT_EQ(p.at("panell.n3.slide1")->visible(), guided);
    EXPECT_EQ(p.gc->num("slide1"), 0);  // shown, not recorded as seen
    ClipPtr hand = p.at("FreeZoomHintpath_mc");
    p.enter({5, 2, 3, 4});
    EXPECT_EQ(hand->visible(), guided);
    if (!guided) continue;
    EXPECT_EQ(hand->state(), 99);
    p.turn(2);
    EXPECT_FALSE(hand->visible());
  }
}

}  // namespace
}  // namespace qm::testing
