// Close-ups written as rows, on the office: each row kind bound when its close-up opens, the jump
// on a passed state, and cue rows.
#include <gtest/gtest.h>

#include "tests/engine/rooms_pack.h"

namespace qm::testing {
namespace {

constexpr int kCard = FixtureRooms::kCard;
constexpr int kFlightMs = 1500;

// The desk's pickup and step, the reader's drop, and the jump on once each is passed.
TEST(CloseUpSteps, APickupADropAndAStepAreArmedAndPassedStatesJumpOn) {
  RoomsPack p;
  p.start();
  auto& e = *p.gc;
  p.openCloseUp(1);
  EXPECT_TRUE(p.at("panell.n1.card")->visible());
  p.press("panell.n1.card");  // the pickup
  p.f.wait(kFlightMs);
  EXPECT_EQ(e.num("puzzle1"), 1);
  EXPECT_EQ(p.strip(), std::vector<int>{kCard});
  p.press("panell.n1.drawer");  // the step armed the drawer
  p.f.wait(600);
  EXPECT_EQ(e.num("drawer"), 1);
  p.press("panell.but");
  p.openCloseUp(1);
  EXPECT_FALSE(p.at("panell.n1.card")->visible());  // taken: it stays gone
  p.press("panell.but");
  p.openCloseUp(2);
  EXPECT_EQ(p.at("panell.n2.reader")->currentLabel(), "a1");
  p.drag(p.slotOf(kCard), RoomsPack::centre(*p.at("panell.n2.reader")));  // the drop
  EXPECT_EQ(e.num("puzzle2"), 1);
  p.f.wait(1000);
  p.press("panell.but");
  p.openCloseUp(2);
  EXPECT_EQ(p.at("panell.n2.reader")->currentLabel(), "done");  // passed: it jumps on
}

// The safe's code lock is armed until it opens, and opened it jumps on.
TEST(CloseUpSteps, ACodeLockIsArmedUntilItsStateIsPassed) {
  RoomsPack p;
  p.start();
  p.openCloseUp(3);
  ClipPtr wheel = p.at("panell.n3.safe.w1");
  ASSERT_TRUE(wheel);
  const int before = wheel->state();
  p.press("panell.n3.safe.b1");
  EXPECT_NE(wheel->state(), before);
  p.press("panell.but");
  p.gc->setNum("puzzle3", 1);
  p.openCloseUp(3);
  EXPECT_EQ(p.at("panell.n3.safe")->currentLabel(), "opened");
}

// A tap row plays the state clip on from its label and records the step; a cue row sounds as the
// run reaches its state.
TEST(CloseUpSteps, ATapPlaysOnAndACueRowSoundsOnTheWay) {
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    e.play.closeUpSteps[1].rows = {
        {"a1", "puzzle2", 1, "done", {engine::tap("", "puzzle2", "a1")}}};
    e.play.closeUpSteps[1].cues = {{"3", "slide"}};
  });
  p.openCloseUp(2);
  ClipPtr reader = p.at("panell.n2.reader");
  p.press(reader);
  EXPECT_EQ(p.gc->num("puzzle2"), 1);
  p.f.wait(1000);
  EXPECT_EQ(reader->currentLabel(), "done");
  EXPECT_EQ(p.f.sound().plays("slide_1"), 1);
}

// A message spot binds the state clip's `hit`, the spark moves into its `spark`.
TEST(CloseUpSteps, AMessageSpotAndTheSparkGoToTheStateClipsOwnHolders) {
  RoomsPack p;
  p.start([](FixtureRooms& e) {
    e.play.closeUpSteps[1].rows = {{"a1", "", 1, "", {engine::spark(), engine::messageSpot(1)}}};
  });
  auto& e = *p.gc;
  p.openCloseUp(2);
  ClipPtr reader = p.at("panell.n2.reader");
  for (const char* name : {"spark", "hit"}) {  // the spot on top
    ClipPtr c = Clip::make(reader->context(), 1, {}, 60, 40);
    c->setName(name);
    reader->addChild(c);
  }
  e.moviefun();  // bound again, now with the holders in place
  ASSERT_FALSE(e.sparks.empty());
  EXPECT_EQ(e.sparks.front()->parent(), reader->child("spark").get());
  EXPECT_TRUE(e.sparks.front()->visible());
  p.press(reader->child("hit"));
  ClipPtr m = p.at("Mtxt");
  EXPECT_TRUE(m->visible());
  EXPECT_EQ(m->state(), 1);
}

// A row's first arms run each time its state shows, passed or not; a message shows at once; a
// reach row records its step and goes on; a state that does not wait leaves input as it was.
TEST(CloseUpSteps, FirstArmsAMessageAReachAndAStateThatDoesNotWait) {
  int firsts = 0;
  RoomsPack p;
  p.start([&firsts](FixtureRooms& e) {
    using engine::StepRow;
    auto inputOff = [](engine::RoomEngine& g, const ClipPtr&) { g.enablefalse(); };
    e.play.closeUpSteps[1].rows = {
        StepRow{
            .label = "a1",
            .field = "puzzle2",
            .passedAt = 2,
            .next = "done",
            .arms = {engine::message(1), engine::step(inputOff), engine::reach("puzzle2", 1, "4")},
            .first = {engine::step([&firsts](engine::RoomEngine&, const ClipPtr&) { ++firsts; })}},
        StepRow{.label = "4", .field = "", .next = "", .arms = {}, .waits = false}};
  });
  auto& e = *p.gc;
  p.openCloseUp(2);
  ClipPtr reader = p.at("panell.n2.reader");
  EXPECT_GE(firsts, 1);
  EXPECT_TRUE(p.at("Mtxt")->visible());
  EXPECT_EQ(e.num("puzzle2"), 1);
  p.f.wait(100);
  EXPECT_EQ(reader->state(), 4);
  EXPECT_FALSE(reader->playing());
  EXPECT_FALSE(e.inputOn());  // a waiting state would have turned it on
  e.enabletrue();
  p.press("panell.but");
  e.setNum("puzzle2", 2);
  const int before = firsts;
  p.openCloseUp(2);
  EXPECT_GT(firsts, before);  // passed, and still run
  EXPECT_EQ(p.at("panell.n2.reader")->currentLabel(), "done");
}

// A row's `first` arms run each time its state is reached, passed or not; a cue of no sound
// ends the cue playing as the run reaches its state.
TEST(CloseUpSteps, FirstArmsRunOnAPassedStateAndAnEmptyCueStopsTheCue) {
  int reached = 0;
  RoomsPack p;
  p.start([&](FixtureRooms& e) {
    e.play.closeUpSteps[1].rows = {
        {"a1",
         "puzzle2",
         1,
         "done",
         {engine::tap("", "puzzle2", "a1")},
         false,
         {engine::step([&](engine::RoomEngine&, const ClipPtr&) { ++reached; })}}};
    e.play.closeUpSteps[1].cues = {{"2", "slide"}, {"3", ""}};
  });
  p.openCloseUp(2);
  const int armed = reached;
  EXPECT_GE(armed, 1);
  ClipPtr reader = p.at("panell.n2.reader");
  p.press(reader);
  p.f.wait(1000);
  EXPECT_EQ(reader->currentLabel(), "done");
  // The cue's channel: played at state 2, stopped at 3, and nothing played after.
  std::vector<sound::SoundEntry> cue;
  for (const auto& s : p.f.sound().entries())
    if (s.channel == engine::RoomEngine::kCueChannel) cue.push_back(s);
  ASSERT_GE(cue.size(), 2u);
  EXPECT_EQ(cue[cue.size() - 2].className, "slide_1");
  EXPECT_EQ(cue.back().kind, sound::SoundEntry::Kind::Stop);
  p.press("panell.but");
  p.openCloseUp(2);
  EXPECT_GT(reached, armed);  // passed, and still run
  EXPECT_EQ(reader->currentLabel(), "done");
}

}  // namespace
}  // namespace qm::testing
