// Class domains: creation by name, parent fallback, behaviour binding, unloading.
#include "runtime/display/domain.h"

#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

struct Engine : Clip {
  int constructedChildren = -1;
  int firstStateRuns = 0;
  void onConstructed() override {
    constructedChildren = static_cast<int>(numChildren());
    // Bound before the first state has run its script, so this one still counts for state 1 at
    // creation. The next binding goes by label and is reached through gotoAndStop("game").
    bindScript(1, [this] { ++firstStateRuns; });
    bindScript("game", [this] { setText("game handler"); });
  }
};

TEST(Domains, CreateByNameFallBackToParentAndFailCleanly) {
  PlayerFixture f;
  // The behaviour must be registered before the module that binds it is added: a module naming an
  // unknown behaviour is refused.
  f.player.registry().add<Engine>("Rengine");
  ClassBuilder ui("HudBar");
  f.load({ui});
  // The episode is a child of the main domain. HudBar is loaded only into the main one, so placing
  // "hud" below works only if the lookup falls back to the parent.
  auto episode =
      ClassDomain::make("QL_1", f.player.mainDomain(), f.player.context(), f.player.registry());
  ClassBuilder scene("GameMc", 3);
  scene.label(3, "game");
  ClassBuilder engine("Rgamecontainer", 3);
  engine.binds("Rengine")
      .label(3, "game")
      .child("gameMc", "GameMc", 1, 3)
      .child("hud", "HudBar", 1, 3);
  ASSERT_TRUE(episode->addModule(moduleOf("QL_1", {scene, engine})));

  auto c = episode->create("Rgamecontainer");
  ASSERT_TRUE(c.ok());
  auto* e = dynamic_cast<Engine*>(c->get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->constructedChildren, 2);  // children exist when the behaviour is constructed
  f.frames(2);
  EXPECT_EQ(e->firstStateRuns, 1);  // bound while constructing: runs at creation, only then
  ASSERT_TRUE((*c)->child("hud"));  // a class of the parent domain
  (*c)->gotoAndStop("game");
  EXPECT_EQ((*c)->text(), "game handler");

  EXPECT_FALSE(f.player.mainDomain()->hasClass("GameMc"));  // the parent does not see the child's
  // A name found in neither domain gives a failed result rather than an exception, and the error
  // carries the name.
  auto missing = episode->create("Msound_1");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("Msound_1"), std::string::npos);
}

TEST(Domains, ModulesAreRefusedForUnknownBindingsOrClashes) {
  PlayerFixture f;
  ClassBuilder a("A");
  a.binds("NobodyRegisteredThis");
  auto s = f.player.mainDomain()->addModule(moduleOf("m", {a}));
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error().find("NobodyRegisteredThis"), std::string::npos);
  ClassBuilder b("B");
  ASSERT_TRUE(f.player.mainDomain()->addModule(moduleOf("m1", {b})));
  // The module names differ but both define class B, and that alone is a clash within one domain.
  EXPECT_FALSE(f.player.mainDomain()->addModule(moduleOf("m2", {b})).ok());
}

TEST(Domains, UnloadDisposesEverythingItMadeAndTheirTimers) {
  PlayerFixture f;
  ClassBuilder shellCls("Shell");
  f.load({shellCls});
  ClipPtr shell = f.onStage("Shell", "shell");
  ClipPtr foreign = f.make("Shell");  // a clip of the main domain shown inside the episode

  auto dom =
      ClassDomain::make("QL_2", f.player.mainDomain(), f.player.context(), f.player.registry());
  ClassBuilder leaf("Leaf", 2);
  ClassBuilder root("Root", 2);
  root.child("a", "Leaf", 1, 2).child("b", "Leaf", 2, 2);
  ASSERT_TRUE(dom->addModule(moduleOf("QL_2", {leaf, root})));
  // Weak on purpose: a strong pointer held here would keep the root alive and hide whether unload
  // lets go of it. The block below ends the life of the local strong one for the same reason.
  std::weak_ptr<Clip> rootW;
  int fired = 0;
  {
    ClipPtr r = *dom->create("Root");
    shell->addChild(r);
    r->gotoAndStop(2);
    r->child("a")->addChild(foreign);
    // The timer is tied to the handle of "b", so it should stop when that clip is disposed. With a
    // period of 100, advancing by 150 fires it once and leaves the next firing at 200.
    f.player.every(
        100, [&fired] { ++fired; }, r->child("b")->handle());
    rootW = r;
    // Root, "a" and "b" make three. The foreign clip sits below "a" but came from the main domain,
    // so it is not counted.
    EXPECT_EQ(dom->liveInstances(), 3u);
  }
  f.player.advanceBy(150);
  EXPECT_EQ(fired, 1);

  dom->unload();
  EXPECT_TRUE(rootW.expired());
  EXPECT_EQ(dom->liveInstances(), 0u);
  EXPECT_EQ(shell->numChildren(), 0u);
  EXPECT_FALSE(foreign->disposed());  // only detached: it belongs to the main domain
  EXPECT_EQ(foreign->parent(), nullptr);
  // Long enough for about ten more firings if the timer had outlived its clip.
  f.player.advanceBy(1000);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(dom->create("Root").ok());
}

// Episode code that makes clips by code, in each of the ways it runs.
struct Maker : Clip {
  // Static because the domain creates the instance and the test reads the lists from outside. They
  // outlive a single test, so the test clears both at its start and drops the held clips at its
  // end, while the player still exists.
  static inline std::vector<ClipPtr> made;  // held, as a timer's owner would
  static inline std::vector<std::string> refused;
  ClipPtr keep(ClipPtr c) {
    made.push_back(c);
    return c;
  }
  void onConstructed() override {
    // Two clips come from here, one of them never given a parent. The state 2 script and the press
    // handler add one each, which gives the four the test expects.
    keep(Clip::make(context(), 1, {}, 10, 10));
    addChild(keep(Clip::make(context())));
    bindScript(2, [this] { keep(Clip::make(context())); });
    on(EventType::Press, "zoomFun", [this](const Event&) { keep(Clip::make(context())); });
  }
  // Runs during the unload. An entry lands in the list only when an attempt to build succeeds, so
  // an empty list is the passing result.
  void onDisposed() override {
    // Too late: the episode is going.
    if (auto d = domain(); d && d->create("Leaf").ok()) refused.push_back("create went through");
    if (!Clip::make(context())->disposed()) refused.push_back("make went through");
  }
};

TEST(Domains, ClipsMadeByCodeInAnEpisodeDieWithItNothingIsBuiltWhileItUnloads) {
  PlayerFixture f;
  f.player.registry().add<Maker>("Maker");
  Maker::made.clear();
  Maker::refused.clear();
  auto dom =
      ClassDomain::make("QL_3", f.player.mainDomain(), f.player.context(), f.player.registry());
  ClassBuilder leaf("Leaf");
  ClassBuilder maker("MakerMc", 2);
  maker.binds("Maker").box(100, 100);
  ASSERT_TRUE(dom->addModule(moduleOf("QL_3", {leaf, maker})));
  ClipPtr m = *dom->create("MakerMc");
  // It must be on stage for the press at 5,5 to reach it; its 100x100 box covers that point.
  f.player.stage().root()->addChild(m);
  m->gotoAndStop(2);                     // a state script
  f.player.stage().pointerDown({5, 5});  // a handler
  ClipPtr explicitly = dom->makeClip();
  ClipPtr outside = Clip::make(&f.player.context());  // shell code: no domain
  ASSERT_EQ(Maker::made.size(), 4u);
  int fired = 0;
  for (auto& c : Maker::made)
    f.player.every(
        10, [&fired] { ++fired; }, c->handle());

  dom->unload();
  for (auto& c : Maker::made) EXPECT_TRUE(c->disposed());
  EXPECT_TRUE(explicitly->disposed());
  EXPECT_FALSE(outside->disposed());
  f.player.advanceBy(100);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Maker::refused, std::vector<std::string>{});
  // After the unload makeClip still returns a clip, not null, but one already disposed.
  EXPECT_TRUE(dom->makeClip()->disposed());
  EXPECT_EQ(f.player.context().currentDomain, nullptr);  // nothing left current
  Maker::made.clear();
}

// Throws from its constructor, so the failure leaves create as an exception and not as a failed
// result.
struct Broken : Clip {
  Broken() { throw std::runtime_error("broken behaviour"); }
};

TEST(Domains, ABuildThatThrowsLeavesTheBuildDepthAsItWas) {
  PlayerFixture f;
  f.player.registry().add<Broken>("Broken");
  ClassBuilder broken("BrokenMc");
  broken.binds("Broken");
  ClassBuilder holder("Holder");
  // Placing the broken class as a child makes the exception pass through the parent's build as
  // well.
  holder.child("b", "BrokenMc", 1, 1);
  ClassBuilder leaf("Leaf");
  ClassBuilder room("Room");
  room.child("leaf", "Leaf", 1, 1);
  f.load({broken, holder, leaf, room});
  // Repeated so that a depth count left one too high by each throw would add up and show in the
  // nested Room build below.
  for (int i = 0; i < 100; ++i) EXPECT_THROW(f.make("Holder"), std::runtime_error);
  EXPECT_EQ(f.player.context().currentDomain, nullptr);
  EXPECT_TRUE(f.make("Room")->child("leaf"));
  EXPECT_TRUE(f.warnings.empty());
}

}  // namespace
}  // namespace qm::testing
