// Episode 4 resumed from saved records on the engine's test harness: the scene a record opens,
// the restore of a record with keys missing, and the completion that clears it.
#include <gtest/gtest.h>

#include "episodes/ep4/rgamecontainer4.h"
#include "shell/app_shell.h"
#include "tests/engine/engine_fixture.h"

namespace qm::testing {
namespace {

using EngineT = EngineRun<ep4::Rgamecontainer4>;

std::vector<std::string> ep4Labels() {
  return {"add",   "empty", "start",  "game",   "main1", "main2",
          "zoom1", "zoom2", "zoom13", "zoom14", "cong"};
}

struct Ep4Run : EngineT {
  void resume(const char* labelname, const std::vector<std::pair<const char*, int>>& kv) {
    build(ep4Labels());
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value(labelname));
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    shell().Game[4] = rec;
    handOver(4);
  }
};

TEST(Ep4Resume, TheSceneARecordOpens) {
  struct Case {
    const char* name;
    const char* labelname;
    std::vector<std::pair<const char*, int>> fields;
    const char* scene;
  };
  const std::vector<Case> cases = {
      {"a new game's room", "main1", {}, "main1"},
      {"the second room", "main2", {{"tasvar1", 2}}, "main2"},
      {"on the board", "zoom2", {{"tasvar1", 2}, {"puzzle10", 3}}, "zoom2"},
      {"in a reader", "zoom13", {}, "zoom13"},
      {"in the other reader", "zoom14", {{"tasvar1", 2}}, "zoom14"},
      {"the device half run", "main2", {{"tasvar1", 2}, {"puzzle26", 1}, {"puzzle14", 0}}, "main2"},
      // Task 2 done, acknowledged or not: the cutscene, whatever scene was saved.
      {"task 2 done", "main2", {{"tasvar1", 2}, {"puzzle26", 3}, {"tasvar2", 1}}, "zoom1"},
      {"task 2 acknowledged", "main1", {{"tasvar1", 2}, {"tasvar2", 2}}, "zoom1"},
      // Task 1 left done but unacknowledged: the room it was left in.
      {"task 1 unacknowledged", "main2", {{"tasvar1", 1}, {"puzzle33", 2}}, "main2"},
      {"in the cutscene", "zoom1", {{"tasvar2", 2}, {"cutscene1", 1}}, "cong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ep4Run run;
    run.resume(c.labelname, c.fields);
    EXPECT_EQ(run.scene(), c.scene);
  }
}

TEST(Ep4Resume, MissingKeysRestoreAsZeroAndTheListsStayTheirOwn) {
  Ep4Run run;
  run.resume("main1", {{"puzzle4", 2}});
  auto& e = *run.gc;
  EXPECT_EQ(e.num("puzzle4"), 2);
  EXPECT_EQ(e.num("puzzle9"), 0);
  EXPECT_FALSE(e.flag("clue7"));
  EXPECT_EQ(e.num("Gobj1"), 0);
  EXPECT_TRUE(e.invFrameHint && e.invFrameHint->empty());
  EXPECT_TRUE(e.arrShownHint && e.arrShownHint->empty());
}

TEST(Ep4Resume, TheCutsceneEndsInCongWhichReportsAndClearsTheRecord) {
  Ep4Run run;
  run.resume("zoom1", {{"tasvar2", 2}, {"cutscene1", 1}, {"timeCount", 601}});
  ASSERT_EQ(run.scene(), "cong");
  auto& sh = run.shell();
  // Cleared: the next start is a new game.
  ASSERT_TRUE(sh.Game[4]);
  EXPECT_FALSE(sh.Game[4]->has("saved"));
  EXPECT_EQ(run.gc->num("cutscene1"), 0);
  EXPECT_EQ(run.gc->currentlabel, "main1");
}

}  // namespace
}  // namespace qm::testing
