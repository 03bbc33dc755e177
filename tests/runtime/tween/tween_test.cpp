// Tweens: easing, whole durations, next steps, replacement and weak targets.
#include "runtime/tween/tween.h"

#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

TEST(Ease, EndpointsAndShapes) {
  for (Ease e : {Ease::Linear, Ease::QuadOut, Ease::QuadIn, Ease::QuadInOut, Ease::ExpoOut,
                 Ease::ElasticOut}) {
    EXPECT_DOUBLE_EQ(ease(e, 0), 0);
    EXPECT_DOUBLE_EQ(ease(e, 1), 1);
  }
  EXPECT_DOUBLE_EQ(ease(Ease::QuadOut, 0.5), 0.75);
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
  tw.start(c, TweenProp::X, 50, 0.5, Ease::QuadOut, [&] {
    f.log.push_back("leg1");
    tw.start(c, TweenProp::X, 0, 0.5, Ease::ElasticOut, f.logs("leg2"));
  });
  f.player.advanceBy(1100);
  EXPECT_EQ(f.joined(), "leg1 leg2");
  EXPECT_DOUBLE_EQ(c->x(), 0);
  tw.start(c, TweenProp::Scale, 2, 0, Ease::QuadOut, f.logs("now"));
  EXPECT_DOUBLE_EQ(c->scaleY(), 2);
  EXPECT_EQ(f.log.back(), "now");
}

TEST(Tweens, NeverTouchADisposedOrDestroyedClip) {
  PlayerFixture f;
  auto c = Clip::make(&f.player.context());
  std::weak_ptr<Clip> w = c;
  f.player.tweens().start(c, TweenProp::X, 50, 0.5, Ease::QuadOut, f.logs("next"));
  auto d = Clip::make(&f.player.context());
  f.player.tweens().start(d, TweenProp::X, 50, 0.5, Ease::QuadOut, f.logs("next-d"));
  c.reset();
  d->dispose();
  f.player.advanceBy(1000);
  EXPECT_TRUE(w.expired());
  EXPECT_EQ(f.joined(), "");
  EXPECT_DOUBLE_EQ(d->x(), 0);
}

}  // namespace
}  // namespace qm::testing
