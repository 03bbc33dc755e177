// Owners of bindings: what a scope binds, times and tweens ends with it, and never takes another
// owner's binding with it.
#include "runtime/player/scope.h"

#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

// Drives scopes against a real player by tapping a button and advancing its clock, then reads what
// happened from a shared log or counter. The fixture puts a scene holding one button on the stage,
// and its handlers append words to the log, so one joined string checks both which callbacks ran
// and their order. The tests then end a scope by destructor, by an explicit end, by unloading its
// class domain, or after the player has gone. Handlers from the fixture capture it by pointer, so
// none may run once it is destroyed.
struct ScopeFixture : PlayerFixture {
  ClipPtr btn, scene;
  ScopeFixture() {
    ClassBuilder b("Btn");
    b.box(50, 50);
    ClassBuilder s("Scene");
    s.box(400, 300).child("btn", "Btn", 1, 1);
    load({b, s});
    scene = onStage("Scene", "scene");
    btn = scene->child("btn");
  }
  Handler logs(std::string what) {
    return [this, what](const Event&) { log.push_back(what); };
  }
  void tap() {
    player.stage().pointerDown({10, 10});
    player.stage().pointerUp({10, 10});
  }
};

TEST(Scope, EndUnbindsClearsAndStopsEverythingItMade) {
  ScopeFixture f;
  WeakHandle handle;
  {
    Scope scope(f.player);
    // Held outside the block, so its expiry can be checked once the scope is gone.
    handle = scope.handle();
    scope.on(f.btn, EventType::Press, "downFun", f.logs("press"));
    scope.on(*f.scene, EventType::EnterFrame, "hitchecksfun", f.logs("frame"));
    scope.onStage(EventType::Release, "upFun", f.logs("stage"));
    scope.every(100, *f.btn, [&f] { f.log.push_back("tick"); });
    scope.after(50, f.btn, [&f] { f.log.push_back("once"); });
    scope.tween(f.btn, TweenProp::X, 100, 1.0, Ease::Linear, [&f] { f.log.push_back("landed"); });
    f.tap();
    f.player.advanceBy(120);
    // The tap gives press, then stage on release. At 24 frames a second, frames fall at about 41.7
    // and 83.3 ms, around the 50 ms timer and before the 100 ms one; the next, at 125 ms, is past
    // the 120 advanced. The one-second tween has not landed.
    EXPECT_EQ(f.joined(), "press stage frame once frame tick");
    EXPECT_GT(f.btn->x(), 0);
    f.log.clear();
  }  // the destructor ends it
  EXPECT_TRUE(handle.expired());
  double x = f.btn->x();
  f.tap();
  // Long enough for the tween to land and the 100 ms timer to run many times, had either survived.
  f.player.advanceBy(2000);
  EXPECT_EQ(f.joined(), "");
  EXPECT_DOUBLE_EQ(f.btn->x(), x);
  EXPECT_FALSE(f.btn->hasHandler(EventType::Press, "downFun"));
  EXPECT_FALSE(f.player.stage().hasHandler(EventType::Release, "upFun"));
  EXPECT_EQ(f.player.scheduler().count(), 0u);
  EXPECT_EQ(f.player.tweens().count(), 0u);
}

TEST(Scope, ASecondOwnersBindingReplacesTheFirstsAndOutlivesItsEnd) {
  ScopeFixture f;
  auto first = std::make_unique<Scope>(f.player);
  Scope second(f.player);
  first->on(f.btn, EventType::Press, "BghintFun", f.logs("first"));
  first->onStage(EventType::BackKey, "buttonPressed", f.logs("first-back"));
  second.on(f.btn, EventType::Press, "BghintFun", f.logs("second"));
  second.onStage(EventType::BackKey, "buttonPressed", f.logs("second-back"));
  EXPECT_FALSE(first->off(*f.btn, EventType::Press, "BghintFun"));  // no longer its own
  first.reset();
  f.tap();
  f.player.stage().backKey();
  EXPECT_EQ(f.joined(), "second second-back");
  // The same clip, event and id make one slot, so the second binding replaced the first instead of
  // joining it.
  EXPECT_EQ(f.btn->handlerCount(EventType::Press), 1u);

  // Its own binding goes with off(); after end() it may bind again, under a fresh handle.
  EXPECT_TRUE(second.off(*f.btn, EventType::Press, "BghintFun"));
  WeakHandle before = second.handle();
  second.end();
  EXPECT_TRUE(before.expired());
  EXPECT_FALSE(f.player.stage().hasHandler(EventType::BackKey, "buttonPressed"));
  EXPECT_TRUE(second.on(f.btn, EventType::Press, "again", f.logs("again")));
  EXPECT_FALSE(second.handle().expired());
  f.log.clear();
  f.tap();
  EXPECT_EQ(f.joined(), "again");
}

TEST(Scope, TimersNeedALiveTargetAndClearOnlyTheirOwn) {
  ScopeFixture f;
  Scope scope(f.player);
  int fired = 0;
  ClipPtr gone = Clip::make(&f.player.context());
  scope.every(10, gone, [&fired] { ++fired; });
  // Disposed while the test still holds a reference, so the target's disposal, not its
  // destruction, must silence the timer.
  gone->dispose();
  EXPECT_EQ(scope.after(10, gone, [&fired] { ++fired; }), 0u);  // refused: already disposed
  EXPECT_EQ(scope.after(10, ClipPtr(), [&fired] { ++fired; }), 0u);
  TimerId other = f.player.every(10, [] {});
  EXPECT_FALSE(scope.clearTimer(other));
  TimerId own = scope.every(10, f.btn, [&fired] { fired += 100; });
  f.player.advanceBy(25);
  // Due at 10 and 20 ms, 100 each; a run of the disposed clip's timer would show as an extra 1.
  EXPECT_EQ(fired, 200);
  EXPECT_TRUE(scope.clearTimer(own));
  f.player.advanceBy(25);
  EXPECT_EQ(fired, 200);
  EXPECT_TRUE(f.player.scheduler().active(other));
}

TEST(Scope, ATweenReplacedByAnotherOwnerIsNotTheirsToStop) {
  ScopeFixture f;
  auto mine = std::make_unique<Scope>(f.player);
  Scope theirs(f.player);
  mine->tween(f.btn, TweenProp::Y, 100, 1.0, Ease::Linear, [&f] { f.log.push_back("mine"); });
  theirs.tween(f.btn, TweenProp::Y, 50, 0.5, Ease::Linear, [&f] { f.log.push_back("theirs"); });
  // Ends the scope whose tween was replaced; the one now running on Y must go on to 50, and the
  // replaced tween's callback must not run.
  mine.reset();
  f.player.advanceBy(1000);
  EXPECT_DOUBLE_EQ(f.btn->y(), 50);
  EXPECT_EQ(f.joined(), "theirs");
}

// An engine behaviour that keeps its scope, as episode code does.
struct Engine : Clip {
  // Must be set before an Engine is created, since onConstructed dereferences it.
  static inline Player* player = nullptr;
  std::unique_ptr<Scope> scope;
  std::vector<ClipPtr> made;
  void onConstructed() override {
    scope = std::make_unique<Scope>(*player);  // made while its domain builds: the episode's
    // The handler captures this, which holds because the scope is a member and unbinds it when
    // destroyed with the clip.
    scope->onStage(EventType::Release, "upFun", [this](const Event&) {
      made.push_back(Clip::make(context()));  // a clip made in the episode's handler
    });
  }
};

TEST(Scope, AnEpisodesScopeEndsWhenItsDomainUnloadsAndItsClipsWithIt) {
  ScopeFixture f;
  Engine::player = &f.player;
  f.player.registry().add<Engine>("Engine");
  auto dom =
      ClassDomain::make("QL_4", f.player.mainDomain(), f.player.context(), f.player.registry());
  ClassBuilder engine("Rgamecontainer");
  engine.binds("Engine");
  ASSERT_TRUE(dom->addModule(moduleOf("QL_4", {engine})));
  ClipPtr c = *dom->create("Rgamecontainer");
  auto* e = static_cast<Engine*>(c.get());
  f.tap();  // the release reaches the stage handler, bound on a stage the episode does not own
  ASSERT_EQ(e->made.size(), 1u);
  // A second reference, so the clip can still be asked about its disposal after the unload.
  ClipPtr made = e->made[0];
  EXPECT_EQ(made->domain(), dom);

  dom->unload();
  EXPECT_TRUE(made->disposed());
  EXPECT_FALSE(f.player.stage().hasHandler(EventType::Release, "upFun"));
  // Unlike a scope ended by end(), which may bind again, one whose domain has unloaded refuses new
  // bindings and timers.
  EXPECT_FALSE(e->scope->onStage(EventType::Release, "upFun", f.logs("late")));
  // The button belongs to the scene, not the episode, so the 0 comes from the scope's state and
  // not from a dead target.
  EXPECT_EQ(e->scope->after(10, f.btn, [] {}), 0u);
}

TEST(Scope, OutlivingThePlayerIsHarmless) {
  auto f = std::make_unique<ScopeFixture>();
  Scope scope(f->player);
  scope.on(f->btn, EventType::Press, "p", f->logs("p"));
  scope.onStage(EventType::BackKey, "b", f->logs("b"));
  scope.every(10, f->btn, [] {});
  // Keeps the button alive past its player, so the scope's bound clip still exists when the scope
  // ends.
  ClipPtr kept = f->btn;
  // Destroys the player before the scope, the reverse of the order in the other tests.
  f.reset();
  scope.end();  // touches nothing of the player that is gone
}

}  // namespace
}  // namespace qm::testing
