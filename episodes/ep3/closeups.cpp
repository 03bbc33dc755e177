// Episode 3's close-ups as rows: a1..a8 of room 1, a9..a16 of room 2, and the two inner views
// (the Sand clock at the frame's state 17, the Globe table at 18). Each state of a state clip
// jumps on while the progress shows it passed, so a close-up rebuilt from the record shows the
// state reached, and otherwise arms its pickups, taps, drops and messages. What is the episode's
// own stays in named steps (room1.cpp, room2.cpp, views.cpp). Also the set-up every close-up
// shares, run before its rows.
#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {

namespace {

using engine::StepArm;
using engine::StepRow;
using E = engine::RoomEngine;

// The episode's scripts leave the next hint as it stands when a state arms.
StepRow row(std::string label, std::string field, int32_t passedAt, std::string next,
            std::vector<StepArm> arms, std::vector<StepArm> first = {}) {
  return {std::move(label), std::move(field), passedAt, std::move(next), std::move(arms), false,
          std::move(first)};
}
StepRow always(std::string label, std::vector<StepArm> arms) {
  return row(std::move(label), "", 1, "", std::move(arms));
}
// A state that jumps on once passed and still arms what follows (on the state it jumped to).
StepArm goOn(const char* field, int32_t passedAt, const char* next) {
  return engine::step([=](E& e, const ClipPtr& sc) {
    if (e.num(field) >= passedAt) sc->gotoAndStop(std::string_view(next));
  });
}
StepArm setTo(const char* field, int32_t value) {
  return engine::step([=](E& e, const ClipPtr&) { e.setNum(field, value); });
}
StepArm say(int message) {
  return engine::step([=](E& e, const ClipPtr&) { e.MFuntxt(message); });
}
StepArm hideInFrame(const char* path) {
  return engine::step([=](E& e, const ClipPtr&) {
    if (ClipPtr c = e.frameChild(path)) c->setVisible(false);
  });
}

}  // namespace

std::vector<engine::CloseUpSteps> Rgamecontainer3::closeUpRows() {
  using namespace engine;  // the row kinds
  using G = Rgamecontainer3;
  // The spot and spark most states show while they wait for an item.
  auto spot = [](int message) { return std::vector<StepArm>{spark(), messageSpot(message)}; };
  auto spotAndDrop = [&](int message, int item, const char* field, const char* sound = "") {
    std::vector<StepArm> a = spot(message);
    a.push_back(drop(item, field, sound));
    return a;
  };
  // "fix" is the interface's sound, the other cues the episode's own; a cue of no sound ends the
  // one playing.
  return {
      // 1, 3, 9, 10: objects to take, no states.
      {1,
       "n1",
       {always("1", {pickup("oc1", 1, "puzzle1"), pickup("oc1a", 3, "puzzle1a", 1, 2)})},
       {}},
      {3, "n3", {always("1", {setTo("puzzle3a", 1), pickup("oc3", 4, "puzzle3")})}, {}},
      {9, "n9", {always("1", {pickup("oc9", 9, "puzzle9")})}, {}},
      {10, "n10", {always("1", {pickup("oc10", kSandClock, "puzzle10")})}, {}},
      // 2: the Bottle breaks on it, the Cloth wipes it.
      {2,
       "",
       {row("a1", "puzzle2", 1, "a2", spotAndDrop(5, 3, "puzzle2")),
        row("a2", "puzzle2", 2, "a3", spotAndDrop(5, 2, "puzzle2")),
        always("a3", {setTo("puzzle2a", 1)})},
       {{"3", ""}, {"31", "bottle"}, {"60", "wipe"}}},
      // 4: the Broken bottle opens it; its spot names what it needs either way.
      {4,
       "",
       {always("a1",
               {goOn("puzzle4", 1, "a2"), spark(), step(&G::brokenBottleSpot), drop(4, "puzzle4")}),
        always("a2", {pickup("oc4", 2, "puzzle4", 2)})},
       {{"s4", "ground"}}},
      // 5: the Garbage bin, which opens a6.
      {5,
       "",
       {always("a1", {goOn("puzzle5", 1, "a2"), spark(), messageSpot(11), drop(1, "puzzle5")}),
        always("a2", {step(&G::binOpensSix)})},
       {{"s5", "bin"}}},
      // 6: a tap opens it; the two Fuses.
      {6,
       "",
       {row("a1", "puzzle6", 1, "a2", {tap("", "puzzle6", "a1")}),
        always("a2", {step(&G::bothFusesTaken), pickup("oc6", kFuse, "puzzle6", 2),
                      pickup("oc66", kFuse, "puzzle6a", 1, 2)})},
       {{"s6", "steel"}}},
      // 7: the fuse box: a tap opens it, the two Fuses go in (the drop rules), the Key.
      {7,
       "",
       {row("a1", "puzzle7", 1, "a2", {tap("", "puzzle7", "a1")}),
        row("a2", "puzzle7", 2, "a3", {step(&G::fuseBoxSpot), pickup("oc7", 6, "puzzle7a")}),
        row("a3", "puzzle7", 3, "a4", {step(&G::fuseBoxSpot), pickup("oc7", 6, "puzzle7a")}),
        always("a4", {pickup("oc7", 6, "puzzle7a")})},
       {{"s7", "steel"}, {"s7a", "fuse"}}},
      // 8: the door: its keypad, the Key, the way out.
      {8,
       "",
       {row("a1", "puzzle8", 1, "a2",
            {codeLock("", [](const E&) { return keypadLock(); }), step(&G::keypadSpot)},
            {step(&G::keypadClue)}),
        row("a2", "puzzle8", 2, "a3", {spark(), messageSpot(4), say(4), drop(6, "puzzle8")},
            {hideInFrame("n8.slide1")}),
        always("a3", {step(&G::doorOpened)})},
       {{"s8", "key"}, {"s8a", "door"}, {"s8aa", "calsi"}}},
      // 11: the Key opens it; the Handle.
      {11,
       "",
       {row("a1", "puzzle11", 1, "a2", spotAndDrop(14, 13, "puzzle11")),
        always("a2", {pickup("oc14", 14, "puzzle11", 2)})},
       {{"s11", "key"}, {"s11a", "wood"}}},
      // 12: the Handle, the two screw holes (the drop rules), the Scissor; Cable, Lever, Bolt.
      {12,
       "",
       {row("a1", "puzzle12", 1, "a2", spotAndDrop(13, 14, "puzzle12")),
        row("a2", "puzzle12", 2, "a3", {step(&G::screwHoles)}),
        row("a3", "puzzle12", 3, "a4", spotAndDrop(4, 9, "puzzle12", "fix")),
        always("a4", {pickup("oc15", 15, "puzzle12", 4), pickup("oc16", 16, "puzzle12a", 1, 2),
                      pickup("oc17", 17, "puzzle12b", 1, 3)})},
       {{"13", "fix", true}, {"s12", "pin"}, {"s12a", "silde"}}},
      // 13: the Cable, then the switch, whose tap plays from "a1" and passes on to "a3".
      {13,
       "",
       {row("a1", "puzzle13", 1, "a2", spotAndDrop(15, 15, "puzzle13")),
        row("a2", "puzzle13", 2, "a3", {tap("", "puzzle13", "a1", "switch")}),
        always("a3", {step(&G::switchOpensFourteen)})},
       {{"s13", "fix", true}}},
      // 14: the chip and its clue.
      {14,
       "",
       {row("a1", "puzzle14", 1, "a2", {step(&G::chipSpot)}), always("a2", {step(&G::chipClue)})},
       {{"s14", "light"}}},
      // 15: two taps, the four-wheel lock, a last tap.
      {15,
       "",
       {row("a1", "puzzle15", 1, "a2", {tap("", "puzzle15", "a1", "fix")}),
        row("a2", "puzzle15", 2, "a3", {tap("", "puzzle15", "a2", "fix")}),
        always("a3", {step(&G::wheelLockState)}),
        row("a4", "puzzle15", 4, "a5", {tap("", "puzzle15", "a4", "fix")},
            {hideInFrame("n15.slide2"), step(&G::wheelLockShowsOpen)}),
        always("a5", {step(&G::wheelLockDone)})},
       {{"s15", "book"}, {"s15a", "silde"}}},
      // 16: opens once the lock of a15 is done; the Puzzle piece, the tile puzzle, the Book.
      {16,
       "",
       {row("a1", "puzzle16", 1, "a2", {step(&G::sixteenOpens)}),
        row("a2", "puzzle16", 2, "a3", {tap("", "puzzle16", "a2", "fix")}),
        row("a3", "puzzle16", 3, "a4", spotAndDrop(4, 18, "puzzle16", "fix")),
        always("a4", {step(&G::tilePuzzleWay)}),
        always("a5", {step([](E& e, const ClipPtr&) {
                        if (e.num("puzzle16") < 4) e.setNum("puzzle16", 4);
                      }),
                      pickup("oc16", 20, "puzzle16", 5)})},
       {{"s16", "silde"}}},
      // The Sand clock: the Scissor opens it (the drop rules), two Screws and a Key come out.
      {kClockView,
       "mc",
       {row("a1", "ipuzzle1", 1, "a2", spot(4)),
        always("a2", {step(&G::clockScrews), pickup("oc11", kScrews, "ipuzzle1a"),
                      pickup("oc12", kScrews, "ipuzzle1b", 1, 2)}),
        always("a3", {pickup("oc13", 13, "ipuzzle1", 3)})},
       {{"r1", "pin"}, {"r1a", "bottom"}, {"r1aa", "pour"}}},
      // The Globe table: the Lever and the Bolt open it, the Puzzle piece comes out.
      {kGlobeView,
       "mc",
       {row("a1", "ipuzzle2", 1, "a2", spotAndDrop(4, 16, "ipuzzle2")),
        row("a2", "ipuzzle2", 2, "a3", spotAndDrop(4, 17, "ipuzzle2")),
        always("a3", {pickup("oc18", 18, "ipuzzle2", 3)})},
       {{"14", "fix", true}, {"r2", "lever"}}},
  };
}

// The set-up before the rows (after the engine's: the page stopped, the zoom control placed):
// a15's lock and clue shown as the progress has them.
void Rgamecontainer3::panellnfun2(int k) {
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  if (!panell || k < 1 || k > 16) return;
  const std::string n = std::to_string(k);
  ClipPtr content = panell->child("n" + n);
  if (!content) return;
  ClipPtr holder = content->child("mc" + n);
  if (k != 15 || !holder || !holder->child("mc15a")) return;
  engine::withChild(content, "lock1", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  const bool clue = num("slide2") >= 1 && num("puzzle15") < 3 && closeUpOpenToPlayer();
  engine::withChild(content, "slide2", [clue](Clip& c) { c.setVisible(clue); });
}

}  // namespace qm::ep3
