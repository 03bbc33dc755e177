// The close-up kit: a state script's wait and the guard it gives, the jump on a passed step.
#include <gtest/gtest.h>

#include "engine/bound.h"
#include "tests/engine/play_fixture.h"

namespace qm::testing {
namespace {

TEST(CloseUpKit, AWaitHoldsWhileItsCloseUpShowsItsStateAndNoLonger) {
  struct Case {
    const char* name;
    std::function<void(PlayRun&, Clip&)> then;
    bool holds;
  };
  const Case cases[] = {
      {"untouched", [](PlayRun&, Clip&) {}, true},
      {"closed", [](PlayRun& r, Clip&) { r.e().closezoom(); }, false},
      {"another close-up", [](PlayRun& r, Clip&) { r.e().phitfun("mov2"); }, false},
      {"played on", [](PlayRun&, Clip& lock) { lock.gotoAndStop("open"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRun run;
    run.start();
    run.e().phitfun("mov3");
    ClipPtr lock = run.find("panell.lock");
    run.e().enablefalse();
    const auto wait = run.e().waitAt(lock);
    EXPECT_TRUE(run.e().inputOn());
    EXPECT_FALSE(lock->playing());
    c.then(run, *lock);
    EXPECT_EQ(wait.holds(run.e()), c.holds);
  }
}

// A bound member runs while its owner lives and is not disposed; its own arguments reach it when
// it takes them, bound ones instead when given.
TEST(Bound, CallsWhileTheOwnerLivesAndNeverOnceItIsDisposedOrGone) {
  struct Owner : Clip {
    std::vector<std::string> calls;
    void tap() { calls.push_back("tap"); }
    void answer(bool granted) { calls.push_back(granted ? "yes" : "no"); }
    void named(const std::string& n) { calls.push_back(n); }
  };
  auto owner = std::make_shared<Owner>();
  std::function<void()> tick = engine::bound(owner.get(), &Owner::tap);
  Handler press = engine::bound(owner.get(), &Owner::tap);
  std::function<void(bool)> reply = engine::bound(owner.get(), &Owner::answer);
  Handler spot = engine::bound(owner.get(), &Owner::named, std::string("mov3"));
  tick();
  press(Event{});
  reply(false);
  spot(Event{});
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"tap", "tap", "no", "mov3"}));
  owner->dispose();
  tick();
  reply(true);
  EXPECT_EQ(owner->calls.size(), 4u);
  owner.reset();
  tick();  // gone: nothing to call, nothing breaks
  press(Event{});
}

}  // namespace
}  // namespace qm::testing
