// Episode 1 on the engine: the hand-over, the resume rules and the record rules.
#include <gtest/gtest.h>

#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"
#include "tests/episodes/ep1/room_play.h"

namespace qm::testing {
namespace {

using EngineT = EngineRun<ep1::Rgamecontainer1>;

// Kept behind a shared reference, so a test can hold on to a record and later compare its address
// with the one the engine or the shell holds.
RecordRef recordOf(std::initializer_list<std::pair<const char*, Value>> kv) {
  auto r = makeRecord();
  for (const auto& [k, v] : kv) r->set(k, v);
  return r;
}

// Follows an empty record through handOver: play ends at zoom2 with the live record filled in,
// while the stored file must still hold Game1 as it was before play.
TEST(Ep1HandOver, EmptyRecordStartsAtTheFirstSceneAndStoresAnEmptyGame1) {
  EngineT run;
  run.build();
  run.handOver();
  // The scene passes "main1" (which records itself) and rule 1 moves it to the opening dialogue.
  EXPECT_EQ(run.scene(), "zoom2");
  auto& sh = run.shell();
  ASSERT_TRUE(sh.Game[1]);
  // Addresses are compared, not contents: engine and shell must hold one record, so what the
  // engine writes needs no copying back.
  EXPECT_EQ(sh.Game[1].get(), run.gc->sharedobj.data.get());
  EXPECT_EQ(sh.Game[1]->get("labelname").toText(), "zoom2");
  EXPECT_EQ(sh.Game[1]->get("saved").toText(), "saved");
  // The range file holds the cleared record, written before play recorded anything.
  auto file = sh.svc.storage.read("File1to10.conf");
  // Stops the test here when the file is absent, because the next line dereferences the result.
  ASSERT_TRUE(file);
  auto parsed = fromJson(std::string(file->begin(), file->end()));
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(parsed->record()->get("Game1").isRecord());
  // The live record already has labelname "zoom2" by now, so an empty Game1 here proves the file
  // was written earlier and not refreshed since.
  EXPECT_TRUE(parsed->record()->get("Game1").record()->empty());
}

TEST(Ep1HandOver, SecondMoveToStartBuildsNothingAgain) {
  EngineT run;
  run.build();
  int starts = 0;
  run.shell().Game[1] = makeRecord();
  // Calling getAccess without handOver leaves the game at "start", where the title page can be
  // examined.
  run.gc->getAccess(run.shell(), "english", 1);
  ASSERT_EQ(run.scene(), "start");
  ClipPtr first = run.gc->titilepage;
  run.gc->gameMc()->gotoAndStop(std::string_view("start"));
  // Compares clip addresses: a title page built a second time would be another object, even if it
  // looked the same.
  EXPECT_EQ(run.gc->titilepage, first);
  (void)starts;
}

// One row of the resume table. A key left out of fields is not put in the record at all and is
// restored as 0.
struct ResumeCase {
  const char* name;
  std::vector<std::pair<const char*, int>> fields;
  const char* labelname;
  const char* scene;
};

TEST(Ep1Resume, RulesAsTable) {
  // The rows also fix which rule wins. puzzle12 at 11 leads to "cong" although tasvar1 is 1 and
  // puzzle11 is 2, and puzzle12 at 3 leads to "zoom2" although the record names "main2".
  const std::vector<ResumeCase> cases = {
      {"dialogue finished, room 1", {{"puzzle12", 9}, {"tasvar1", 0}}, "main1", "main1"},
      {"task done, cutscene unseen",
       {{"puzzle12", 9}, {"tasvar1", 1}, {"cutscene1", 0}},
       "main1",
       "zoom3"},
      {"cutscene seen, duel open",
       {{"puzzle12", 9}, {"cutscene1", 1}, {"puzzle11", 1}},
       "main2",
       "zoom1"},
      {"duel won, closing dialogue",
       {{"puzzle12", 9}, {"cutscene1", 1}, {"puzzle11", 2}},
       "main2",
       "zoom2"},
      {"finished, whatever else",
       {{"puzzle12", 11}, {"tasvar1", 1}, {"puzzle11", 2}},
       "main1",
       "cong"},
      {"opening dialogue open", {{"puzzle12", 3}}, "main2", "zoom2"},
      {"room 2 resumes there", {{"puzzle12", 9}}, "main2", "main2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each row, so progress restored for one case cannot decide the scene of
    // the next.
    EngineT run;
    run.build();
    auto rec = recordOf({{"saved", Value("saved")}, {"labelname", Value(c.labelname)}});
    for (const auto& [k, v] : c.fields) rec->set(k, Value(v));
    run.shell().Game[1] = rec;
    run.handOver();
    EXPECT_EQ(run.scene(), c.scene);
  }
}

// Records saved at each step of a play, resumed on the real pack: where the game goes on and
// what it shows there.
TEST(Ep1Resume, PlayedRecordsResumeWhereTheyWereLeft) {
  struct Case {
    const char* name;
    const char* labelname;
    Fields fields;
    const char* scene;
    // An empty string skips the check of the dialogue's label.
    const char* storyState = "";  // zm2's label in the dialogue
    // 0 opens no close-up, and closeUpState is then not looked at.
    int openCloseUp = 0;          // a close-up to open in the room, and the state it shows
    const char* closeUpState = "";
    // 0 skips both the wait and the tasvar1 check, so a tasvar1 expectation needs a wait beside
    // it.
    int waitMs = 0;  // then, after this long: tasvar1
    int tasvar1 = 0;
  };
  const Fields done = {{"puzzle12", 9}, {"panel1", 1}, {"task1", 1}, {"procount", 40}};
  // Works on a copy, so done stays the same for the other rows. Extras go at the end, which
  // matters for a repeated key: the closing dialogue's row lists puzzle12 as 9 and then 10, and
  // its expected "a11" belongs to 10.
  auto with = [&](Fields extra) {
    Fields f = done;
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
  };
  const std::vector<Case> cases = {
      {"opening dialogue at its fourth text", "zoom2", {{"puzzle12", 4}}, "zoom2", "a5"},
      {"the room before any step", "main1", done, "main1"},
      {"close-up 3 at its second lock", "main1", with({{"puzzle3", 2}}), "main1", "", 3, "a3"},
      {"close-up 4 with the Battery left", "main1",
       with({{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}}), "main1", "", 4, "a2"},
      {"close-up 6 waiting for the Battery", "main1", with({{"puzzle6", 1}}), "main1", "", 6, "a2"},
      {"close-up 7 at its second switch", "main1",
       with({{"puzzle5", 1}, {"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle7", 1}}), "main1", "", 7,
       "a4"},
      {"the door's animation cut off", "main1",
       with({{"puzzle5", 1}, {"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle7", 2}}), "main1", "", 0, "",
       2500, 1},
      // Task 1 done but not acknowledged: the cutscene at once, the acknowledgement skipped.
      {"task 1 done", "main1",
       with({{"puzzle5", 1},
             {"puzzle6", 2},
             {"puzzle6a", 1},
             {"puzzle7", 2},
             {"puzzle7a", 1},
             {"tasvar1", 1}}),
       "zoom3", "", 0, "", 6000, 1},
      {"in the cutscene", "zoom3", with({{"tasvar1", 2}}), "zoom3"},
      {"in the duel", "zoom1", with({{"tasvar1", 2}, {"cutscene1", 1}}), "zoom1"},
      {"the duel won", "zoom1", with({{"tasvar1", 2}, {"cutscene1", 1}, {"puzzle11", 2}}), "zoom2",
       "a10"},
      {"in the closing dialogue", "zoom2",
       with({{"tasvar1", 2}, {"cutscene1", 1}, {"puzzle11", 2}, {"puzzle12", 10}}), "zoom2", "a11"},
      {"finished", "zoom2",
       with({{"tasvar1", 2}, {"cutscene1", 1}, {"puzzle11", 2}, {"puzzle12", 11}}), "cong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoomPlay p;
    p.load();
    p.resumeIn(c.labelname, c.fields, true);
    // An assertion that ends the whole test, since the lookups below dereference clips that belong
    // to the expected scene.
    ASSERT_EQ(p.gc->sceneLabel(), c.scene);
    // Completion leaves the record empty; every other scene is recorded as the one to resume.
    if (std::string_view(c.scene) != "cong") {
      // The label may differ from the one handed in: the "task 1 done" row resumes from "main1"
      // and must now be recorded as "zoom3".
      EXPECT_EQ(p.f.shell().Game[1]->get("labelname").toText(), c.scene);
    }
    p.f.wait(100);  // the dialogue's first script runs at the next frame
    if (*c.storyState) {
      EXPECT_EQ(p.find("zm2")->currentLabel(), c.storyState);
    }
    // Wrapped in a string_view because comparing two char pointers would compare addresses, not
    // text.
    if (std::string_view(c.scene) == "zoom3") {
      // Nothing of the room's task panel comes along, and the bar shows the task done.
      EXPECT_FALSE(p.find("taskcompl")->visible());
      // Both rows that land here start with procount 40, yet the bar has to read 100.
      EXPECT_EQ(p.gc->mcGamePlayUI->find("progressbar.Txt")->text(), "100");
    }
    if (c.openCloseUp) {
      EXPECT_FALSE(p.panell()->visible());
      // Opens the close-up by a tap on its spot in the room, which is why the panel is first
      // checked to be hidden.
      p.open(c.openCloseUp);
      ASSERT_NE(p.sc(c.openCloseUp), nullptr);
      EXPECT_EQ(p.sc(c.openCloseUp)->currentLabel(), c.closeUpState);
    }
    if (c.waitMs) {
      p.f.wait(c.waitMs);
      EXPECT_EQ(p.num("tasvar1"), c.tasvar1);
      if (std::string_view(c.scene) == "zoom3") {
        EXPECT_FALSE(p.find("taskcompl")->visible());
      }
    }
  }
}

TEST(Ep1Resume, FromAPuzzleScreenReturnsToTheSceneRecordedBefore) {
  EngineT run;
  run.build();
  run.shell().Game[1] =
      recordOf({{"saved", Value("saved")}, {"labelname", Value("main2")}, {"puzzle12", Value(9)}});
  run.handOver();
  // Goes to the puzzle screen directly, past the resume rules, so the label left by the hand-over
  // is what must survive.
  run.gc->gameMc()->gotoAndStop(std::string_view("zoom51"));  // records nothing
  EXPECT_EQ(run.shell().Game[1]->get("labelname").toText(), "main2");
}

TEST(Ep1Record, RestoreOfAMinimalRecord) {
  EngineT run;
  run.build();
  run.shell().Game[1] = recordOf({{"saved", Value("saved")}, {"labelname", Value("main1")}});
  // Stops at getAccess, so currentlabel still reads the recorded "main1"; a full hand-over with
  // puzzle12 at 0 goes on to the opening dialogue.
  run.gc->getAccess(run.shell(), "english", 1);
  auto& e = *run.gc;
  // Walks the field tables instead of naming keys, so a newly added field is covered too; the key
  // is printed on failure.
  for (const auto& [k, v] : e.fields().ints()) EXPECT_EQ(v, 0) << k;
  for (const auto& [k, v] : e.fields().bools()) EXPECT_FALSE(v) << k;
  EXPECT_EQ(e.num("incval"), 0);  // 7 only after a reset
  EXPECT_EQ(e.timeCount, 0);
  EXPECT_EQ(e.currentlabel, "main1");
}

TEST(Ep1Record, ArraysAreSharedWithTheShellsRecord) {
  EngineT run;
  run.build();
  // Held here so its address can be compared with the engine's list after the restore.
  auto inv = makeArray({Value(3), Value(1)});
  run.shell().Game[1] = recordOf({{"saved", Value("saved")},
                                  {"labelname", Value("main1")},
                                  {"invFrameHint", Value(inv)},
                                  {"timeCount", Value(75)},
                                  {"toturial4", Value(true)},
                                  {"puzzle4", Value(2)}});
  run.gc->getAccess(run.shell(), "english", 1);
  auto& e = *run.gc;
  EXPECT_EQ(e.invFrameHint.get(), inv.get());
  EXPECT_EQ(e.timeCount, 75);
  EXPECT_TRUE(e.toturial4);
  EXPECT_EQ(e.num("puzzle4"), 2);
  // A list the record lacks keeps the field's own.
  ArrayRef shown = e.arrShownHint;
  // Tests the pointer first, so a null list fails the check instead of being dereferenced.
  EXPECT_TRUE(shown && shown->empty());
  // A progress write changes the shell's Game1 at once.
  e.setNum("puzzle5", 1);
  EXPECT_EQ(run.shell().Game[1]->get("puzzle5").toInt(), 1);
}

TEST(Ep1Record, ResetsIsIdempotentAndLeavesTheRecord) {
  EngineT run;
  run.build();
  run.shell().Game[1] = recordOf({{"saved", Value("saved")},
                                  {"labelname", Value("main2")},
                                  {"collected1", Value(true)},
                                  {"puzzle3", Value(4)}});
  run.gc->getAccess(run.shell(), "english", 1);
  auto& e = *run.gc;
  e.resets();
  // Copies, taken between the two resets; references would compare the tables with themselves.
  auto ints = e.fields().ints();
  auto bools = e.fields().bools();
  e.resets();
  EXPECT_EQ(ints, e.fields().ints());
  EXPECT_EQ(bools, e.fields().bools());
  EXPECT_EQ(e.num("incval"), 7);
  EXPECT_EQ(e.num("puzzle3"), 0);
  EXPECT_TRUE(e.flag("collected1"));  // the one restored key resets leaves alone
  EXPECT_EQ(e.currentlabel, "main1");
  // The engine's puzzle3 is 0 while the record keeps 4: resets changes the fields without the
  // write to the record that setNum makes.
  EXPECT_EQ(run.shell().Game[1]->get("puzzle3").toInt(), 4);
}

TEST(Ep1Record, CleanHandsTheShellANewEmptyRecord) {
  EngineT run;
  run.build();
  // Keeping this reference holds the old record alive, so its address cannot be reused by the new
  // one and spoil the comparisons below.
  auto old = recordOf({{"saved", Value("saved")}, {"labelname", Value("main1")}});
  run.shell().Game[1] = old;
  run.shell().ssst = 1;
  run.gc->getAccess(run.shell(), "english", 1);
  run.gc->sharedobj.clear();
  EXPECT_NE(run.gc->sharedobj.data.get(), old.get());
  EXPECT_TRUE(run.gc->sharedobj.data->empty());
  // Clearing must replace the record in the engine and in the shell together, or later progress
  // would go to a record the shell no longer holds.
  EXPECT_EQ(run.shell().Game[1].get(), run.gc->sharedobj.data.get());
  EXPECT_EQ(run.gc->bbj.get(), old.get());
}

TEST(Ep1Items, NamesByLanguageWithItems3To5Shared) {
  using R = ep1::Rgamecontainer1;
  EXPECT_EQ(R::itemNameTables().size(), 26u);
  EXPECT_EQ(R::itemName(1, 6), "Access Card");
  EXPECT_EQ(R::itemName(3, 6), "carte d'accès");
  // Items run from 1 to 8; the numbers just outside, 0 and 9, give an empty name.
  EXPECT_EQ(R::itemName(1, 0), "");
  EXPECT_EQ(R::itemName(1, 9), "");
  // A language number with no table gives the English name.
  EXPECT_EQ(R::itemName(99, 1), "Dustbin");
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(R::itemName(n, 3), R::itemName(n, 4));
    EXPECT_EQ(R::itemName(n, 4), R::itemName(n, 5));
    // No name within range is empty, so an empty result can be read as an item number out of
    // range.
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(R::itemName(n, i).empty());
  }
}

}  // namespace
}  // namespace qm::testing
