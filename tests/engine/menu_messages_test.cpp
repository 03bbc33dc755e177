// The in-game menu's drop and the message pop-ups' times.
#include <gtest/gtest.h>

#include "tests/engine/help_fixture.h"

namespace qm::testing {
namespace {

TEST(Messages, EachHidesAfterItsOwnDelay) {
  // The route counts as well as the number: message 2 hides after 3000 ms from hitHandler but
  // after 4000 ms from MFuntxt.
  struct Case {
    const char* how;
    int n, ms;
  };
  const std::vector<Case> cases = {
      {"hit", 2, 3000}, {"hit", 3, 4000}, {"hit", 20, 4000}, {"code", 2, 4000}, {"code", 9, 4000}};
  for (const auto& c : cases) {
    HelpRun run;
    run.start();
    auto& e = run.e();
    ClipPtr m = run.at("Mtxt");
    if (std::string(c.how) == "hit")
      e.hitHandler(c.n)(Event{});
    else
      e.MFuntxt(c.n);
    EXPECT_TRUE(m->visible()) << c.how << c.n;
    EXPECT_EQ(m->state(), c.n);
    // Looks 10 ms either side of the delay: a 3000 ms message must still show at 2990 ms and be
    // gone at 3010 ms.
    run.f.wait(c.ms - 10);
    EXPECT_TRUE(m->visible()) << c.how << c.n;
    run.f.wait(20);
    EXPECT_FALSE(m->visible()) << c.how << c.n;
  }
}

TEST(Messages, AnEarlierDelayHidesALaterMessageAndAHintRequestHidesItAtOnce) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  ClipPtr m = run.at("Mtxt");
  e.hitFun(5);
  run.f.wait(3000);
  // By its own delay this second message would stay until 7000 ms, so finding it hidden at 4010 ms
  // shows that the first tap's timer still runs.
  e.hitFun(5);
  run.f.wait(1010);  // 4000 ms after the first tap
  EXPECT_FALSE(m->visible());
  e.hitFun(6);
  e.requestHint();
  EXPECT_FALSE(m->visible());
}

TEST(Menu, DropsFromY150InPointEightSecondsWithNoInputAndStopsTheClock) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  ClipPtr menu = e.settingMc;
  ASSERT_TRUE(menu);
  menu->setY(0);
  // Left alone this message would stay for 4000 ms, so when it is hidden after 500 ms the menu tap
  // must have cleared it.
  e.MFuntxt(5);
  run.f.wait(500);
  const int before = e.timeCount;
  tap(run.f, e.mcGamePlayUI->child("Menu"));
  EXPECT_TRUE(menu->visible());
  EXPECT_DOUBLE_EQ(menu->y(), 150);
  EXPECT_FALSE(run.at("Mtxt")->visible());  // shown hints and messages are cleared
  run.f.wait(400);
  EXPECT_FALSE(e.inputOn());
  EXPECT_GT(std::abs(menu->y()), 0.0);
  // A tap on the menu meanwhile does nothing.
  tap(run.f, menu->child("cbtn"));
  EXPECT_TRUE(menu->visible());
  // With the 400 ms above this makes 850 ms, just past the 800 ms drop.
  run.f.wait(450);
  EXPECT_TRUE(e.inputOn());
  EXPECT_DOUBLE_EQ(menu->y(), 0);
  run.f.wait(3000);
  EXPECT_EQ(e.timeCount, before);  // the clock stands while the menu shows
  tap(run.f, menu->child("cbtn"));
  EXPECT_FALSE(menu->visible());
  run.f.wait(1000);
  EXPECT_EQ(e.timeCount, before + 1);
}

TEST(Menu, ThePuzzleBarsButtonShowsItWhereItRested) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  // A height that is neither 0 nor the drop's 150, so a drop or a reset would show.
  e.settingMc->setY(42);
  e.onclickMenuSET();
  EXPECT_TRUE(e.settingMc->visible());
  EXPECT_DOUBLE_EQ(e.settingMc->y(), 42);
  EXPECT_TRUE(e.inputOn());
}

}  // namespace
}  // namespace qm::testing
