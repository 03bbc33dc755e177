// Episode 4's play tables: the Hand bag's inner view, the close-ups of both rooms and their rows,
// the drop rules, what a landing or a room entry takes out of the strip, and the hint rules.
#include "engine/bound.h"
#include "episodes/ep4/rgamecontainer4.h"

namespace qm::ep4 {

namespace {

using E = engine::RoomEngine;
using C = const engine::RoomEngine&;
using H = engine::RoomEngine::HintAction;

// Each paper has its own field. ipuzzle1 must reach 2, not 1, because 1 only means that the bag
// was opened.
bool bagEmptied(C e) {
  return e.num("ipuzzle1") >= 2 && e.num("ipuzzle1a") >= 1 && e.num("ipuzzle1b") >= 1;
}

// A Music Paper on the stand: the next free place takes it, whatever the player aims at.
engine::DropRule paperDrop() {
  // The rule is a test and an action. The test wants the stand still at a1, a Music Paper in hand
  // and the released slot touching the stand; which of the three places was touched is not looked
  // at.
  return {"a8",
          {[](E& e) {
             ClipPtr t = e.closeUpClip(8);
             return t && t->currentLabel() == "a1" &&
                    e.pressedItem() == Rgamecontainer4::kMusicPaper && e.releasedSlot() &&
                    e.releasedSlot()->hitTestClip(*t);
           },
           [](E& e) {
             // The two lists run in step: place 1 is field puzzle8b and clip r2.
             static const char* const kFields[] = {"puzzle8a", "puzzle8b", "puzzle8c"};
             static const char* const kPapers[] = {"r1", "r2", "r3"};
             int place = -1;
             // The first field still below 1 wins. With puzzle8a at 1 and the others at 0, place
             // becomes 1.
             for (int i = 0; i < 3; ++i)
               if (e.num(kFields[i]) < 1) {
                 place = i;
                 break;
               }
             // With all three places filled nothing is spent: the return comes before useOne.
             if (place < 0) return;
             e.GlowVisFalseFun();
             // Progress is recorded before anything is shown, so a missing clip costs only the
             // picture.
             e.setNum(kFields[place], 1);
             e.useOne(Rgamecontainer4::kMusicPaper);
             if (e.Invbox) e.Invbox->gotoAndStop(e.LastFNo);
             e.playsoundk("paper");
             ClipPtr t = e.closeUpClip(8);
             ClipPtr paper = t ? t->child(kPapers[place]) : nullptr;
             if (paper) {
               paper->setVisible(true);
               paper->gotoAndPlay(1);
               // The timer holds the clip weakly, so it does not keep it alive if the close-up is
               // torn down within the 300 ms.
               std::weak_ptr<Clip> weak = paper;
               e.owned().after(300, *paper, [weak] {
                 if (ClipPtr p = weak.lock()) p->gotoAndStop(15);
               });
             }
             // The first and the third paper count a step; the second counts none.
             if (place != 1) e.NProgresscheck();
             // Set just after the 300 ms timer, so the last paper rests at 15 before the stand
             // moves on. It is started by each paper, but passes only when all three fields are
             // set and puzzle8 is still 0, so the stand is completed once.
             e.owned().after(302, e, engine::bound(&e, [](E& eng) {
                               if (eng.num("puzzle8a") < 1 || eng.num("puzzle8b") < 1 ||
                                   eng.num("puzzle8c") < 1 || eng.num("puzzle8") >= 1)
                                 return;
                               eng.setNum("puzzle8", 1);
                               // The step is recorded in either case; the clip is moved only if it
                               // is still there and still at a1.
                               if (ClipPtr s = eng.closeUpClip(8); s && s->currentLabel() == "a1")
                                 s->gotoAndStop(std::string_view("a2"));
                             }));
           }}};
}

// The Sensor Button onto the device, with no close-up open.
engine::DropRule sensorDrop() {
  return {"",
          {[](E& e) {
             // The test on puzzle26 lets the button be used once. The test also establishes that
             // gameMc() exists, which the action relies on when it calls child on it directly.
             ClipPtr remote = e.gameMc() ? e.gameMc()->child("remote") : nullptr;
             return e.sceneLabel() == "main2" &&
                    e.pressedItem() == Rgamecontainer4::kSensorButton && remote &&
                    e.releasedSlot() && e.releasedSlot()->hitTestClip(*remote) &&
                    e.num("puzzle26") < 1;
           },
           [](E& e) {
             ClipPtr remote = e.gameMc()->child("remote");
             // Its "a1" script, when still due from the refresh, runs first: due later it would
             // stop the run.
             if (remote) remote->runPendingScript(remote->state());
             e.GlowVisFalseFun();
             e.setNum("puzzle26", 1);
             e.visiblefalse(Rgamecontainer4::kSensorButton);
             if (e.Invbox) e.Invbox->gotoAndStop(e.LastFNo);
             if (remote) remote->gotoAndPlay(std::string_view("a1"));
           }}};
}

// What leaves the strip: the emptied bag; the Mobile is held from story page 3 until it is on
// the device.
const std::vector<engine::PlayRule>& usedUpItems() {
  // The order counts: episodePlayTables takes the front entry as its rule after a pickup, so the
  // bag's rule has to stay first.
  static const std::vector<engine::PlayRule> r = {
      {[](E& e) { return bagEmptied(e); }, [](E& e) { e.visiblefalse(Rgamecontainer4::kHandBag); }},
      {[](E&) { return true; },
       [](E& e) {
         // This rule's condition always holds, so it both shows and hides. With panel3 at 1 and
         // puzzle7 at 1 the Mobile is held; when its drop brings puzzle7 to 2 it goes, and before
         // panel3 reaches 1 it is hidden.
         if (e.num("panel3") >= 1 && e.num("puzzle7") < 2)
           e.visibletrue(Rgamecontainer4::kMobile);
         else
           e.visiblefalse(Rgamecontainer4::kMobile);
       }},
  };
  return r;
}

}  // namespace

// Built on the first call and shared from then on, so the entries receive the engine as an
// argument and keep no instance of their own.
const engine::PlayTables& Rgamecontainer4::episodePlayTables() {
  static const engine::PlayTables t = [] {
    engine::PlayTables t;
    t.inspections = {{kHandBag, "iner1", engine::member(&Rgamecontainer4::bagGlow)}};
    t.inspectionRoom = "main2";
    auto setUp = engine::member(&Rgamecontainer4::panelSetUp);
    // Both rooms use the one set-up, which picks its work by the close-up's number: 1 to 7 belong
    // to main1 and 8 to 14 to main2.
    t.closeUpRooms = {{"main1", 1, 7, setUp}, {"main2", 8, 14, setUp}};
    t.closeUpSteps = closeUpRows();
    t.itemName = [](int str3, int item) { return itemName(str3, item); };
    // The close-ups' drops are in their rows; these are the stand's and the device's.
    t.drops = {paperDrop(), sensorDrop()};
    // The bag leaves as the third paper lands, even with its view still open.
    t.afterPickup = {usedUpItems().front()};
    t.usedUp = usedUpItems();
    return t;
  }();
  return t;
}

// ---- hint rules ----

namespace {

// Needed as its own test because three fields decide it, and below() looks at one.
bool bagNotEmptied(C e) {
  return !bagEmptied(e);
}

// Looks at the strip, not at the progress fields: a slot counts only if it is filled, visible and
// at state 5. It tells a paper in hand from one still in the bag.
bool paperHeld(C e) {
  for (int k = 1; k <= E::kSlots; ++k)
    if (ClipPtr s = e.slot(k); s && e.placed(k) && s->visible() && s->state() == 5) return true;
  return false;
}

// Panel k's wheels show `want`.
bool wheelsAt(C e, int k, const std::vector<int>& want) {
  // Wheel names start at 1, so want[0] is compared with n1. With a want of {3, 1}, n1 must rest at
  // 3 and n2 at 1. A close-up or wheel that is not there counts as no match.
  ClipPtr mc = e.closeUpClip(k);
  if (!mc) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    ClipPtr w = mc->child("n" + std::to_string(i + 1));
    if (!w || w->state() != want[i]) return false;
  }
  return true;
}

// The returned test keeps the pointer, not a copy of the name, so pass string literals.
// below("puzzle1", 3) holds at 0, 1 and 2.
auto below(const char* field, int32_t v) {
  return [field, v](C e) { return e.num(field) < v; };
}
auto unset(const char* flag) {
  return [flag](C e) { return !e.flag(flag); };
}
// The catch-all that ends the list of each place except main1. It has to stay last there, since it
// holds whatever the progress.
auto always() {
  return [](C) { return true; };
}

}  // namespace

// The order of the rules matters, as several can hold at once: with puzzle1 at 0 all the a1 rules
// do. So the narrower limit stands before the wider one, and a step's prerequisites before the
// step itself.
const std::vector<engine::RoomEngine::HintRule>& Rgamecontainer4::HintCountFun1() {
  static const std::vector<HintRule> rules = [] {
    std::vector<HintRule> r;
    auto add = [&](const char* where, std::function<bool(C)> when, H act) {
      r.push_back({where, std::move(when), std::move(act)});
    };
    // A close-up's rules use these too, to point back at a spot in the room when something has to
    // be done elsewhere first.
    auto g1 = [](int32_t n) { return H::sceneGlow("main1", n); };
    auto g2 = [](int32_t n) { return H::sceneGlow("main2", n); };
    auto pic = [](int32_t n) { return H::picture(n, 0); };
    // Room 1: its seven steps in order; nothing once the room is done.
    add("main1", below("puzzle1", 3), g1(1));
    // In this room the glow number equals the close-up's number, and each limit is the value at
    // which that step is finished.
    add("main1", below("puzzle2", 4), g1(2));
    add("main1", below("puzzle3", 3), g1(3));
    add("main1", below("puzzle4", 3), g1(4));
    add("main1", below("puzzle5", 3), g1(5));
    add("main1", below("puzzle6", 1), g1(6));
    // The pad's second code records 6, and this still holds at 6; it ends at 7.
    add("main1", below("puzzle7", 7), g1(7));
    // Room 2.
    add("main2", below("puzzle25", 1), g2(8));
    add("main2", bagNotEmptied, H::item(kHandBag));
    // From here the glow number is one above the close-up's: close-up 8 has glow 9 and close-up 14
    // has glow 15. The bag comes first because the stand needs its papers.
    add("main2", below("puzzle8", 2), g2(9));
    add("main2", below("puzzle9", 3), g2(10));
    add("main2", below("puzzle10", 3), g2(11));
    add("main2", below("puzzle11", 2), g2(12));
    add("main2", below("puzzle13", 3), g2(14));
    // Placed after close-up 11, whose pickup hands over the button and brings puzzle11 to 2.
    add("main2", below("puzzle26", 1), H::item(kSensorButton, 11));
    add("main2", below("puzzle14", 2), g2(15));
    add("main2", always(), H::nothing());
    // Room 1's close-ups.
    add("a1", below("puzzle1", 1), H::hand(1));
    add("a1", below("puzzle1", 2), H::hand(3));
    add("a1", below("puzzle1", 3), H::hand(9));
    add("a1", always(), H::leave());
    // The rake comes from the chest, so until puzzle1 is 3 the hint leads back there instead of
    // naming an item the player does not hold.
    add("a2", below("puzzle1", 3), g1(1));
    add("a2", below("puzzle2", 1), H::item(kRake, 11));
    add("a2", below("puzzle2", 2), H::hand(10));
    add("a2", below("puzzle2", 3), H::hand(11));
    add("a2", always(), H::leave());
    add("a3", below("puzzle1", 3), g1(1));
    add("a3", below("puzzle2", 4), g1(2));
    add("a3", below("puzzle4", 2), g1(4));
    add("a3", always(), H::leave());
    // Stands before the prerequisites because the first tap on the lock needs nothing from
    // elsewhere.
    add("a4", below("puzzle4", 1), H::hand(12));
    add("a4", below("puzzle1", 3), g1(1));
    add("a4", below("puzzle2", 4), g1(2));
    add("a4", below("puzzle3", 3), g1(3));
    // Wheels already at the answer while puzzle4 is still below 2: the player needs the last tap,
    // not the clue. It must precede the picture rule, which holds at the same time.
    add(
        "a4", [](C e) { return e.num("puzzle4") < 2 && wheelsAt(e, 4, kLockA4); }, H::hand(99));
    add("a4", below("puzzle4", 2), pic(3));
    add("a4", below("puzzle4", 3), H::hand(13));
    add("a4", always(), H::leave());
    // The lever is the prize of the lock in close-up 4, so the steps up to it are checked in room
    // order.
    add("a5", below("puzzle1", 3), g1(1));
    add("a5", below("puzzle2", 4), g1(2));
    add("a5", below("puzzle3", 3), g1(3));
    add("a5", below("puzzle4", 3), g1(4));
    add("a5", below("puzzle5", 1), H::item(kLever, 12));
    add("a5", below("puzzle5", 2), H::hand(14));
    add("a5", always(), H::leave());
    // The cable can be taken at any time, so there are no prerequisites here.
    add("a6", below("puzzle6", 1), H::hand(15));
    add("a6", always(), H::leave());
    add("a7", below("puzzle1", 3), g1(1));
    add("a7", below("puzzle2", 4), g1(2));
    add("a7", below("puzzle3", 3), g1(3));
    add("a7", below("puzzle4", 3), g1(4));
    add("a7", below("puzzle5", 3), g1(5));
    add("a7", below("puzzle6", 1), g1(6));
    add("a7", below("puzzle7", 1), H::item(kCable, 13));
    add("a7", below("puzzle7", 2), H::item(kMobile, 14));
    add("a7", below("puzzle7", 3), H::hand(16));
    // The two codes have a picture each: puzzle7 at 3 gives picture 4, and at 4, with the first
    // code entered, picture 5.
    add("a7", below("puzzle7", 4), pic(4));
    add("a7", below("puzzle7", 5), pic(5));
    add("a7", always(), H::leave());
    // Room 2's close-ups.
    add(
        "a8", [](C e) { return paperHeld(e) && e.num("puzzle8a") < 1; },
        H::item(kMusicPaper, 15).keyed(2021));
    // Same item and number as the rule before, told apart by the key. The three follow the order
    // in which paperDrop fills the places: with puzzle8a at 1 and puzzle8b at 0, this is the one
    // that applies.
    add(
        "a8", [](C e) { return paperHeld(e) && e.num("puzzle8b") < 1; },
        H::item(kMusicPaper, 15).keyed(2022));
    add(
        "a8", [](C e) { return paperHeld(e) && e.num("puzzle8c") < 1; },
        H::item(kMusicPaper, 15).keyed(2023));
    // Reached with no paper in hand or with all three placed. A player holding one paper is thus
    // told to place it even while others are still in the bag.
    add("a8", below("puzzle25", 1), g2(8));
    add("a8", bagNotEmptied, H::item(kHandBag));
    // Once the papers are in place, the clues not yet flagged are pointed at in turn.
    add("a8", unset("clue2"), H::hand(18));
    add("a8", unset("clue3"), H::hand(20));
    add("a8", unset("clue4"), H::hand(19));
    add("a8", below("puzzle9", 2), g2(10));
    add("a8", always(), H::nothing());
    // The cover needs nothing, so it comes first; what follows leads through the bag and the stand
    // before the picture is offered.
    add("a9", below("puzzle9", 1), H::hand(23));
    add("a9", below("puzzle25", 1), g2(8));
    add("a9", bagNotEmptied, H::item(kHandBag));
    add("a9", below("puzzle8", 2), g2(9));
    add("a9", below("puzzle9", 2), pic(6));
    add("a9", below("puzzle10", 2), g2(11));
    add("a9", always(), H::nothing());
    add("a10", below("puzzle10", 1), H::hand(24));
    add("a10", below("puzzle25", 1), g2(8));
    add("a10", bagNotEmptied, H::item(kHandBag));
    add("a10", below("puzzle8", 2), g2(9));
    add("a10", below("puzzle9", 3), g2(10));
    // As in a4: with the five wheels right and puzzle10 below 2, the hand takes precedence over
    // the clue picture.
    add(
        "a10", [](C e) { return e.num("puzzle10") < 2 && wheelsAt(e, 10, kLockA10); }, H::hand(99));
    add("a10", below("puzzle10", 2), pic(7));
    add("a10", below("puzzle10", 3), H::hand(25));
    add("a10", always(), H::leave());
    add("a11", below("puzzle11", 1), H::hand(26));
    add("a11", below("puzzle11", 2), H::hand(27));
    add("a11", always(), H::leave());
    // The Keys come out of the lock in close-up 10, so the whole chain up to puzzle10 at 3 is
    // checked before the item is named.
    add("a13", below("puzzle25", 1), g2(8));
    add("a13", bagNotEmptied, H::item(kHandBag));
    add("a13", below("puzzle8", 2), g2(9));
    add("a13", below("puzzle9", 3), g2(10));
    add("a13", below("puzzle10", 3), g2(11));
    add("a13", below("puzzle13", 1), H::item(kKeys, 16));
    add("a13", below("puzzle13", 2), pic(8));
    add("a13", below("puzzle13", 3), H::hand(28));
    add("a13", always(), H::leave());
    add("a14", below("puzzle25", 1), g2(8));
    add("a14", bagNotEmptied, H::item(kHandBag));
    add("a14", below("puzzle8", 2), g2(9));
    add("a14", below("puzzle9", 3), g2(10));
    add("a14", below("puzzle10", 3), g2(11));
    // The Key lies in the chest of close-up 13 and is taken when puzzle13 reaches 3.
    add("a14", below("puzzle13", 3), g2(14));
    add("a14", below("puzzle14", 1), H::item(kKey, 17));
    add("a14", always(), H::nothing());
    // The bag's inner view: free hands only.
    add("iner1", below("ipuzzle1", 1), H::hand(29));
    // Three rules with one hand, since each paper has its own field; together they hold exactly
    // while bagEmptied is false.
    add("iner1", below("ipuzzle1", 2), H::hand(30));
    add("iner1", below("ipuzzle1a", 1), H::hand(30));
    add("iner1", below("ipuzzle1b", 1), H::hand(30));
    add("iner1", always(), H::hand(100));
    return r;
  }();
  return rules;
}

}  // namespace qm::ep4
