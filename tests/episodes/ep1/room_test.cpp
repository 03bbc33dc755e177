// Episode 1's room on the real pack: its entry, the room set by the progress, the device's
// power-up and the closing animation that completes task 1 and leads to the cutscene.
#include <algorithm>

#include "tests/episodes/ep1/room_play.h"

namespace qm::testing {
namespace {

const Fields kNothingDone = {{"puzzle1", 0},  {"puzzle2", 0},  {"puzzle3", 0},  {"puzzle4", 0},
                             {"puzzle4a", 0}, {"puzzle4b", 0}, {"puzzle5", 0},  {"puzzle6", 0},
                             {"puzzle6a", 0}, {"puzzle7", 0},  {"puzzle7a", 0}, {"tasvar1", 0}};

// Every step of the room done but the device's two switches.
const Fields kUpToTheSwitches = {{"puzzle1", 1}, {"puzzle2", 1},  {"puzzle3", 4},
                                 {"puzzle4", 1}, {"puzzle4a", 1}, {"puzzle4b", 1},
                                 {"puzzle5", 1}, {"puzzle6", 2},  {"puzzle6a", 1}};

TEST(Ep1Room, TheRoomShowsWhatTheProgressLeft) {
  struct Case {
    const char* name;
    Fields fields;
    std::vector<const char*> hidden;  // of the room; every other spot and object is shown
    std::vector<std::pair<const char*, const char*>> labels;
  };
  const std::vector<Case> cases = {
      {"nothing done", {}, {}, {{"mc3", "1"}, {"mc4", "1"}, {"mc6", "1"}, {"mc7", "a1"}}},
      {"Dustbin and File taken",
       {{"puzzle1", 1}, {"puzzle2", 1}},
       {"box", "mov1", "book", "mov2"},
       {}},
      {"first lock open", {{"puzzle3", 2}}, {}, {{"mc3", "a2"}}},
      {"card taken", {{"puzzle3", 4}}, {"mc3.card", "mov3"}, {{"mc3", "a3"}}},
      {"card used, Gun taken",
       {{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}},
       {"mov3", "mc3.card", "mc4.hand"},
       {{"mc4", "a2"}}},
      {"Gun and Battery taken",
       {{"puzzle3", 4}, {"puzzle4", 1}, {"puzzle4a", 1}, {"puzzle4b", 1}},
       {"mov3", "mc3.card", "mc4.hand", "mc4.box", "mov4"},
       {}},
      {"power box opened", {{"puzzle6", 1}}, {}, {{"mc6", "a2"}}},
      {"Gun hung, Battery not",
       {{"puzzle5", 1}},
       {"mov5", "mc7.gun"},
       {{"mc5", "a2"}, {"mc7", "a1"}}},
      {"Battery in, device powered",
       {{"puzzle6", 2}, {"puzzle6a", 1}},
       {"mov6", "mc7.gun"},
       {{"mc6", "a2"}, {"mc7", "a2"}}},
      {"first switch",
       {{"puzzle5", 1}, {"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle7", 1}},
       {"mov5", "mov6"},
       {{"mc7", "a3"}}},
  };
  RoomPlay p;
  p.start();
  const std::vector<const char*> all = {"box",      "book",     "mov1",   "mov2", "mov3",
                                        "mov4",     "mov5",     "mov6",   "mov7", "cato",
                                        "mc3.card", "mc4.hand", "mc4.box"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.reenter(kNothingDone);
    p.reenter(c.fields);
    for (const char* n : all) {
      const bool hide =
          std::find(c.hidden.begin(), c.hidden.end(), std::string_view(n)) != c.hidden.end();
      ClipPtr clip = p.find(n);
      if (!clip) continue;  // the room clip's state does not hold it
      EXPECT_EQ(clip->visible(), !hide) << n;
    }
    for (const auto& [name, label] : c.labels) {
      ClipPtr clip = p.find(name);
      EXPECT_EQ(clip->state(), clip->stateOf(label)) << name << " " << label;
    }
    EXPECT_TRUE(p.gc->inputOn());
  }
  // The Gun on its mount with the Battery in: the device shows it, with its text and button.
  p.reenter({{"puzzle5", 1}, {"puzzle6", 2}, {"puzzle6a", 1}});
  for (const char* n : {"mc7.gun", "mc7.txt1", "mc7.butt"}) EXPECT_TRUE(p.find(n)->visible()) << n;
  // Everything done, the secret door open: no spot is left, only the cat answers.
  Fields done = kUpToTheSwitches;
  done.insert(done.end(), {{"puzzle7", 2}, {"puzzle7a", 1}});
  p.reenter(done);
  for (int k = 1; k <= 7; ++k) EXPECT_FALSE(p.find("mov" + std::to_string(k))->visible()) << k;
  EXPECT_EQ(p.find("mc5")->currentLabel(), "a3");
  EXPECT_EQ(p.find("mc7")->currentLabel(), "a4");
  EXPECT_EQ(p.num("tasvar1"), 1);  // the door found open completes the task
}

TEST(Ep1Room, EntryShowsTheStoryTheTaskOrTheFinalPanelAsTheRecordSays) {
  struct Case {
    const char* name;
    Fields fields;
    bool t1, t3, finalClosed;
    bool story, finalPanel, taskPanel;
  };
  const std::vector<Case> cases = {
      {"first visit", {{"panel1", 0}, {"task1", 0}}, false, false, false, true, false, false},
      {"guided, task not introduced", {{"task1", 0}}, true, false, false, false, false, true},
      {"final panel unanswered", {}, true, true, false, false, true, false},
      {"final panel answered", {}, true, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPack p;
    p.load();
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    for (const auto& [k, v] : Fields{{"puzzle12", 9}, {"panel1", 1}, {"task1", 1}})
      rec->set(k, Value(v));
    for (const auto& [k, v] : c.fields) rec->set(k, Value(v));
    rec->set("toturial1", Value(c.t1));
    rec->set("toturial2", Value(c.t3));
    rec->set("toturial3", Value(c.t3));
    rec->set("FinalTutclose", Value(c.finalClosed));
    p.f.shell().Game[1] = rec;
    p.handOver();
    ClipPtr scene = p.gc->gameMc();
    ASSERT_EQ(p.gc->sceneLabel(), "main1");
    EXPECT_EQ(p.f.shell().Game[1]->get("labelname").toText(), "main1");
    EXPECT_EQ(scene->child("stxt")->visible(), c.story);
    EXPECT_EQ(scene->child("FinalTut")->visible(), c.finalPanel);
    EXPECT_EQ(scene->child("taskcompl")->visible(), c.taskPanel);
    EXPECT_FALSE(scene->child("panell")->visible());
    if (c.finalPanel) {
      tap(p.f, scene->find("FinalTut.btclose"));
      EXPECT_FALSE(scene->child("FinalTut")->visible());
      EXPECT_TRUE(p.gc->flag("FinalTutclose"));
    }
  }
}

TEST(Ep1Room, ThePowerUpCutOffByLeavingPlaysAgainOnEntry) {
  RoomPlay p;
  p.start({{"puzzle6", 2}, {"puzzle6a", 0}});
  EXPECT_FALSE(p.gc->inputOn());
  p.f.wait(1000);
  EXPECT_EQ(p.find("mc7")->currentLabel(), "a2");
  EXPECT_EQ(p.num("puzzle6a"), 1);
  EXPECT_EQ(p.gc->sharedobj.data->get("puzzle6a").toInt(), 1);
  EXPECT_TRUE(p.gc->inputOn());
}

// The device's two switches: the close-up closes by itself, the room's closing animation opens
// the secret door, the task panel shows task 1 done and its end leads to the cutscene.
TEST(Ep1Room, TheLastSwitchCompletesTaskOneAndLeadsToTheCutscene) {
  RoomPlay p;
  Fields start = kUpToTheSwitches;
  start.push_back({"procount", 90});
  p.start(start);
  p.open(7);
  p.press(p.sc(7)->child("t1"));
  p.f.wait(1000);
  p.press(p.sc(7)->child("t2"));
  EXPECT_EQ(p.num("puzzle7"), 2);
  EXPECT_EQ(p.num("procount"), 100);
  p.f.wait(400);
  // The close-up has closed itself; the closing animation runs with input off.
  EXPECT_FALSE(p.panell()->visible());
  EXPECT_FALSE(p.find("mov7")->visible());
  EXPECT_EQ(p.find("mc7")->currentLabel(), "a4");
  EXPECT_TRUE(p.find("mc5")->playing());
  EXPECT_FALSE(p.gc->inputOn());
  p.f.wait(2500);
  EXPECT_EQ(p.num("puzzle7a"), 1);
  EXPECT_EQ(p.num("tasvar1"), 1);
  EXPECT_TRUE(p.find("taskcompl")->visible());
  auto& snd = p.f.sound();
  EXPECT_EQ(snd.plays("sound15_1"), 2);
  EXPECT_EQ(snd.plays("sound12_1"), 1);
  EXPECT_EQ(snd.plays("sound25_1"), 1);
  ClipPtr bar = p.gc->mcGamePlayUI->child("progressbar");
  EXPECT_EQ(bar->child("Txt")->text(), "100");
  ClipPtr strip = p.gc->mcGamePlayUI->child("bar");
  const auto places = engine::RoomEngine::TaskPlaces{};
  EXPECT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "zoom3"; }, 15000));
  EXPECT_EQ(p.num("tasvar1"), 2);
  EXPECT_EQ(p.f.shell().Game[1]->get("labelname").toText(), "zoom3");
  // Nothing of the task is left over the cutscene.
  EXPECT_FALSE(p.find("taskcompl")->visible());
  EXPECT_DOUBLE_EQ(strip->x(), places.barOut);
}

TEST(Ep1Room, AClosingAnimationCutOffByLeavingCompletesTheTaskOnEntry) {
  RoomPlay p;
  p.start({{"puzzle5", 1}, {"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle7", 2}, {"puzzle7a", 0}});
  EXPECT_EQ(p.gc->sceneLabel(), "main1");
  EXPECT_TRUE(p.find("mc5")->playing());
  EXPECT_FALSE(p.gc->inputOn());
  p.f.wait(2500);
  EXPECT_EQ(p.num("puzzle7a"), 1);
  EXPECT_EQ(p.num("tasvar1"), 1);
  EXPECT_TRUE(p.find("taskcompl")->visible());
}

// Every step of the room and its close-ups, in the order of play, from a record whose
// inspections and locks are done (40 points and the cover's 5): the last switch makes 100.
TEST(Ep1Room, AWholePlayOfTheRoomCountsEachStepOnce) {
  RoomPlay p;
  p.start({{"ipuzzle1", 2},
           {"ipuzzle2", 1},
           {"ipuzzle2a", 1},
           {"ipuzzle2b", 1},
           {"ipuzzle3", 2},
           {"puzzle3", 3},
           {"procount", 45}});
  auto take = [&](int k, const char* object) {
    p.open(k);
    p.press(p.sc(k)->child(object));
    p.f.wait(1500);
  };
  take(1, "box");
  p.close();
  take(2, "book");
  p.close();
  take(3, "card");
  p.close();
  p.open(4);
  p.drop(6, p.sc(4));
  p.f.wait(2000);
  take(4, "hand");
  p.press(p.sc(4)->child("box"));
  p.f.wait(1500);
  p.close();
  p.open(5);
  p.drop(7, p.sc(5));
  p.f.wait(1000);
  p.close();
  p.open(6);
  p.press(p.sc(6)->child("t1"));
  p.f.wait(1000);
  p.drop(8, p.sc(6));
  p.f.wait(2500);
  ASSERT_EQ(p.sc(7)->currentLabel(), "a3");
  p.press(p.sc(7)->child("t1"));
  p.f.wait(1000);
  p.press(p.sc(7)->child("t2"));
  EXPECT_EQ(p.num("procount"), 100);
  EXPECT_TRUE(p.strip().empty());  // the Dustbin and the File were used up
  EXPECT_TRUE(p.waitFor([&] { return p.gc->sceneLabel() == "zoom3"; }, 15000));
  p.screenshot("ep1_room_done.png");
}

}  // namespace
}  // namespace qm::testing
