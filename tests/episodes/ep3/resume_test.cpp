// Episode 3 resumed from saved records: the call at its step, each room, each inner view, the
// tile puzzle and the finale, as a table; and a new game and a finished one.
#include <gtest/gtest.h>

#include "tests/episodes/ep3/ep3_play.h"

namespace qm::testing {
namespace {

struct Case {
  const char* what;
  const char* label;
  Fields fields;
  std::vector<int> strip;
  const char* scene;      // the scene play resumes on
  const char* clip;       // a clip of it ("" for none) ...
  const char* clipLabel;  // ... at this label
};

const Fields kRoom2 = {{"puzzle7", 3}, {"puzzle8", 2}, {"puzzle8a", 1}, {"tasvar1", 2}};

Fields with(Fields base, const Fields& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST(Ep3Resume, EachPlaceResumesWhereItWasLeft) {
  const Case cases[] = {
      {"the call waiting at a6", "zoom3", {{"zoom3", 5}}, {}, "zoom3", "callig", "a6"},
      {"the call waiting at a2", "zoom3", {{"zoom3", 1}}, {}, "zoom3", "callig", "a2"},
      {"the call heard to its end", "zoom3", {{"zoom3", 9}}, {}, "main1", "", ""},
      {"a call never heard, saved in a room", "main1", {{"zoom3", 0}}, {}, "zoom3", "", ""},
      {"room 1", "main1", {{"puzzle2", 1}}, {4}, "main1", "mc2", "a2"},
      {"room 2", "main2", with(kRoom2, {{"puzzle11", 1}}), {}, "main2", "mc11", ""},
      {"the tile puzzle", "zoom51", with(kRoom2, {{"puzzle16", 3}}), {}, "zoom51", "zm53", "a1"},
      {"left in the solved animation: back to a16",
       "zoom51",
       with(kRoom2, {{"puzzle16", 3}, {"puzzle51", 1}, {"puzzle15", 5}, {"puzzle30", 2}}),
       {},
       "main2",
       "panell",
       "a16"},
      {"the book", "zoom2", with(kRoom2, {{"tasvar2", 2}, {"puzzle16", 5}}), {}, "cong", "", ""},
      {"task 2 acknowledged, saved in a room",
       "main2",
       with(kRoom2, {{"tasvar2", 2}}),
       {},
       "cong",
       "",
       ""},
  };
  for (const Case& c : cases) {
    Ep3Play p;
    Fields kv = c.fields;
    p.resumeIn(c.label, kv, c.strip);
    // The record's own `zoom3` wins over the helper's.
    EXPECT_EQ(p.gc->sceneLabel(), c.scene) << c.what;
    if (*c.clip && *c.clipLabel) {
      EXPECT_EQ(p.label(c.clip), c.clipLabel) << c.what;
    }
    EXPECT_EQ(p.strip(), c.strip) << c.what;
  }
}

// Task 1 done but its board cut short: entering room 2 does not announce it again; the task
// button shows it, and its end acknowledges it.
TEST(Ep3Resume, APendingTaskOneWaitsForTheTaskButton) {
  Ep3Play p;
  p.resumeIn("main2", {{"puzzle7", 3}, {"puzzle8", 2}, {"puzzle8a", 1}, {"tasvar1", 1}});
  EXPECT_FALSE(p.find("taskcompl")->visible());
  p.press("gamebtn.mcGamePlayUI.taskl");
  EXPECT_TRUE(p.find("taskcompl")->visible());
  ASSERT_TRUE(p.waitFor([&] { return p.num("tasvar1") == 2; }, 15000));
  EXPECT_FALSE(p.find("taskcompl")->visible());
}

TEST(Ep3Resume, TheCallAtA6ShowsItsTextAndGoesOnWithT4) {
  Ep3Play p;
  p.resumeIn("zoom3", {{"zoom3", 5}});
  ASSERT_EQ(p.label("callig"), "a6");
  EXPECT_TRUE(p.shown("callig.txt2"));
  p.press("callig.t4");
  EXPECT_EQ(p.label("callig"), "a7");
  EXPECT_EQ(p.num("zoom3"), 6);
}

TEST(Ep3Resume, InnerViewsReopenAtTheStateReached) {
  struct View {
    const char* what;
    Fields fields;
    std::vector<int> strip;
    int item;
    const char* label;
  };
  const View views[] = {
      {"Sand clock, cut open", {{"puzzle10", 1}, {"ipuzzle1", 1}}, {10, 9}, 10, "a2"},
      {"Sand clock, Screws out",
       {{"puzzle10", 1}, {"ipuzzle1", 2}, {"ipuzzle1a", 1}, {"ipuzzle1b", 1}, {"Gobj2", 2}},
       {10, 11, 9},
       10,
       "a3"},
      {"Globe table, Lever in", {{"puzzle25", 1}, {"ipuzzle2", 1}}, {19, 17}, 19, "a2"},
  };
  for (const View& v : views) {
    Ep3Play p;
    p.resumeIn("main2", with(kRoom2, v.fields), v.strip);
    p.pressItem(v.item);
    EXPECT_EQ(p.label("panell.mc"), v.label) << v.what;
  }
}

TEST(Ep3Resume, ANewGameOpensOnTheCall) {
  Ep3Play p;
  p.fresh();
  EXPECT_EQ(p.gc->sceneLabel(), "zoom3");
  EXPECT_EQ(p.num("procount"), 0);
  ASSERT_TRUE(p.waitFor([&] { return p.label("callig") == "a2"; }, 20000));
  EXPECT_EQ(p.num("zoom3"), 1);
  EXPECT_EQ(p.gc->sharedobj.data->get("labelname").toText(), "zoom3");
}

}  // namespace
}  // namespace qm::testing
