// Pointer input: targeting, bubbling, click, input switches, handler identity; drag and hit tests.
#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

// scene (0,0 400x300) > panel (at 100,100) > btn (0,0 50x20) > label (text, 0,0 50x20)
//                      > hot (200,0 50x50)
struct InputFixture : PlayerFixture {
  ClipPtr scene, panel, btn, label, hot;
  InputFixture() {
    ClassBuilder lbl("Label");
    lbl.box(50, 20);
    ClassBuilder b("Btn");
    b.box(50, 20).child("label", "Label", 1, 1);
    ClassBuilder hotspot("Hot");
    hotspot.box(50, 50);
    ClassBuilder p("Panel");
    p.child("btn", "Btn", 1, 1);
    ClassBuilder s("Scene");
    // The scene fills only part of the 800x480 stage, which leaves points such as 700,400 over
    // nothing. The label covers its button exactly, so a press on the button finds the label
    // first.
    s.box(400, 300).child("panel", "Panel", 1, 1, 100, 100).child("hot", "Hot", 1, 1, 200, 0);
    load({lbl, b, hotspot, p, s});
    scene = onStage("Scene", "scene");
    panel = scene->child("panel");
    btn = panel->child("btn");
    label = btn->child("label");
    hot = scene->child("hot");
  }
  // Goes down and up at one point with no move before it, as a touch does.
  void tap(Point p) {
    player.stage().pointerDown(p);
    player.stage().pointerUp(p);
  }
  std::string targetAt(Point p) {
    Clip* t = player.stage().hitTarget(p);
    // No target is shown as "-", so the tables can compare plain strings.
    return t ? t->name() : "-";
  }
};

TEST(Input, TargetingTable) {
  struct Case {
    const char* name;
    std::function<void(InputFixture&)> setup;
    Point at;
    const char* target;
  };
  const Case cases[] = {
      {"innermost clip", [](InputFixture&) {}, {110, 105}, "label"},
      {"text that ignores taps lets the button take it",
       [](InputFixture& f) { f.label->setSubtreeInput(false); },
       {110, 105},
       "btn"},
      {"children off: the parent is the target",
       [](InputFixture& f) { f.btn->setChildInputEnabled(false); },
       {110, 105},
       "btn"},
      {"a clip off for itself passes to its parent",
       [](InputFixture& f) {
         // Both are switched off, so the target has to climb two levels. The panel has no box of
         // its own and still becomes the target, through its descendants' area.
         f.label->setInputEnabled(false);
         f.btn->setInputEnabled(false);
       },
       {110, 105},
       "panel"},
      {"subtree off: the press reaches what is beneath",
       [](InputFixture& f) { f.panel->setSubtreeInput(false); },
       {110, 105},
       "scene"},
      {"invisible clips are not targets",
       [](InputFixture& f) { f.panel->setVisible(false); },
       {110, 105},
       "scene"},
      {"root input off: nothing",
       [](InputFixture& f) { f.player.stage().root()->setSubtreeInput(false); },
       {110, 105},
       "-"},
      {"empty space", [](InputFixture&) {}, {700, 400}, "-"},
      {"topmost sibling wins",
       [](InputFixture& f) { f.hot->setPosition(100, 100); },
       {110, 105},
       "hot"},
      {"outside a scroll window nothing of the subtree takes taps",
       [](InputFixture& f) {
         // The window is in the panel's own space: with the panel at 100,100 it shows stage x 100
         // to 120. The point at x 130 is on the button's box but outside that range, so the scene
         // beneath takes it.
         f.panel->setWindow({0, 0, 20, 20});
       },
       {130, 105},
       "scene"},
      {"inside the window the innermost clip does",
       [](InputFixture& f) {
         // Same window as above, but x 110 lies within 100 to 120.
         f.panel->setWindow({0, 0, 20, 20});
       },
       {110, 105},
       "label"},
      {"a window scales with its clip",
       [](InputFixture& f) {
         // Doubling the panel stretches the window to stage x 100 to 140, so 135 is inside. An
         // unscaled window would end at 120 and the answer would be "scene".
         f.panel->setScale(2);
         f.panel->setWindow({0, 0, 20, 20});
       },
       {135, 105},
       "label"},
      {"a window cuts the clip's own box too",
       [](InputFixture& f) {
         // The point 150,150 is on the scene's 400x300 box and below the button, so only the
         // window, which ends at 100, can make the answer "-".
         f.scene->setWindow({0, 0, 100, 100});
       },
       {150, 150},
       "-"},
      {"scaled parent moves the hit area",
       [](InputFixture& f) { f.panel->setScale(2); },
       {195, 135},
       "label"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each row, because the setups change the clips. In the last row the
    // doubled panel maps 195,135 to 47.5,17.5 in its own space, just within the 50x20 label.
    InputFixture f;
    c.setup(f);
    EXPECT_EQ(f.targetAt(c.at), c.target);
  }
}

TEST(Input, PressReleaseClickBubbleWithTargetName) {
  InputFixture f;
  // Logs who heard the event and the name of its target. The target stays the innermost clip while
  // the event bubbles, so every entry of the first tap ends in "label" though no handler is bound
  // on the label.
  auto rec = [&f](const char* who) {
    return [&f, who](const Event& e) {
      f.log.push_back(std::string(who) + ":" + std::string(e.targetName()));
    };
  };
  f.btn->on(EventType::Press, "p", rec("btn-down"));
  f.scene->on(EventType::Press, "zoomFun", rec("scene-down"));
  f.scene->on(EventType::Release, "up", rec("scene-up"));
  f.btn->on(EventType::Click, "c", rec("btn-click"));
  // The stage's own handler comes last, after the clips on the path.
  f.player.stage().on(EventType::Press, "stage", rec("stage-down"));
  f.tap({110, 105});
  EXPECT_EQ(f.joined(),
            "btn-down:label scene-down:label stage-down:label scene-up:label btn-click:label");

  // Down on one clip and up on another is no click.
  f.log.clear();
  f.player.stage().pointerDown({110, 105});
  // The release goes to what is under the pointer now, so the scene hears it with "hot" as target.
  // The button gets no click.
  f.player.stage().pointerUp({210, 10});
  EXPECT_EQ(f.joined(), "btn-down:label scene-down:label stage-down:label scene-up:hot");
}

TEST(Input, HandlerIdentityBindsOnceAgainReplacesItsFunctionInPlace) {
  InputFixture f;
  auto rec = [&f](std::string what) { return [&f, what](const Event&) { f.log.push_back(what); }; };
  // on() returns true for a new binding and for a replacement alike, so its result does not tell
  // the two apart; handlerCount does.
  EXPECT_TRUE(f.btn->on(EventType::Press, "BghintFun", rec("first")));
  f.btn->on(EventType::Press, "other", rec("other"));
  // A second engine binds the same identity: its function runs, in the first one's turn.
  EXPECT_TRUE(f.btn->on(EventType::Press, "BghintFun", rec("second")));
  EXPECT_EQ(f.btn->handlerCount(EventType::Press), 2u);
  auto& st = f.player.stage();
  st.on(EventType::Release, "upFun", rec("up1"));
  st.on(EventType::Release, "upFun", rec("up2"));
  f.tap({110, 105});
  // "second" comes before "other" because the replacement kept the place of the first binding. The
  // stage follows the same rule: only "up2" is heard.
  EXPECT_EQ(f.joined(), "second other up2");

  f.log.clear();
  EXPECT_TRUE(f.btn->off(EventType::Press, "BghintFun"));
  // Removing what is no longer bound returns false and changes nothing.
  EXPECT_FALSE(f.btn->off(EventType::Press, "BghintFun"));
  f.tap({110, 105});
  EXPECT_EQ(f.joined(), "other up2");

  // An owner's removal by serial leaves a binding that replaced its own.
  uint64_t mine = f.btn->bind(EventType::Press, "downFun", rec("mine"));
  f.btn->on(EventType::Press, "downFun", rec("theirs"));
  // The rebinding above has a serial of its own, so the old serial no longer matches and the newer
  // handler stays.
  EXPECT_FALSE(f.btn->unbind(EventType::Press, "downFun", mine));
  EXPECT_TRUE(f.btn->hasHandler(EventType::Press, "downFun"));
}

TEST(Input, HandlersOfOneEventRunInBindingOrderChangesDuringDispatchWait) {
  InputFixture f;
  // Additions wait for the next event, even on the scene, which the bubbling has not reached yet.
  // A removal counts at once: "b" was bound when the press began and still does not run.
  f.btn->on(EventType::Press, "a", [&](const Event&) {
    f.log.push_back("a");
    f.btn->on(EventType::Press, "late", [&](const Event&) { f.log.push_back("late"); });
    f.scene->on(EventType::Press, "late", [&](const Event&) { f.log.push_back("late-scene"); });
    f.btn->off(EventType::Press, "b");
  });
  f.btn->on(EventType::Press, "b", [&](const Event&) { f.log.push_back("b"); });
  f.btn->on(EventType::Press, "c", [&](const Event&) { f.log.push_back("c"); });
  f.player.stage().pointerDown({110, 105});
  EXPECT_EQ(f.joined(), "a c");
  f.log.clear();
  f.player.stage().pointerDown({110, 105});
  // The second press binds "late" again from within "a". That replaces the existing binding in
  // place, so it is heard once, not twice.
  EXPECT_EQ(f.joined(), "a c late late-scene");
}

TEST(Input, AHandlerMayRemoveTheClipsUnderThePointer) {
  InputFixture f;
  bool sceneSaw = false;
  // Disposes an ancestor of the clip whose handler is running. The rest of the bubbling and the
  // release in the same tap must then cope with clips that are gone. The fixture's pointers keep
  // the objects themselves, so disposed() can still be asked.
  f.btn->on(EventType::Press, "kill", [&](const Event&) { f.scene->dispose(); });
  f.scene->on(EventType::Press, "after", [&](const Event&) { sceneSaw = true; });
  f.tap({110, 105});
  EXPECT_TRUE(f.scene->disposed());
  EXPECT_FALSE(sceneSaw);  // its handlers went with it
}

TEST(Input, StageEvents) {
  PlayerFixture f;
  auto& st = f.player.stage();
  // These events have no point and no clip target; each is raised by a direct call on the stage
  // and heard by its own handlers.
  st.on(EventType::Activate, "a", [&](const Event&) { f.log.push_back("activate"); });
  st.on(EventType::Deactivate, "d", [&](const Event&) { f.log.push_back("deactivate"); });
  st.on(EventType::BackKey, "b", [&](const Event&) { f.log.push_back("back"); });
  st.on(EventType::PointerLeave, "l", [&](const Event&) { f.log.push_back("leave"); });
  st.deactivate();
  st.activate();
  st.backKey();
  st.pointerLeave();
  EXPECT_EQ(f.joined(), "deactivate activate back leave");
}

TEST(Input, PointerLeaveReachesTheClipsOnStageBoundForIt) {
  InputFixture f;
  auto rec = [&f](std::string what) { return [&f, what](const Event&) { f.log.push_back(what); }; };
  f.scene->on(EventType::PointerLeave, "upFun1", rec("scene"));
  // The pointer has not been over the button in this test. Being on stage with a handler bound is
  // enough to be told.
  f.btn->on(EventType::PointerLeave, "b", rec("btn"));
  ClipPtr away = Clip::make(&f.player.context());  // not on stage: not told
  away->on(EventType::PointerLeave, "a", rec("away"));
  f.player.stage().on(EventType::PointerLeave, "s", rec("stage"));
  f.player.stage().pointerLeave();
  // The outer clip hears it before the inner one, and the stage comes last.
  EXPECT_EQ(f.joined(), "scene btn stage");

  f.log.clear();
  f.scene->off(EventType::PointerLeave, "upFun1");
  f.player.stage().pointerLeave();
  EXPECT_EQ(f.joined(), "btn stage");

  // The stage's own events cannot be bound on a clip, and saying so beats silence.
  EXPECT_FALSE(f.scene->on(EventType::BackKey, "back", rec("never")));
  EXPECT_FALSE(f.warnings.empty());
}

TEST(Input, PointerOverAndOutReachEachClipThePointerEntersOrLeaves) {
  InputFixture f;
  for (const ClipPtr& c : {f.scene, f.panel, f.btn, f.label, f.hot}) {
    std::string n = c->name();
    // The name is captured by value, since the local string ends with each pass of the loop. A "?"
    // in the log would show that currentTarget was not the clip the handler is bound on.
    c->on(EventType::PointerOver, "mouseOver", [&f, n](const Event& e) {
      f.log.push_back("over:" + n + (e.currentTarget->name() == n ? "" : "?"));
    });
    c->on(EventType::PointerOut, "mouseOut",
          [&f, n](const Event&) { f.log.push_back("out:" + n); });
  }
  // The stage hears one event per change, carrying the innermost clip's name, while the clips each
  // hear their own.
  f.player.stage().on(EventType::PointerOver, "s", [&f](const Event& e) {
    f.log.push_back("stage-over:" + std::string(e.targetName()));
  });
  f.player.stage().on(EventType::PointerOut, "s", [&f](const Event& e) {
    f.log.push_back("stage-out:" + std::string(e.targetName()));
  });
  auto& st = f.player.stage();
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* expected;
  };
  // The steps share one fixture and each starts where the pointer was left by the one before, so
  // their order matters.
  const Step steps[] = {
      {"onto the label: outermost first",
       [&] {
         st.pointerMove({110, 105});
       },
       "over:scene over:panel over:btn over:label stage-over:label"},
      {"within the label: nothing",
       [&] {
         st.pointerMove({120, 106});
       },
       ""},
      {"onto the hotspot: the scene is still under it",
       [&] {
         // Clips are left from the innermost outwards before new ones are entered. The scene
         // contains both the label and the hotspot, so it hears neither event.
         st.pointerMove({210, 10});
       },
       "out:label out:btn out:panel stage-out:label over:hot stage-over:hot"},
      {"a press elsewhere (a touch, no move first) comes over before it presses",
       [&] {
         st.pointerDown({110, 105});
       },
       "out:hot stage-out:hot over:panel over:btn over:label stage-over:label"},
      {"off every clip",
       [&] {
         // A release updates what the pointer is over, just as a move does.
         st.pointerUp({700, 400});
       },
       "out:label out:btn out:panel out:scene stage-out:label"},
      {"a text that ignores taps is not entered; its button is",
       [&] {
         // The step before left every clip, so the way down from the scene is entered anew and
         // ends at the button.
         f.label->setSubtreeInput(false);
         st.pointerMove({110, 105});
       },
       "over:scene over:panel over:btn stage-over:btn"},
      {"the pointer leaving the screen leaves them all", [&] { st.pointerLeave(); },
       "out:btn out:panel out:scene stage-out:btn"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    f.log.clear();
    s.act();
    EXPECT_EQ(f.joined(), s.expected);
  }
}

TEST(Input, PointerOutGoesToAClipThatMovedAwayUnderThePointer) {
  InputFixture f;
  f.hot->on(EventType::PointerOut, "o", [&f](const Event&) { f.log.push_back("out"); });
  f.player.stage().pointerMove({210, 10});
  // Moving the clip sends nothing by itself. The next pointer event finds it no longer under the
  // pointer and sends the one "out".
  f.hot->setPosition(600, 0);
  f.player.stage().pointerMove({211, 10});
  EXPECT_EQ(f.joined(), "out");
  // A disposed clip hears nothing more.
  f.log.clear();
  // Brought back and entered again, so that the clip is under the pointer at the moment it is
  // disposed.
  f.hot->setPosition(200, 0);
  f.player.stage().pointerMove({212, 10});
  f.hot->dispose();
  f.player.stage().pointerMove({700, 400});
  EXPECT_EQ(f.joined(), "");
}

TEST(Input, ThePointerOutsideAScrollWindowIsOverNothingInIt) {
  InputFixture f;
  f.panel->setWindow({0, 0, 20, 20});  // btn shows at stage 100..120
  for (auto* c : {f.panel.get(), f.btn.get()}) {
    c->on(EventType::PointerOver, "o", [&f, c](const Event&) { f.log.push_back(c->name()); });
    c->on(EventType::PointerOut, "o", [&f, c](const Event&) { f.log.push_back("-" + c->name()); });
  }
  f.player.stage().pointerMove({130, 105});  // on btn's box, outside the window
  EXPECT_EQ(f.joined(), "");
  f.player.stage().pointerMove({110, 105});
  EXPECT_EQ(f.joined(), "panel btn");
  // The window scrolled away from under a still pointer: noticed at the next pointer event.
  f.log.clear();
  // The window now shows 40 to 50 of the panel, stage x 140 to 150, so the pointer at 111 is over
  // nothing in it. The button is left before the panel.
  f.panel->setWindow({40, 0, 10, 20});
  f.player.stage().pointerMove({111, 105});
  EXPECT_EQ(f.joined(), "-btn -panel");
}

TEST(Drag, FollowsThePointerKeepingItsOffsetUntilStopped) {
  InputFixture f;
  int frames = 0;
  f.hot->on(EventType::EnterFrame, "dragFrame", [&](const Event&) { ++frames; });
  auto& st = f.player.stage();
  st.pointerDown({210, 10});  // 10,10 inside hot, which sits at 200,0
  st.startDrag(*f.hot);
  st.pointerMove({310, 110});
  // 310,110 less the offset of 10,10 gives 300,100.
  EXPECT_DOUBLE_EQ(f.hot->x(), 300);
  EXPECT_DOUBLE_EQ(f.hot->y(), 100);
  f.frames(3);
  // The clip's frame handler goes on running while it is dragged.
  EXPECT_EQ(frames, 3);
  st.stopDrag();
  st.pointerMove({0, 0});
  EXPECT_DOUBLE_EQ(f.hot->x(), 300);
  // Dragging inside a scaled parent keeps the offset in the parent's space.
  f.scene->setScale(2);
  // The scene is doubled, so hot at 300,100 now has its corner at stage 600,200. Pressing exactly
  // there makes the offset zero.
  st.pointerDown({f.hot->localToStage({0, 0}).x, f.hot->localToStage({0, 0}).y});
  st.startDrag(*f.hot);
  st.pointerMove({st.pointer().x + 20, st.pointer().y});
  // 20 stage units are 10 in the doubled scene, so x goes from 300 to 310.
  EXPECT_DOUBLE_EQ(f.hot->x(), 310);
}

TEST(Drag, MovingTheDraggedClipElsewhereKeepsTheDragOnlyDisposingEndsIt) {
  InputFixture f;
  auto& st = f.player.stage();
  st.pointerDown({210, 10});  // 10,10 inside hot, which sits at 200,0
  st.startDrag(*f.hot);
  // Only the parent changes; the drag keeps its offset and from now on works out positions in the
  // panel's space.
  f.panel->addChild(f.hot);  // the panel sits at 100,100
  EXPECT_EQ(st.dragging(), f.hot.get());
  st.pointerMove({310, 110});  // 210,10 in the panel, less the offset
  EXPECT_DOUBLE_EQ(f.hot->x(), 200);
  EXPECT_DOUBLE_EQ(f.hot->y(), 0);
  // For a moment the clip has no parent at all, and the drag survives that too.
  f.hot->removeFromParent();
  f.scene->addChild(f.hot);
  EXPECT_EQ(st.dragging(), f.hot.get());
  f.hot->dispose();
  EXPECT_EQ(st.dragging(), nullptr);
}

TEST(HitTests, BoxAgainstBoxAcrossParentsAndPointAgainstClip) {
  InputFixture f;
  // btn at stage 100,100 50x20; hot at stage 200,0 50x50.
  EXPECT_FALSE(f.btn->hitTestClip(*f.hot));
  // Hot now covers 140 to 190 by 110 to 160 and shares a 10x10 corner with the button, which ends
  // at 150,120. The test must give the same answer from either side.
  f.hot->setPosition(140, 110);
  EXPECT_TRUE(f.btn->hitTestClip(*f.hot));
  EXPECT_TRUE(f.hot->hitTestClip(*f.btn));
  EXPECT_TRUE(f.btn->hitTestPoint({149, 119}));
  // The right and bottom edges are outside: 149,119 hits but 150,120 does not.
  EXPECT_FALSE(f.btn->hitTestPoint({150, 120}));
  // The turn is about the panel's origin at 100,100, so a point x,y of the button lands at
  // 100-y,100+x: 10,0 goes to 100,110. The tolerance below allows for rounding in the rotation.
  f.panel->setRotation(90);  // btn now spans x 80..100, y 100..150
  Rect b = f.btn->stageBounds();
  EXPECT_NEAR(b.x, 80, 1e-9);
  EXPECT_NEAR(b.h, 50, 1e-9);
  Point p = f.btn->localToStage({10, 0});
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 110, 1e-9);
  Point back = f.btn->stageToLocal(p);
  EXPECT_NEAR(back.x, 10, 1e-9);
}

TEST(HitTests, CountOnlyWhatWindowsLeaveVisible) {
  InputFixture f;
  f.panel->setWindow({0, 0, 20, 20});  // btn at stage 100,100 50x20 shows 100..120
  EXPECT_TRUE(f.btn->hitTestPoint({110, 105}));
  EXPECT_FALSE(f.btn->hitTestPoint({130, 105}));
  // The full boxes overlap from 130 to 150, but the button shows only up to 120, so there is no
  // hit from either side.
  f.hot->setPosition(130, 100);
  EXPECT_FALSE(f.btn->hitTestClip(*f.hot));
  EXPECT_FALSE(f.hot->hitTestClip(*f.btn));
  // Now the visible part is touched, from 115 to 120.
  f.hot->setPosition(115, 100);
  EXPECT_TRUE(f.hot->hitTestClip(*f.btn));
  // The windowed clip's bounds end at its window; its children keep their own.
  EXPECT_DOUBLE_EQ(f.panel->width(), 20);
  EXPECT_DOUBLE_EQ(f.btn->width(), 50);
  // stageWindow gives an optional value, empty when neither the clip nor an ancestor has a window.
  // Here the button has none of its own and reports the panel's.
  Rect seen = *f.btn->stageWindow();
  EXPECT_DOUBLE_EQ(seen.x, 100);
  EXPECT_DOUBLE_EQ(seen.w, 20);
  // Nested windows intersect.
  f.btn->setWindow({5, 0, 40, 20});
  // The button's window spans 5 to 45 and the panel's 0 to 20. Both together leave 5 to 20, which
  // is x 105 and width 15 on stage.
  EXPECT_DOUBLE_EQ(f.label->stageWindow()->x, 105);
  EXPECT_DOUBLE_EQ(f.label->stageWindow()->w, 15);
  f.panel->clearWindow();
  // With the panel's window gone, the button's full 40 remains.
  EXPECT_DOUBLE_EQ(f.label->stageWindow()->w, 40);
  EXPECT_FALSE(f.scene->stageWindow());
}

TEST(DisplayProperties, SizeScalesBoundsIncludeChildrenGlowIsAValue) {
  InputFixture f;
  EXPECT_DOUBLE_EQ(f.scene->width(), 400);
  f.btn->setWidth(100);
  // Setting the width changes the scale: 100 over a natural width of 50 gives 2. The panel has no
  // box, so its width follows from the button's scaled one.
  EXPECT_DOUBLE_EQ(f.btn->scaleX(), 2);
  EXPECT_DOUBLE_EQ(f.panel->width(), 100);
  GlowFilter g{0xFF0000, 1, 8, 8, 3, 2, false, false};
  f.hot->setFilters({g});
  EXPECT_EQ(f.hot->filters().at(0), g);
  f.panel->setVisible(false);
  // visible() is the clip's own flag, while visibleOnStage() also takes the ancestors into
  // account.
  EXPECT_FALSE(f.label->visibleOnStage());
  EXPECT_TRUE(f.label->visible());
}

}  // namespace
}  // namespace qm::testing
