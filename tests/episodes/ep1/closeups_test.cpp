// Episode 1's seven close-ups on the real pack: the state each opens at for the progress, what
// each gives and takes, the taps that move them on, the marked spots' messages.
#include <tuple>

#include "episodes/ep1/ep1_rules.h"
#include "tests/episodes/ep1/room_play.h"

namespace qm::testing {
namespace {

const Fields kNothingDone = {{"puzzle1", 0},  {"puzzle2", 0},  {"puzzle3", 0},  {"puzzle4", 0},
                             {"puzzle4a", 0}, {"puzzle4b", 0}, {"puzzle5", 0},  {"puzzle6", 0},
                             {"puzzle6a", 0}, {"puzzle7", 0},  {"procount", 0}, {"ipuzzle3", 0}};

struct OpenCase {
  const char* name;
  int k;
  Fields fields;
  const char* label;
  int message;
  std::vector<const char*> seen, unseen;  // children of the state clip
};

TEST(Ep1CloseUps, EachOpensAtTheStateItsProgressReached) {
  const std::vector<OpenCase> cases = {
      {"the Dustbin to take", 1, {}, "a1", 0, {"box"}, {}},
      {"the File to take", 2, {}, "a1", 0, {"book"}, {}},
      {"the cover to tap", 3, {}, "a1", 0, {"t1", "txt3"}, {"card"}},
      {"the first lock", 3, {{"puzzle3", 1}}, "a2", 0, {"n1", "n4", "lock1"}, {"t1"}},
      {"the second lock", 3, {{"puzzle3", 2}}, "a3", 0, {"n1", "lock1"}, {}},
      {"the card to take", 3, {{"puzzle3", 3}}, "a4", 0, {"card"}, {}},
      {"the card reader", 4, {}, "a1", 0, {"hit"}, {}},
      {"Gun and Battery", 4, {{"puzzle4", 1}}, "a2", 0, {"hand", "box"}, {}},
      {"the Battery left", 4, {{"puzzle4", 1}, {"puzzle4a", 1}}, "a2", 0, {"box"}, {"hand"}},
      {"the Gun left", 4, {{"puzzle4", 1}, {"puzzle4b", 1}}, "a2", 0, {"hand"}, {"box"}},
      {"the empty mount", 5, {}, "a1", 0, {"hit"}, {}},
      {"the cover of the power box", 6, {}, "a1", 0, {"t1"}, {}},
      {"the battery slot", 6, {{"puzzle6", 1}}, "a2", 0, {"hit"}, {}},
      {"a dead device", 7, {}, "a1", 7, {}, {"gun", "txt1", "butt"}},
      {"a dead device, the Gun hung", 7, {{"puzzle5", 1}}, "a1", 7, {"gun", "txt1", "butt"}, {}},
      {"powered, the mount empty", 7, {{"puzzle6", 2}, {"puzzle6a", 1}}, "a2", 6, {}, {"gun"}},
      {"the first switch",
       7,
       {{"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle5", 1}},
       "a3",
       0,
       {"gun", "t1"},
       {}},
      {"the second switch",
       7,
       {{"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle5", 1}, {"puzzle7", 1}},
       "a4",
       0,
       {"t2", "txt2"},
       {}},
  };
  RoomPlay p;
  p.start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.reenter(kNothingDone);
    p.reenter(c.fields);
    p.open(c.k);
    ASSERT_TRUE(p.panell()->visible());
    EXPECT_EQ(p.panell()->state(), c.k);
    ClipPtr sc = p.sc(c.k);
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->currentLabel(), c.label);
    EXPECT_EQ(p.message(), c.message);
    // The episode's own table of where a close-up opens agrees with its state scripts.
    const ep1::CloseUpView v = ep1::closeUpView(c.k, p.gc->fields());
    EXPECT_EQ(v.state, c.label);
    EXPECT_EQ(v.message, c.message);
    for (const char* n : c.seen) EXPECT_TRUE(sc->child(n) && sc->child(n)->visibleOnStage()) << n;
    for (const char* n : c.unseen) EXPECT_FALSE(sc->child(n) && sc->child(n)->visible()) << n;
    EXPECT_EQ(p.num("procount"), 0);  // opening is no step
    EXPECT_TRUE(p.gc->inputOn());
    p.close();
    EXPECT_FALSE(p.panell()->visible());
  }
}

TEST(Ep1CloseUps, PickupsGiveTheirItemOnceAndTheFinishedSpotGoes) {
  struct Case {
    const char* name;
    int k;
    Fields fields;
    const char* object;
    int item;
    const char* field;
    int value;
    const char* roomObject;  // what of the room goes with it
  };
  const std::vector<Case> cases = {
      {"the Dustbin", 1, {}, "box", 1, "puzzle1", 1, "box"},
      {"the File", 2, {}, "book", 2, "puzzle2", 1, "book"},
      {"the Access Card", 3, {{"puzzle3", 3}}, "card", 6, "puzzle3", 4, "mc3.card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoomPlay p;
    p.start(c.fields);
    const int before = p.num("procount");
    p.open(c.k);
    p.press(p.sc(c.k)->child(c.object));
    EXPECT_FALSE(p.gc->inputOn());  // the flight
    p.f.wait(1500);
    EXPECT_EQ(p.strip(), std::vector<int>{c.item});
    EXPECT_EQ(p.num(c.field), c.value);
    EXPECT_EQ(p.gc->sharedobj.data->get(c.field).toInt(), c.value);
    EXPECT_EQ(p.num("procount"), before + 5);
    EXPECT_TRUE(p.gc->inputOn());
    // A second tap on the (hidden) object gives nothing more.
    p.press(p.sc(c.k)->child(c.object));
    p.f.wait(1500);
    EXPECT_EQ(p.strip(), std::vector<int>{c.item});
    p.close();
    EXPECT_FALSE(p.find("mov" + std::to_string(c.k))->visible());
    EXPECT_FALSE(p.find(c.roomObject)->visible());
  }
}

TEST(Ep1CloseUps, TheGunAndTheBatteryAreTakenInEitherOrder) {
  for (bool batteryFirst : {true, false}) {
    SCOPED_TRACE(batteryFirst);
    RoomPlay p;
    p.start({{"puzzle4", 1}});
    const std::vector<std::pair<const char*, int>> order =
        batteryFirst ? std::vector<std::pair<const char*, int>>{{"box", 8}, {"hand", 7}}
                     : std::vector<std::pair<const char*, int>>{{"hand", 7}, {"box", 8}};
    p.open(4);
    p.press(p.sc(4)->child(order[0].first));
    p.f.wait(1500);
    p.close();
    EXPECT_TRUE(p.find("mov4")->visible());  // one of them is still there
    EXPECT_FALSE(p.find(std::string("mc4.") + order[0].first)->visible());
    p.open(4);
    EXPECT_FALSE(p.sc(4)->child(order[0].first)->visible());
    p.press(p.sc(4)->child(order[1].first));
    p.f.wait(1500);
    EXPECT_EQ(p.strip(), (std::vector<int>{order[1].second, order[0].second}));
    EXPECT_EQ(p.num("puzzle4a"), 1);
    EXPECT_EQ(p.num("puzzle4b"), 1);
    EXPECT_EQ(p.num("procount"), 10);
    p.close();
    EXPECT_FALSE(p.find("mov4")->visible());
  }
}

TEST(Ep1CloseUps, DropsTakeTheirItemOnlyWhereTheyBelong) {
  struct Case {
    const char* name;
    int k;
    Fields fields;
    int item;
    const char* field;              // "" when the drop must change nothing
    const char* after;              // the state clip's label once its animation has run
    std::vector<const char*> cues;  // heard on the way
  };
  const std::vector<Case> cases = {
      {"the card on the reader", 4, {}, 6, "puzzle4", "a2", {"sound3_1", "sound4_1"}},
      {"the Gun on the mount", 5, {}, 7, "puzzle5", "a2", {"sound5_1"}},
      {"the Gun on the card reader", 4, {}, 7, "", "a1", {}},
      {"the Battery on the closed power box", 6, {}, 8, "", "a1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoomPlay p;
    p.start(c.fields, {c.item});
    p.open(c.k);
    p.drop(c.item, p.sc(c.k));
    const bool takes = *c.field != 0;
    EXPECT_EQ(p.strip(), takes ? std::vector<int>{} : std::vector<int>{c.item});
    EXPECT_EQ(p.num("procount"), takes ? 5 : 0);
    if (takes) {
      EXPECT_EQ(p.num(c.field), 1);
      EXPECT_FALSE(p.gc->inputOn());  // until the animation's end
    }
    p.f.wait(2000);
    EXPECT_EQ(p.sc(c.k)->currentLabel(), c.after);
    EXPECT_TRUE(p.gc->inputOn());
    for (const char* cue : c.cues) EXPECT_EQ(p.f.sound().plays(cue), 1) << cue;
    p.close();
    EXPECT_EQ(p.find("mov" + std::to_string(c.k))->visible(), !takes || c.k == 4);
  }
}

TEST(Ep1CloseUps, TheBatteryInThePowerBoxHandsOverToTheDevice) {
  RoomPlay p;
  p.start({{"puzzle6", 1}}, {8});
  p.open(6);
  p.drop(8, p.sc(6));
  EXPECT_EQ(p.num("puzzle6"), 2);
  p.f.wait(1200);
  EXPECT_EQ(p.f.sound().plays("sound27_1"), 1);
  EXPECT_EQ(p.f.sound().plays("sound14_1"), 1);  // the power-up
  // The frame stays and shows the device, which powers up untapped.
  EXPECT_TRUE(p.panell()->visible());
  EXPECT_EQ(p.panell()->state(), 7);
  EXPECT_FALSE(p.find("mov6")->visible());
  EXPECT_TRUE(p.find("mov7")->visible());
  p.f.wait(1000);
  EXPECT_EQ(p.sc(7)->currentLabel(), "a2");
  EXPECT_EQ(p.num("puzzle6a"), 1);
  EXPECT_EQ(p.message(), 6);  // the Gun is not on its mount yet
  EXPECT_EQ(p.num("procount"), 5);
  EXPECT_TRUE(p.gc->inputOn());
  // Its close button is armed: the room comes back with the device powered.
  p.close();
  EXPECT_FALSE(p.panell()->visible());
  EXPECT_EQ(p.find("mc7")->currentLabel(), "a2");
  EXPECT_FALSE(p.find("mc7.gun")->visible());  // hung on its mount, not on the device
}

TEST(Ep1CloseUps, TapsMoveTheCoverAndTheDeviceOnOneStepEach) {
  struct Case {
    const char* name;
    int k;
    Fields fields;
    const char* button;
    const char* field;
    int value;
    const char* cue;
    const char* after;
  };
  const std::vector<Case> cases = {
      {"the compartment's cover", 3, {}, "t1", "puzzle3", 1, "sound13_1", "a2"},
      {"the power box's cover", 6, {}, "t1", "puzzle6", 1, "sound2_1", "a2"},
      {"the device's first switch",
       7,
       {{"puzzle6", 2}, {"puzzle6a", 1}, {"puzzle5", 1}},
       "t1",
       "puzzle7",
       1,
       "sound10_1",
       "a4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoomPlay p;
    p.start(c.fields);
    p.open(c.k);
    p.press(p.sc(c.k)->child(c.button));
    EXPECT_EQ(p.num(c.field), c.value);
    EXPECT_EQ(p.num("procount"), 5);
    EXPECT_EQ(p.f.sound().playing("episode").value_or(""), c.cue);
    EXPECT_FALSE(p.gc->inputOn());
    p.f.wait(1500);
    EXPECT_EQ(p.sc(c.k)->currentLabel(), c.after);
    EXPECT_TRUE(p.gc->inputOn());
    // Reopened, it is where the tap left it, and the tap gave its step once.
    p.close();
    p.open(c.k);
    EXPECT_EQ(p.sc(c.k)->currentLabel(), c.after);
    EXPECT_EQ(p.num("procount"), 5);
  }
}

TEST(Ep1CloseUps, MarkedSpotsAndTheCatShowTheirMessages) {
  RoomPlay p;
  p.start();
  const std::vector<std::tuple<int, Fields, int>> spots = {
      {4, {}, 13}, {5, {}, 12}, {6, {{"puzzle6", 1}}, 11}};
  for (const auto& [k, fields, message] : spots) {
    SCOPED_TRACE(k);
    p.reenter(kNothingDone);
    p.reenter(fields);
    p.open(k);
    p.press(p.sc(k)->child("hit"));
    EXPECT_EQ(p.message(), message);
    EXPECT_EQ(p.num("procount"), 0);
    p.close();
  }
  p.reenter(kNothingDone);
  p.press("cato");
  EXPECT_EQ(p.message(), 8);
  p.f.wait(4100);
  EXPECT_EQ(p.message(), 0);
}

// An "i" marker shows on the slots of the Dustbin, the File and the Blueprint only, drawn over
// them, whatever the strip went through.
TEST(Ep1CloseUps, TheStripsMarkersFollowTheirItems) {
  RoomPlay p;
  p.start({}, {6, 2, 4});
  auto markersFollow = [&](const char* when) {
    SCOPED_TRACE(when);
    ClipPtr row = p.find("mcContent.mcContainer"), cells = row->child("inventoryUI");
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k) {
      const int item = p.gc->placed(k) ? p.gc->slot(k)->state() : 0;
      const bool inspectable = item == 1 || item == 2 || item == 4;
      EXPECT_EQ(p.gc->cell(k)->child("mc")->visibleOnStage(), inspectable) << "slot " << k;
      if (inspectable) {
        EXPECT_LT(row->indexOf(p.gc->slot(k).get()), row->indexOf(cells.get())) << "slot " << k;
      }
    }
  };
  markersFollow("at the start");
  p.open(4);
  p.drop(6, p.sc(4));  // the card leaves slot 2, the File and the Blueprint move up
  p.f.wait(2000);
  ASSERT_EQ(p.strip(), (std::vector<int>{2, 4}));
  markersFollow("after the drop");
  p.close();
  p.open(1);
  p.press(p.sc(1)->child("box"));  // the Dustbin in close-up 1: every item shifts one slot on
  p.f.wait(50);
  markersFollow("as the pickup flies");
  p.f.wait(1500);
  ASSERT_EQ(p.strip(), (std::vector<int>{1, 2, 4}));
  markersFollow("once it landed");
  p.close();
  p.press(p.gc->slot(2));  // an inspection
  ASSERT_EQ(p.panell()->currentLabel(), "iner2");
  markersFollow("with the inspection open");
}

}  // namespace
}  // namespace qm::testing
