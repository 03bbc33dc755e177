// Episode 1's dialogue and cutscene, played through the pack with taps on the stage.
#include <gtest/gtest.h>

#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

struct StoryPack : LoadedPack {
  ClipPtr zm2() const { return gc->gameMc()->child("zm2"); }
  void resume(const std::vector<std::pair<const char*, int>>& kv) { resumeIn("main1", kv); }
  int recorded(const char* key) { return f.shell().Game[1]->get(key).toInt(); }
};

TEST(Ep1Dialogue, ANewGameWaitsAtEachTextAndTheSkipOpensTheRoomForGood) {
  StoryPack p;
  p.load();
  p.handOver();
  ASSERT_EQ(p.gc->sceneLabel(), "zoom2");
  p.f.wait(1500);  // the opening animation
  ClipPtr zm2 = p.zm2();
  EXPECT_EQ(zm2->currentLabel(), "a2");
  EXPECT_EQ(p.gc->num("puzzle12"), 1);
  EXPECT_EQ(p.recorded("puzzle12"), 1);
  EXPECT_TRUE(zm2->child("txt1")->visibleOnStage());
  EXPECT_EQ(p.f.sound().playing("episode").value_or(""), "sound38_1");
  for (int text = 1; text <= 2; ++text) {
    tap(p.f, zm2->child("t" + std::to_string(text)));
    p.f.wait(3000);
  }
  EXPECT_EQ(zm2->currentLabel(), "a4");
  EXPECT_EQ(p.gc->num("puzzle12"), 3);
  tap(p.f, zm2->child("skipbtn"));
  EXPECT_EQ(p.gc->sceneLabel(), "main1");
  EXPECT_EQ(p.recorded("puzzle12"), 9);
}

TEST(Ep1Dialogue, ResumeLandsOnTheStepReached) {
  struct Case {
    std::vector<std::pair<const char*, int>> record;
    const char* scene;
    const char* step;  // "" when the dialogue is not shown
    int puzzle12;
  };
  const std::vector<Case> cases = {
      {{{"puzzle12", 5}}, "zoom2", "a6", 5},
      {{{"puzzle12", 8}}, "zoom2", "a9", 8},
      {{{"puzzle12", 9}}, "main1", "", 9},
      {{{"puzzle12", 10}, {"puzzle11", 2}, {"cutscene1", 1}, {"tasvar1", 2}}, "zoom2", "a11", 10},
  };
  for (const auto& c : cases) {
    StoryPack p;
    p.load();
    p.resume(c.record);
    p.f.wait(100);
    EXPECT_EQ(p.gc->sceneLabel(), c.scene);
    if (*c.step) {
      EXPECT_EQ(p.zm2()->currentLabel(), c.step);
    }
    EXPECT_EQ(p.gc->num("puzzle12"), c.puzzle12);
  }
}

TEST(Ep1Dialogue, AfterTheDuelItRunsOnToTheEndingAndCong) {
  StoryPack p;
  p.load();
  p.resume({{"puzzle12", 9}, {"puzzle11", 2}, {"cutscene1", 1}, {"tasvar1", 2}});
  ASSERT_EQ(p.gc->sceneLabel(), "zoom2");
  ClipPtr zm2 = p.zm2();
  EXPECT_FALSE(zm2->child("skipbtn")->visible());  // no skip once the duel is over
  p.f.wait(50);  // the scripts bound on the state shown run at the next frame
  EXPECT_EQ(zm2->currentLabel(), "a10");  // through the recorded steps at once
  EXPECT_FALSE(p.gc->inputOn());          // the closing animation runs locked
  p.f.wait(3000);
  EXPECT_EQ(zm2->currentLabel(), "a11");
  EXPECT_EQ(p.recorded("puzzle12"), 10);
  EXPECT_TRUE(p.gc->inputOn());
  tap(p.f, zm2->child("t9"));
  p.f.wait(2000);
  EXPECT_EQ(p.gc->sceneLabel(), "cong");
  // The congratulation shows and the episode's progress starts afresh after it.
  EXPECT_TRUE(p.gc->mcGameCong);
  EXPECT_EQ(p.gc->num("puzzle12"), 0);
}

TEST(Ep1Cutscene, PlaysOnceAndLeadsToTheDuel) {
  StoryPack p;
  p.load();
  p.resume({{"puzzle12", 9}, {"tasvar1", 1}});
  ASSERT_EQ(p.gc->sceneLabel(), "zoom3");
  p.f.wait(50);
  ClipPtr zm3 = p.gc->gameMc()->child("zm3");
  ASSERT_TRUE(zm3);
  EXPECT_TRUE(zm3->playing()) << zm3->state();
  EXPECT_FALSE(p.gc->inputOn());
  // It plays to its end at "a2", a few seconds at the stage's frame rate, then opens the duel.
  const double seconds = zm3->stateOf("a2") / p.f.host->player().stage().frameRate();
  EXPECT_GE(seconds, 4.0);  // long enough to follow
  p.f.wait(static_cast<int>(seconds * 1000) - 200);
  EXPECT_EQ(p.gc->sceneLabel(), "zoom3");
  EXPECT_FALSE(p.gc->inputOn());
  p.f.wait(500);
  EXPECT_EQ(p.gc->sceneLabel(), "zoom1");
  EXPECT_EQ(p.recorded("cutscene1"), 1);
  EXPECT_EQ(p.recorded("labelname"), 0);  // a text key: not a number
  EXPECT_EQ(p.f.shell().Game[1]->get("labelname").toText(), "zoom1");
  // Entering it again once seen goes straight on.
  p.gc->gotoScene("zoom3");
  p.f.wait(50);
  EXPECT_EQ(p.gc->sceneLabel(), "zoom1");
}

}  // namespace
}  // namespace qm::testing
