// The scroll bar control over content art: thumb drag, track taps, arrows, callbacks, disabling,
// orientation, taking over a bar, and art it cannot use.
#include <gtest/gtest.h>

#include "runtime/display/scroll_bar.h"
#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

// bar at stage (100, 400): mcUpLeft 0..20, mcTrack 20..220 holding mcDrag (40 long), mcDownRight
// 220..240. The thumb's leading edge runs over track 0..160, stage 120..280.
struct BarFixture : PlayerFixture {
  ClipPtr bar, track, thumb;
  std::shared_ptr<ScrollBar> control;
  std::vector<double> changes;

  explicit BarFixture(bool vertical = false) {
    player.registry().add<ScrollBar>(ScrollBar::kBehaviour);
    double len = 200, thick = 20;
    ClassBuilder thumbClass("Thumb");
    thumbClass.box(vertical ? thick : 40, vertical ? 40 : thick);
    ClassBuilder trackClass("Track");
    trackClass.box(vertical ? thick : len, vertical ? len : thick).child("mcDrag", "Thumb", 1, 1);
    ClassBuilder arrow("Arrow");
    arrow.box(20, 20);
    ClassBuilder art("BarArt");
    art.child("mcUpLeft", "Arrow", 1, 1);
    art.child("mcTrack", "Track", 1, 1, vertical ? 0 : 20, vertical ? 20 : 0);
    art.child("mcDownRight", "Arrow", 1, 1, vertical ? 0 : 220, vertical ? 220 : 0);
    ClassBuilder sb("Scrollbar");
    sb.binds(ScrollBar::kBehaviour);
    load({thumbClass, trackClass, arrow, art, sb});
    bar = onStage("BarArt", "bar");
    bar->setPosition(100, 400);
    track = bar->child("mcTrack");
    thumb = track->child("mcDrag");
    control = newControl();
  }
  std::shared_ptr<ScrollBar> newControl() {
    auto c = std::dynamic_pointer_cast<ScrollBar>(make("Scrollbar"));
    c->stageIns = player.stage().root();
    player.stage().root()->addChild(c);
    EXPECT_TRUE(c->init(bar, [this](double p) { changes.push_back(p); }));
    return c;
  }
  Stage& st() { return player.stage(); }
  void tap(Point p) {
    st().pointerDown(p);
    st().pointerUp(p);
  }
};

TEST(ScrollBar, ArrowsStepThumbAndPositionFollowEachOther) {
  BarFixture f;
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 0);
  EXPECT_DOUBLE_EQ(f.thumb->x(), 0);
  EXPECT_FALSE(f.control->vertical());
  f.tap({105, 410});  // mcUpLeft at 0: no change, no call
  EXPECT_TRUE(f.changes.empty());
  f.control->setArrowStep(0.25);
  for (int i = 0; i < 5; ++i) f.tap({330, 410});  // mcDownRight, stopping at 1
  EXPECT_EQ(f.changes, (std::vector<double>{0.25, 0.5, 0.75, 1}));
  EXPECT_DOUBLE_EQ(f.thumb->x(), 160);
  f.tap({105, 410});
  EXPECT_DOUBLE_EQ(f.changes.back(), 0.75);
  EXPECT_DOUBLE_EQ(f.thumb->x(), 120);

  // Set by code: the thumb follows, the callback runs only when asked to.
  f.changes.clear();
  f.control->setScrollPosition(0.5);
  EXPECT_DOUBLE_EQ(f.thumb->x(), 80);
  EXPECT_TRUE(f.changes.empty());
  f.control->setScrollPosition(2, true);
  EXPECT_EQ(f.changes, std::vector<double>{1});
  f.control->reset();
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 0);
  EXPECT_DOUBLE_EQ(f.thumb->x(), 0);
  EXPECT_EQ(f.changes.size(), 1u);
}

TEST(ScrollBar, TheThumbDragsOffTheBarUntilLetGoATrackTapCentresIt) {
  BarFixture f;
  f.st().pointerDown({130, 410});  // 10 into the thumb
  EXPECT_TRUE(f.control->dragging());
  f.st().pointerMove({210, 410});  // leading edge at track 80 of 160
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 0.5);
  EXPECT_DOUBLE_EQ(f.thumb->x(), 80);
  f.st().pointerMove({600, 40});  // far off the bar, still dragging: clamped to 1
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 1);
  f.st().pointerUp({600, 40});
  EXPECT_FALSE(f.control->dragging());
  f.st().pointerMove({130, 410});  // let go: moves change nothing
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 1);
  EXPECT_EQ(f.changes, (std::vector<double>{0.5, 1}));

  // A press on the track centres the thumb there and drags it on.
  f.st().pointerDown({200, 405});  // track 80: edge 60
  EXPECT_DOUBLE_EQ(f.thumb->x(), 60);
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 60.0 / 160);
  f.st().pointerMove({120, 405});
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 0);
  f.st().pointerLeave();  // the pointer left the screen: the drag ends
  EXPECT_FALSE(f.control->dragging());
}

TEST(ScrollBar, DisabledItIgnoresInputAndEndsADrag) {
  BarFixture f;
  f.st().pointerDown({130, 410});
  f.control->setEnabled(false);
  EXPECT_FALSE(f.control->dragging());
  f.st().pointerMove({210, 410});
  f.st().pointerUp({210, 410});
  f.tap({330, 410});
  f.tap({250, 410});
  EXPECT_TRUE(f.changes.empty());
  EXPECT_DOUBLE_EQ(f.thumb->x(), 0);
  f.control->setEnabled(true);
  f.tap({330, 410});
  EXPECT_EQ(f.changes.size(), 1u);

  // The scene's input switched off (or the bar hidden) under a drag ends it too.
  f.st().pointerDown({150, 410});
  f.bar->setSubtreeInput(false);
  f.st().pointerMove({250, 410});
  EXPECT_FALSE(f.control->dragging());
  EXPECT_EQ(f.changes.size(), 1u);
}

TEST(ScrollBar, AVerticalTrackRunsDownAScaledBarKeepsItsProportions) {
  BarFixture f(true);
  EXPECT_TRUE(f.control->vertical());
  f.st().pointerDown({110, 430});  // 10 into the thumb at track y 0..40
  f.st().pointerMove({110, 510});
  f.st().pointerUp({110, 510});
  EXPECT_DOUBLE_EQ(f.control->scrollPosition(), 0.5);
  EXPECT_DOUBLE_EQ(f.thumb->y(), 80);
  EXPECT_DOUBLE_EQ(f.thumb->x(), 0);

  BarFixture g;
  g.bar->setScale(2);  // the track spans stage 140..540
  g.st().pointerDown({150, 420});
  g.st().pointerMove({310, 420});  // 160 on the stage is 80 on the track
  EXPECT_DOUBLE_EQ(g.control->scrollPosition(), 0.5);
}

TEST(ScrollBar, ANewControlTakesTheBarOverTheOldOneLetsGo) {
  BarFixture f;
  std::vector<double> second;
  auto old = f.control;
  auto fresh = f.newControl();
  fresh->setChangeCallback([&](double p) { second.push_back(p); });
  f.tap({330, 410});
  EXPECT_TRUE(f.changes.empty());
  EXPECT_EQ(second.size(), 1u);
  old->setScrollPosition(1);  // no longer moves the thumb
  EXPECT_DOUBLE_EQ(f.thumb->x(), 16);
  old->dispose();  // and leaves the new one's handlers alone
  f.tap({330, 410});
  EXPECT_EQ(second.size(), 2u);
  // Disposed, the control drops its handlers; the art's presses do nothing.
  fresh->dispose();
  f.tap({330, 410});
  f.st().pointerDown({130, 410});
  f.st().pointerMove({210, 410});
  EXPECT_EQ(second.size(), 2u);
  EXPECT_EQ(f.track->handlerCount(EventType::Press), 0u);
}

TEST(ScrollBar, ArtWithoutTrackOrThumbIsRefusedAndReported) {
  BarFixture f;
  auto c = std::dynamic_pointer_cast<ScrollBar>(f.make("Scrollbar"));
  EXPECT_FALSE(c->init(f.thumb));
  EXPECT_FALSE(c->init(nullptr));
  ASSERT_FALSE(f.warnings.empty());
  EXPECT_NE(f.warnings.back().find("needs a track \"mcTrack\" holding a thumb \"mcDrag\""),
            std::string::npos);
  c->setScrollPosition(0.5, true);  // a control without art still keeps its position
  EXPECT_DOUBLE_EQ(c->scrollPosition(), 0.5);
}

}  // namespace
}  // namespace qm::testing
