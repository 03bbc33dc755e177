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

TEST(Children, ClassAndPlacementSettingsApplyToEveryNewInstance) {
  PlayerFixture f;
  ClassBuilder slot("Slot", 1);
  slot.box(20, 20);
  slot.def.input = content::InputMode::Self;
  slot.def.handCursor = true;
  slot.def.filters = {GlowFilter{0xFFFF00}};
  slot.def.window = content::WindowRect{0, 0, 10, 10};
  ClassBuilder room("Room", 2);
  room.child("plain", "Slot", 1, 1);
  room.child("through", "Slot", 1, 2);
  room.lastChild().input = content::InputMode::None;
  room.lastChild().handCursor = false;
  room.lastChild().filters = std::vector<GlowFilter>{};
  room.lastChild().window = content::WindowRect{1, 2, 3, 4};
  f.load({slot, room});
  ClipPtr r = f.onStage("Room");
  ClipPtr plain = r->child("plain"), through = r->child("through");
  EXPECT_TRUE(plain->inputEnabled());
  EXPECT_FALSE(plain->childInputEnabled());
  EXPECT_TRUE(plain->handCursor());
  EXPECT_EQ(plain->filters().size(), 1u);
  EXPECT_DOUBLE_EQ(plain->window()->w, 10);
  EXPECT_TRUE(through->ignoresTaps());
  EXPECT_FALSE(through->handCursor());
  EXPECT_TRUE(through->filters().empty());
  EXPECT_DOUBLE_EQ(through->window()->y, 2);
  // Code changes them on the instance; re-entry builds a fresh one with the content's again.
  plain->setSubtreeInput(true);
  plain->clearFilters();
  r->gotoAndStop(2);
  r->gotoAndStop(1);
  EXPECT_FALSE(r->child("plain")->childInputEnabled());
  EXPECT_EQ(r->child("plain")->filters().size(), 1u);
}

// A placement across states 2-6 with keys: every state entered gives the same instance its values.
struct KeyedFixture : PlayerFixture {
  ClipPtr anim, gem;
  explicit KeyedFixture(bool playing = false) {
    ClassBuilder leaf("Gem");
    leaf.box(10, 10);
    ClassBuilder a("Anim", 7);
    if (playing) a.playing();
    a.child("gem", "Gem", 2, 6, 10, 20);
    auto key = [](int state) {
      content::PlacementKey k;
      k.state = state;
      return k;
    };
    auto k3 = key(3), k5 = key(5), k6 = key(6);
    k3.x = 50;
    k3.alpha = 0.5;
    k5.y = 80;
    k5.scaleX = 2;
    k5.rotation = 45;
    k6.visible = false;
    a.lastChild().keys = {k3, k5, k6};
    load({leaf, a});
    anim = onStage("Anim", "anim");
  }
};

TEST(Children, PerStateValuesMoveOneInstanceAcrossItsStates) {
  struct Step {
    int state;
    double x, y, scaleX, rotation, alpha;
    bool visible;
  };
  // Forwards, then jumps back and over keys: each entry gives that state's values.
  const Step steps[] = {
      {2, 10, 20, 1, 0, 1, true},    {3, 50, 20, 1, 0, 0.5, true},   {4, 50, 20, 1, 0, 0.5, true},
      {5, 50, 80, 2, 45, 0.5, true}, {6, 50, 80, 2, 45, 0.5, false}, {2, 10, 20, 1, 0, 1, true},
      {5, 50, 80, 2, 45, 0.5, true}, {3, 50, 20, 1, 0, 0.5, true},
  };
  KeyedFixture f;
  f.anim->gotoAndStop(2);
  ClipPtr gem = f.anim->child("gem");
  ASSERT_TRUE(gem);
  for (const auto& s : steps) {
    SCOPED_TRACE("state " + std::to_string(s.state));
    f.anim->gotoAndStop(s.state);
    ASSERT_EQ(f.anim->child("gem"), gem);  // never rebuilt
    EXPECT_DOUBLE_EQ(gem->x(), s.x);
    EXPECT_DOUBLE_EQ(gem->y(), s.y);
    EXPECT_DOUBLE_EQ(gem->scaleX(), s.scaleX);
    EXPECT_DOUBLE_EQ(gem->scaleY(), 1);
    EXPECT_DOUBLE_EQ(gem->rotation(), s.rotation);
    EXPECT_DOUBLE_EQ(gem->alpha(), s.alpha);
    EXPECT_EQ(gem->visible(), s.visible);
  }
  // Entered anew (from outside its range) at a keyed state, it is built with that state's values.
  f.anim->gotoAndStop(7);
  EXPECT_TRUE(gem->disposed());
  f.anim->gotoAndStop(5);
  ASSERT_TRUE(f.anim->child("gem"));
  EXPECT_DOUBLE_EQ(f.anim->child("gem")->y(), 80);
  EXPECT_DOUBLE_EQ(f.anim->child("gem")->x(), 50);
}

TEST(Children, PerStateValuesChangeOnlyWhatTheirKeysChange) {
  KeyedFixture f(true);  // plays 1, 2, 3, ...
  f.frames(1);
  ClipPtr gem = f.anim->child("gem");
  ASSERT_TRUE(gem);
  ASSERT_EQ(f.anim->state(), 2);
  // Code moves the gem down and tints it; state 3's key changes x and alpha only.
  gem->setY(200);
  gem->setAlpha(0.9);
  f.frames(1);
  EXPECT_EQ(f.anim->state(), 3);
  EXPECT_DOUBLE_EQ(gem->x(), 50);
  EXPECT_DOUBLE_EQ(gem->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(gem->y(), 200);  // no key changes y here
  f.frames(1);                      // state 4: nothing changes
  gem->setX(7);
  f.frames(1);  // state 5 changes y, scale and rotation, not x
  EXPECT_DOUBLE_EQ(gem->x(), 7);
  EXPECT_DOUBLE_EQ(gem->y(), 80);
  EXPECT_EQ(f.anim->child("gem"), gem);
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
