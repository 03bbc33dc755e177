// Timeline placement of children, lookup by name per parent, depth order, code-added children.
#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

struct ChildrenFixture : PlayerFixture {
  ClipPtr room;
  ChildrenFixture() {
    // Room: "a" on states 1-2, "b" on 2-3, "c" on 4 only, and a second "a" on state 4.
    ClassBuilder leaf("Leaf", 2);
    leaf.box(10, 10);
    ClassBuilder r("Room", 4);
    r.child("a", "Leaf", 1, 2).child("b", "Leaf", 2, 3).child("c", "Leaf", 4, 4);
    r.child("a", "Leaf", 4, 4, 50, 50);
    load({leaf, r});
    room = onStage("Room", "room");
  }
  std::string names() const {
    std::string out;
    for (auto& c : room->children()) out += c->name();
    return out;
  }
};

TEST(Children, ExistOnlyInTheStatesThatPlaceThem) {
  const std::pair<int, const char*> table[] = {{1, "a"}, {2, "ab"}, {3, "b"}, {4, "ca"}, {1, "a"}};
  ChildrenFixture f;
  for (auto [state, expected] : table) {
    f.room->gotoAndStop(state);
    EXPECT_EQ(f.names(), expected) << "state " << state;
  }
}

TEST(Children, ConsecutiveStatesKeepTheInstanceReentryMakesAFreshOne) {
  ChildrenFixture f;
  ClipPtr a1 = f.room->child("a");
  a1->on(EventType::Press, "h", [](const Event&) {});
  a1->bindScript(2, [] {});
  a1->setVisible(false);
  f.room->gotoAndStop(2);
  EXPECT_EQ(f.room->child("a"), a1);  // kept across 1-2, with what was set on it

  f.room->gotoAndStop(3);
  EXPECT_TRUE(a1->disposed());
  f.room->gotoAndStop(1);
  ClipPtr a2 = f.room->child("a");
  ASSERT_TRUE(a2);
  EXPECT_NE(a2, a1);
  EXPECT_EQ(a2->handlerCount(EventType::Press), 0u);
  EXPECT_FALSE(a2->hasScript(2));
  EXPECT_TRUE(a2->visible());
}

TEST(Children, NamesRepeatAcrossParentsLookupIsPerParent) {
  PlayerFixture f;
  ClassBuilder leaf("Leaf");
  ClassBuilder box("Box");
  box.child("t1", "Leaf", 1, 1);
  ClassBuilder scene("S");
  scene.child("box", "Box", 1, 1).child("t1", "Leaf", 1, 1);
  f.load({leaf, box, scene});
  ClipPtr s = f.onStage("S", "scene");
  ClipPtr outer = s->child("t1");
  ClipPtr inner = s->find("box.t1");
  ASSERT_TRUE(outer && inner);
  EXPECT_NE(outer, inner);
  EXPECT_EQ(inner->parent(), s->child("box").get());
  EXPECT_EQ(f.player.stage().root()->find("scene.box.t1"), inner);
  EXPECT_EQ(s->find("box.nothing"), nullptr);
  EXPECT_EQ(inner->path(), "scene.box.t1");
  // Acting on a child only when it is there.
  EXPECT_TRUE(s->with("box.t1", [](Clip& c) { c.setVisible(false); }));
  EXPECT_FALSE(inner->visible());
  int calls = 0;
  for (const char* missing : {"box.nothing", "nothing.t1", ""})
    EXPECT_FALSE(s->with(missing, [&](Clip&) { ++calls; })) << missing;
  EXPECT_EQ(calls, 0);
}

TEST(Children, CodeChildrenDepthOrderAndRaising) {
  ChildrenFixture f;
  f.room->gotoAndStop(2);
  auto x = Clip::make(&f.player.context());
  x->setName("x");
  f.room->addChild(x);
  EXPECT_EQ(f.names(), "abx");
  f.room->bringToFront(f.room->child("a").get());
  EXPECT_EQ(f.names(), "bxa");
  f.room->setChildIndex(x.get(), 0);
  EXPECT_EQ(f.names(), "xba");
  // Adding a child to another parent takes it away from the first.
  auto other = Clip::make(&f.player.context());
  other->addChild(x);
  EXPECT_EQ(f.names(), "ba");
  EXPECT_EQ(x->parent(), other.get());
  EXPECT_TRUE(other->removeChild(x.get()));
  EXPECT_EQ(x->parent(), nullptr);
  // A clip cannot be added below itself, nor once disposed.
  x->addChild(other);
  other->addChild(x);
  EXPECT_EQ(x->parent(), nullptr);
  other->removeFromParent();
  other->dispose();
  f.room->addChild(other);
  EXPECT_EQ(other->parent(), nullptr);
}

TEST(Children, NewChildrenRunTheirFirstStateBeforeTheParentsScript) {
  PlayerFixture f;
  ClassBuilder leaf("Leaf", 2);
  leaf.action(1, "gotoAndStop", "2");
  ClassBuilder room("Room", 2);
  room.child("k", "Leaf", 2, 2);
  f.load({leaf, room});
  ClipPtr r = f.onStage("Room");
  int seen = -1;
  r->bindScript(2, [&] { seen = r->child("k") ? r->child("k")->state() : 0; });
  r->gotoAndStop(2);
  EXPECT_EQ(seen, 2);
}

TEST(Children, PlacementPropertiesAndInitialState) {
  PlayerFixture f;
  ClassBuilder sw("Switch", 2);
  sw.box(20, 10);
  ClassBuilder panel("Panel");
  panel.child("music", "Switch", 1, 1, 30, 40);
  panel.lastChild().initialState = "2";
  panel.lastChild().visible = false;
  panel.lastChild().width = 60;
  panel.lastChild().text = "Music";
  f.load({sw, panel});
  ClipPtr p = f.onStage("Panel");
  ClipPtr m = p->child("music");
  EXPECT_EQ(m->state(), 2);
  EXPECT_FALSE(m->visible());
  EXPECT_DOUBLE_EQ(m->x(), 30);
  EXPECT_DOUBLE_EQ(m->width(), 60);
  EXPECT_EQ(m->text(), "Music");
}

TEST(Children, MissingClassIsSkippedAndReported) {
  PlayerFixture f;
  ClassBuilder room("Room");
  room.child("ghost", "NoSuchClass", 1, 1);
  f.load({room});
  ClipPtr r = f.onStage("Room");
  EXPECT_EQ(r->numChildren(), 0u);
  ASSERT_FALSE(f.warnings.empty());
  EXPECT_NE(f.warnings[0].find("NoSuchClass"), std::string::npos);
}

}  // namespace
}  // namespace qm::testing
