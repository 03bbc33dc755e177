// Episode 2's resume: a record saved at each story step resumes where it belongs, and the room
// a resumed record passes through on its way sets nothing of itself up.
#include <gtest/gtest.h>

#include "tests/episodes/ep2/ep2_play.h"

namespace qm::testing {
namespace {

TEST(Ep2Resume, ARecordSavedAtEachStoryStepResumesWhereItBelongs) {
  struct Case {
    const char* what;
    const char* label;  // "" : no save
    Ep2Play::Fields record;
    const char* scene;
  } cases[] = {
      {"a new game: the intro", "", {}, "zoom1"},
      {"left during the intro", "zoom1", {}, "zoom1"},
      {"the intro seen, task 1 open", "main1", {{"puzzle20", 1}, {"panel1", 1}}, "main1"},
      {"task 1 done", "main1", {{"puzzle20", 1}, {"tasvar1", 2}, {"puzzle31", 1}}, "main1"},
      {"left in the path puzzle: the room it came from",
       "main1",
       {{"puzzle20", 1}, {"puzzle7", 2}, {"tasvar1", 2}},
       "main1"},
      {"task 2 done, the water not run: the second room",
       "main1",
       {{"puzzle20", 1}, {"puzzle7", 4}, {"tasvar2", 2}},
       "main2"},
      {"in the second room after the water",
       "main2",
       {{"puzzle20", 1}, {"puzzle7", 4}, {"puzzle34", 2}},
       "main2"},
      {"back in the first room after the water",
       "main1",
       {{"puzzle20", 1}, {"puzzle7", 4}, {"puzzle34", 2}},
       "main1"},
      {"the intro never seen, whatever else", "main2", {{"puzzle7", 4}}, "zoom1"},
      {"task 3 acknowledged: the closing scene",
       "main2",
       {{"puzzle20", 1}, {"tasvar3", 2}, {"puzzle34", 2}},
       "zoom1"},
      {"the closing scene seen", "zoom1", {{"puzzle20", 2}, {"tasvar3", 2}}, "cong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ep2Play p;
    p.resumeIn(c.label, c.record);
    EXPECT_EQ(p.gc->sceneLabel(), c.scene);
  }
}

TEST(Ep2Resume, TheRoomPassedThroughOnTheWaySetsNothingUp) {
  {
    // Resumed in room 1 with task 2 left unacknowledged and the water not run: room 2, with its
    // arrival page, and no board of room 1 left running over it.
    Ep2Play p;
    p.resumeIn("main1", {{"puzzle20", 1},
                         {"panel1", 1},
                         {"task1", 1},
                         {"puzzle7", 4},
                         {"tasvar1", 2},
                         {"tasvar2", 1},
                         {"panel2", 1}});
    ASSERT_EQ(p.gc->sceneLabel(), "main2");
    EXPECT_FALSE(p.at("taskcompl")->visible());
    EXPECT_EQ(p.gc->sharedobj.data->get("labelname").toText(), "main2");
    EXPECT_EQ(p.num("labclose"), 2);
    EXPECT_TRUE(p.at("stxt")->visible());
    EXPECT_EQ(p.at("stxt")->state(), 7);
  }
  // The intro resumed from room 1: the room's first page waits until the intro is over.
  Ep2Play q;
  q.resumeIn("main1", {});
  ASSERT_EQ(q.gc->sceneLabel(), "zoom1");
  EXPECT_TRUE(q.at("zm1")->playing());
}

TEST(Ep2Resume, ASaveThatKeepsOnlyItsSceneRestoresEveryFieldToZero) {
  Ep2Play p;
  p.resumeIn("main2", {{"puzzle20", 1}}, {3, 5});
  EXPECT_EQ(p.gc->currentlabel, "main2");
  EXPECT_EQ(p.strip(), (std::vector<int>{3, 5}));
  for (const char* k : {"puzzle1", "puzzle15", "puzzle33", "tasvar3", "pcount", "slide4"})
    EXPECT_EQ(p.num(k), 0) << k;
}

TEST(Ep2Resume, ASkipOfTheClosingSceneEndsTheEpisode) {
  for (int tasvar3 : {0, 2}) {
    SCOPED_TRACE(tasvar3);
    Ep2Play p;
    p.resumeIn("main2", {{"puzzle20", tasvar3 ? 1 : 0}, {"tasvar3", tasvar3}, {"puzzle34", 2}});
    ASSERT_EQ(p.gc->sceneLabel(), "zoom1");
    p.f.wait(500);
    p.press("zm1.skipbtn");
    EXPECT_EQ(p.gc->sceneLabel(), tasvar3 ? "cong" : "main1");
  }
}

}  // namespace
}  // namespace qm::testing
