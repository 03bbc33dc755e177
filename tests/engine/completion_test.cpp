// Completion at "cong": stars and score from the play time, the flow's completion in between,
// then a new game's fields and a record stored empty.
#include <gtest/gtest.h>

#include "tests/engine/help_fixture.h"

namespace qm::testing {
namespace {

TEST(Completion, StarsAndScoreByPlayTime) {
  struct Case {
    int t, stars, score;
  };
  const std::vector<Case> cases = {{0, 5, 4600},    {600, 5, 4000}, {601, 4, 3999},
                                   {900, 4, 3700},  {901, 3, 3699}, {1200, 3, 3400},
                                   {1201, 0, 3399}, {4600, 0, 0},   {5000, 0, -400}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::RoomEngine::congStars(c.t, 600), c.stars) << c.t;
    EXPECT_EQ(engine::RoomEngine::congScore(c.t, 600), c.score) << c.t;
  }
}

TEST(Completion, TheFlowSeesThePlayBeforeTheRecordIsResetAndStoredEmpty) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  auto& sh = run.shell();
  e.timeCount = 601;
  e.setNum("procount", 40);
  e.enablefalse();
  int timeSeen = -1;
  bool recordSeen = false;
  run.flow->atSharedObject = [&] {
    timeSeen = e.timeCount;
    recordSeen = e.sharedobj.data && e.sharedobj.data->has("saved");
  };
  e.gameMc()->gotoAndStop(std::string_view("cong"));
  EXPECT_EQ(run.flow->calls, (std::vector<std::string>{"ClearShar", "shared_object 1 3999"}));
  EXPECT_EQ(timeSeen, 601);
  EXPECT_TRUE(recordSeen);
  EXPECT_EQ(sh.starCount, 4);
  EXPECT_EQ(sh.timeValue, 601);
  EXPECT_EQ(e.scoreValue, 3999);
  ASSERT_TRUE(e.mcGameCong);
  EXPECT_EQ(e.mcGameCong->parent(), e.gameMc()->child("congUI").get());
  EXPECT_EQ(e.mcGameCong->find("scorepan.score1")->text(), "3999");
  EXPECT_TRUE(e.inputOn());
  // Reset after: a new game's fields, and the shell's record for the episode is a new empty one.
  EXPECT_EQ(e.timeCount, 0);
  EXPECT_EQ(e.num("procount"), 0);
  ASSERT_TRUE(sh.Game[1]);
  EXPECT_TRUE(sh.Game[1]->empty());
  EXPECT_EQ(sh.Game[1], e.sharedobj.data);
}

TEST(Completion, ASecondCompletionReusesTheCachedClip) {
  HelpRun run;
  run.start();
  auto& e = run.e();
  e.timeCount = 100;
  e.gameMc()->gotoAndStop(std::string_view("cong"));
  ClipPtr first = e.mcGameCong;
  ASSERT_TRUE(first);
  EXPECT_EQ(run.shell().vq.at("vq_mcGameCong"), first);
  e.gameMc()->gotoAndStop(std::string_view("main1"));
  e.timeCount = 1300;
  e.gameMc()->gotoAndStop(std::string_view("cong"));
  EXPECT_EQ(e.mcGameCong, first);
  EXPECT_EQ(first->state(), 1);  // through its reset state and back
  EXPECT_EQ(first->find("scorepan.score1")->text(), "3300");
  EXPECT_EQ(run.shell().starCount, 0);
}

}  // namespace
}  // namespace qm::testing
