// One clock: frames, timers and delays in a deterministic order; frame rate changes; weak targets.
#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

TEST(Timing, TwentyFourFramesASecondTimersInterleaveInTimeOrder) {
  PlayerFixture f;
  f.player.every(1000, f.logs("tick"));
  f.player.after(500, f.logs("half"));
  f.player.after(500, f.logs("half2"));  // same due time: creation order
  f.player.after(0, f.logs("zero"));
  f.player.stage().on(EventType::EnterFrame, "count", [](const Event&) {});
  f.player.advanceBy(2000);
  EXPECT_EQ(f.player.frames(), 48u);
  EXPECT_EQ(f.joined(), "zero half half2 tick tick");
}

TEST(Timing, ATimerDueWithAFrameRunsFirst) {
  PlayerFixture f;
  // The 1st frame is at 41667 us; a timer at 41 ms runs before, one at 42 ms after.
  f.player.stage().on(EventType::EnterFrame, "f", [&](const Event&) { f.log.push_back("frame"); });
  f.player.after(42, f.logs("t42"));
  f.player.after(41, f.logs("t41"));
  f.player.advanceBy(50);
  EXPECT_EQ(f.joined(), "t41 frame t42");
}

TEST(Timing, EachFrameHandlerRunsOnceAFrameWhateverWasBoundAndUnbound) {
  PlayerFixture f;
  ClassBuilder c("C");
  f.load({c});
  ClipPtr clip = f.onStage("C");
  int a = 0, b = 0, check = 0;
  clip->on(EventType::EnterFrame, "a", [&](const Event&) { ++a; });
  clip->on(EventType::EnterFrame, "b", [&](const Event&) { ++b; });
  // Five drags, each binding its check for a frame; then one bound again in the same frame.
  for (int i = 0; i < 5; ++i) {
    clip->on(EventType::EnterFrame, "hitchecksfun", [&](const Event&) { ++check; });
    f.frames(1);
    clip->off(EventType::EnterFrame, "hitchecksfun");
  }
  clip->off(EventType::EnterFrame, "a");
  clip->on(EventType::EnterFrame, "a", [&](const Event&) { ++a; });
  a = b = check = 0;
  clip->on(EventType::EnterFrame, "hitchecksfun", [&](const Event&) { ++check; });
  f.frames(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(check, 3);
  // Every handler unbound, a frame passes, and the clip listens again.
  for (const char* id : {"a", "b", "hitchecksfun"}) clip->off(EventType::EnterFrame, id);
  f.frames(1);
  clip->on(EventType::EnterFrame, "a", [&](const Event&) { ++a; });
  a = 0;
  f.frames(2);
  EXPECT_EQ(a, 2);
}

TEST(Timing, ClearedTimersStopIncludingFromTheirOwnCallback) {
  PlayerFixture f;
  int n = 0;
  TimerId id = 0;
  id = f.player.every(100, [&] {
    if (++n == 3) f.player.clearTimer(id);
  });
  f.player.advanceBy(1000);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(f.player.scheduler().active(id));
  TimerId once = f.player.after(100, [&] { n = 100; });
  EXPECT_TRUE(f.player.clearTimer(once));
  f.player.advanceBy(200);
  EXPECT_EQ(n, 3);
}

TEST(Timing, PausedFrameRateFreezesTimelinesAndTweensNotTimers) {
  PlayerFixture f;
  ClassBuilder anim("Anim", 100);
  anim.playing();
  f.load({anim});
  ClipPtr a = f.onStage("Anim");
  f.player.tweens().start(a, TweenProp::X, 100, 1.0, Ease::Linear);
  int ticks = 0;
  f.player.every(1000, [&] { ++ticks; });

  f.player.advanceBy(500);  // 12 frames
  EXPECT_EQ(a->state(), 13);
  EXPECT_NEAR(a->x(), 50, 1e-6);

  f.player.stage().setFrameRate(0.01);
  f.player.advanceBy(10000);
  EXPECT_EQ(a->state(), 13);
  EXPECT_NEAR(a->x(), 50, 1e-6);
  EXPECT_EQ(ticks, 10);

  f.player.stage().setFrameRate(24);
  f.player.advanceBy(500);
  EXPECT_EQ(a->state(), 25);
  EXPECT_NEAR(a->x(), 100, 1e-6);
}

TEST(Timing, QueuedCompletionsRunBeforeTheNextStep) {
  PlayerFixture f;
  f.player.events().post(f.logs("loaded"));
  f.player.after(1, f.logs("timer"));
  f.player.advanceBy(0);
  EXPECT_EQ(f.joined(), "loaded");
  // A completion posted by a timer runs right after it, at the same time.
  f.player.after(5, [&] { f.player.events().post(f.logs("posted")); });
  f.player.after(6, f.logs("later"));
  f.player.advanceBy(10);
  EXPECT_EQ(f.joined(), "loaded timer posted later");
}

// A zero-delay timer runs at the next step, never inside the step that made it: one that re-arms
// itself runs once a step rather than without end. A timer with a delay runs when due, in the step
// that reaches that time, wherever it was made.
TEST(Timing, ZeroDelayTimersWaitForTheNextStep) {
  PlayerFixture f;
  int runs = 0;
  std::function<void()> again = [&] {
    if (++runs < 1000) f.player.after(0, again);  // bounded, so a fault fails instead of hanging
  };
  f.player.after(0, again);
  f.player.advanceBy(100);
  EXPECT_EQ(runs, 1);
  f.player.advanceBy(0);
  EXPECT_EQ(runs, 2);
  f.player.advanceBy(1000);
  EXPECT_EQ(runs, 3);

  bool made = false;
  f.player.stage().on(EventType::EnterFrame, "make", [&](const Event&) {
    if (made) return;
    made = true;
    f.player.after(0, f.logs("zero"));
    f.player.after(10, f.logs("ten"));
  });
  f.player.advanceBy(500);
  EXPECT_EQ(f.joined(), "ten");
  f.player.advanceBy(0);
  EXPECT_EQ(f.joined(), "ten zero");
  TimerId cleared = f.player.after(0, f.logs("cleared"));
  EXPECT_TRUE(f.player.clearTimer(cleared));
  f.player.advanceBy(100);
  EXPECT_EQ(f.joined(), "ten zero");
}

TEST(WeakTargets, TimersNeverFireIntoDestroyedOrDisposedClips) {
  PlayerFixture f;
  ClassBuilder c("C");
  f.load({c});
  int fired = 0;
  {
    ClipPtr gone = f.make("C");
    f.player.after(
        10, [&fired] { ++fired; }, gone->handle());
  }  // destroyed
  ClipPtr disposed = f.onStage("C");
  f.player.every(
      10, [&fired] { ++fired; }, disposed->handle());
  disposed->dispose();
  ClipPtr alive = f.onStage("C");
  f.player.after(
      10, [&fired] { fired += 10; }, alive->handle());
  f.player.advanceBy(100);
  EXPECT_EQ(fired, 10);
  EXPECT_EQ(f.player.scheduler().count(), 0u);  // the dead ones were dropped
}

TEST(WeakTargets, ATimerThatOwnsTheOnlyReferenceStillCannotResurrect) {
  PlayerFixture f;
  ClassBuilder c("C");
  f.load({c});
  ClipPtr clip = f.onStage("C");
  std::weak_ptr<Clip> w = clip;
  f.player.after(
      10,
      [w] {
        auto c = w.lock();
        ASSERT_TRUE(c == nullptr);
      },
      clip->handle());
  clip->dispose();
  clip.reset();
  EXPECT_TRUE(w.expired());
  f.player.advanceBy(20);
}

}  // namespace
}  // namespace qm::testing
