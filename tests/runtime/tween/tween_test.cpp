// Tweens: easing, whole durations, next steps, replacement and weak targets.
#include "runtime/tween/tween.h"

#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

// The end points must be exact, so that a finished tween lands on its target with nothing left to
// correct.
TEST(Ease, EndpointsAndShapes) {
  for (Ease e : {Ease::Linear, Ease::QuadOut, Ease::QuadIn, Ease::QuadInOut, Ease::ExpoOut,
                 Ease::ElasticOut}) {
    EXPECT_DOUBLE_EQ(ease(e, 0), 0);
    EXPECT_DOUBLE_EQ(ease(e, 1), 1);
  }
  // Quadratic ease out is 1 - (1 - t)², so t = 0.5 gives 1 - 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(ease(Ease::QuadOut, 0.5), 0.75);
  // Exponential ease out is 1 - 2^(-10t): at t = 0.5 that is 1 - 2^-5, or 0.96875.
  EXPECT_NEAR(ease(Ease::ExpoOut, 0.5), 1 - 1.0 / 32, 1e-12);
  EXPECT_GT(ease(Ease::ElasticOut, 0.2), 1.0);  // overshoots
}

TEST(Tweens, QuadraticEaseOutOverAWholeDurationThenTheNextStep) {
  PlayerFixture f;
  auto c = Clip::make(&f.player.context());
  f.player.stage().root()->addChild(c);
  bool done = false;
  f.player.tweens().start(c, TweenProp::Y, 100, 1.0, Ease::QuadOut, [&] { done = true; });
  f.player.advanceBy(500);  // 12 of 24 frames
  // Half the time has gone by, but ease out is already at 0.75 of the way from 0 to 100.
  EXPECT_NEAR(c->y(), 75, 1e-9);
  EXPECT_FALSE(done);
  f.player.advanceBy(500);
  EXPECT_DOUBLE_EQ(c->y(), 100);
  EXPECT_TRUE(done);
  EXPECT_EQ(f.player.tweens().count(), 0u);
}

TEST(Tweens, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
  PlayerFixture f;
  auto c = Clip::make(&f.player.context());
  // This tween would end at 1000 ms. The second Alpha tween starts at 250 ms and ends at 750 ms,
  // and the clock runs on to 1250 ms, so a "first" in the log would show that the replaced tween
  // still finished. X ends at 500 ms, which puts "x" before "second".
  f.player.tweens().start(c, TweenProp::Alpha, 0, 1.0, Ease::Linear, f.logs("first"));
  f.player.tweens().start(c, TweenProp::X, 10, 0.5, Ease::Linear, f.logs("x"));
  f.player.advanceBy(250);
  f.player.tweens().start(c, TweenProp::Alpha, 1, 0.5, Ease::Linear, f.logs("second"));
  f.player.advanceBy(1000);
  EXPECT_EQ(f.joined(), "x second");
  EXPECT_DOUBLE_EQ(c->alpha(), 1);
  EXPECT_DOUBLE_EQ(c->x(), 10);
}

TEST(Tweens, ChainsAndZeroDurations) {
  PlayerFixture f;
  auto c = Clip::make(&f.player.context());
  auto& tw = f.player.tweens();
  // The second leg starts from inside the completion callback of the first, on the same clip and
  // property. The finished tween must not block or remove the one its own callback adds.
  tw.start(c, TweenProp::X, 50, 0.5, Ease::QuadOut, [&] {
    f.log.push_back("leg1");
    tw.start(c, TweenProp::X, 0, 0.5, Ease::ElasticOut, f.logs("leg2"));
  });
  // Two legs of 500 ms, with 100 ms to spare for frame rounding.
  f.player.advanceBy(1100);
  EXPECT_EQ(f.joined(), "leg1 leg2");
  EXPECT_DOUBLE_EQ(c->x(), 0);
  // With a duration of 0 the value is set and the callback run inside start() itself; no frame
  // passes before the checks.
  tw.start(c, TweenProp::Scale, 2, 0, Ease::QuadOut, f.logs("now"));
  EXPECT_DOUBLE_EQ(c->scaleY(), 2);
  EXPECT_EQ(f.log.back(), "now");
}

TEST(Tweens, NeverTouchADisposedOrDestroyedClip) {
  PlayerFixture f;
  auto c = Clip::make(&f.player.context());
  // The weak pointer shows whether a tween keeps its target alive: after c.reset() nothing in the
  // test owns the clip.
  std::weak_ptr<Clip> w = c;
  f.player.tweens().start(c, TweenProp::X, 50, 0.5, Ease::QuadOut, f.logs("next"));
  auto d = Clip::make(&f.player.context());
  f.player.tweens().start(d, TweenProp::X, 50, 0.5, Ease::QuadOut, f.logs("next-d"));
  c.reset();
  // Unlike c, d is still owned here, so its tween has to stop because of the disposal and not
  // because the pointer expired.
  d->dispose();
  f.player.advanceBy(1000);
  EXPECT_TRUE(w.expired());
  EXPECT_EQ(f.joined(), "");
  EXPECT_DOUBLE_EQ(d->x(), 0);
}

// A tween belongs to its clip, not to the clip's address: a clip built where a destroyed one lay
// finds none of the dead one's tweens, and cannot cancel them.
TEST(Tweens, FoundByClipNotByAddress) {
  PlayerFixture f;
  auto& tw = f.player.tweens();
  alignas(Clip) unsigned char slot[sizeof(Clip)];
  // The deleter runs only the destructor, since the memory is a local buffer that must not be
  // freed and is used again for the next clip.
  auto inSlot = [&] { return ClipPtr(new (slot) Clip, [](Clip* c) { c->~Clip(); }); };
  ClipPtr old = inSlot();
  tw.start(old, TweenProp::X, 100, 1.0, Ease::Linear, f.logs("old"));
  old.reset();
  ClipPtr next = inSlot();
  // The test means nothing unless the new clip really has the old address, so check that first.
  ASSERT_EQ(static_cast<void*>(next.get()), static_cast<void*>(slot));
  EXPECT_FALSE(tw.active(next.get(), TweenProp::X));
  EXPECT_FALSE(tw.cancel(next.get(), TweenProp::X));
  tw.start(next, TweenProp::Y, 50, 0.5, Ease::Linear, f.logs("next"));
  // The old tween would also be due by now, so "old" in the log or a moved x would give it away.
  f.player.advanceBy(1000);
  EXPECT_EQ(f.joined(), "next");
  EXPECT_DOUBLE_EQ(next->x(), 0);
  EXPECT_DOUBLE_EQ(next->y(), 50);
  next.reset();
}

// Scale covers both axes: asking about or cancelling either finds the other's tween.
TEST(Tweens, ScaleAndItsAxesAnswerForEachOther) {
  PlayerFixture f;
  auto& tw = f.player.tweens();
  auto c = Clip::make(&f.player.context());
  struct Case {
    TweenProp running;
    TweenProp asked;
    bool found;
  };
  const Case cases[] = {
      {TweenProp::Scale, TweenProp::Scale, true},    {TweenProp::Scale, TweenProp::ScaleX, true},
      {TweenProp::Scale, TweenProp::ScaleY, true},   {TweenProp::ScaleX, TweenProp::Scale, true},
      {TweenProp::ScaleY, TweenProp::Scale, true},   {TweenProp::ScaleX, TweenProp::ScaleY, false},
      {TweenProp::ScaleY, TweenProp::ScaleX, false}, {TweenProp::Scale, TweenProp::X, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.running) * 10 + static_cast<int>(k.asked));
    // Where the cancel below finds nothing, as with ScaleX running and ScaleY asked, the tween is
    // still there and would spoil the next case.
    tw.cancelAll(c.get());
    tw.start(c, k.running, 2, 1.0);
    EXPECT_EQ(tw.active(c.get(), k.asked), k.found);
    EXPECT_EQ(tw.cancel(c.get(), k.asked), k.found);
    // Cancelling one axis of a running Scale ends the whole tween, not half of it; a cancel that
    // found nothing leaves the running one alone.
    EXPECT_EQ(tw.active(c.get(), k.running), !k.found);
  }
}

}  // namespace
}  // namespace qm::testing
