// Episode 1's seven close-ups as rows: each state of a close-up's state clip jumps on while the
// progress shows it passed, so a close-up rebuilt from the record shows the state reached, and
// otherwise arms its pickup, tap, drop or message. What is the episode's own (the compartment's
// clue locks, the device's power-up, its hand-over from the power box) stays in named steps.
#include "engine/bound.h"
#include "episodes/ep1/rgamecontainer1.h"

namespace qm::ep1 {

std::vector<engine::CloseUpSteps> Rgamecontainer1::closeUpRows() {
  using engine::drop;
  using engine::messageSpot;
  using engine::pickup;
  using engine::spark;
  using engine::step;
  using engine::tap;
  using engine::text;
  using G = Rgamecontainer1;
  // "lock" is the interface's sound, the other cues the episode's own.
  return {
      // 1, 2: the box and the book to take.
      {1, "", {{"1", "puzzle1", 1, "", {pickup("box", 1, "puzzle1")}}}, {}},
      {2, "", {{"1", "puzzle2", 1, "", {pickup("book", 2, "puzzle2")}}}, {}},
      // 3: the compartment: a tap, two clue locks, the Access Card.
      {3,
       "",
       {{"a1", "puzzle3", 1, "a2", {text("txt3"), tap("t1", "puzzle3", "a1", "sound13")}},
        {"a2", "puzzle3", 2, "a3", {step(&G::panelln3Locks)}, false},
        {"a3", "puzzle3", 3, "a4", {step(&G::panelln3Locks)}, false},
        {"a4", "puzzle3", 4, "", {pickup("card", 6, "puzzle3", 4)}}},
       {{"5", "lock", true}, {"11", "lock", true}, {"15", "sound2"}}},
      // 4: the cabinet takes the Access Card; the Gun and the Battery in either order.
      {4,
       "",
       {{"a1", "puzzle4", 1, "a2", {spark(), messageSpot(13), drop(6, "puzzle4")}},
        {"a2", "", 1, "", {pickup("hand", 7, "puzzle4a"), pickup("box", 8, "puzzle4b", 1, 2)}}},
       {{"11", "sound3"}, {"24", "sound4"}}},
      // 5: the wall mount takes the Gun.
      {5,
       "",
       {{"a1", "puzzle5", 1, "a2", {spark(), messageSpot(12), drop(7, "puzzle5")}},
        {"a2", "", 1, "", {}, false}},
       {{"10", "sound5"}}},
      // 6: the power box: a tap, then the Battery; in, it hands over to the device.
      {6,
       "",
       {{"a1", "puzzle6", 1, "a2", {tap("t1", "puzzle6", "a1", "sound2")}},
        {"a2", "puzzle6", 2, "a3", {spark(), messageSpot(11), drop(8, "puzzle6")}},
        {"a3", "", 1, "", {step(&G::powerBoxDone)}, false}},
       {{"18", "sound27"}}},
      // 7: the device: its power-up, two taps, and the closing.
      {7,
       "",
       {{"a1", "puzzle6a", 1, "a2", {step(&G::mc7afun1)}, false, {step(&G::deviceShowsGun)}},
        {"a2", "", 1, "", {step(&G::mc7afun2)}, false},
        {"a3", "puzzle7", 1, "a4", {tap("t1", "puzzle7", "a3", "sound10")}},
        {"a4",
         "puzzle7",
         2,
         "a5",
         {text("txt2"), text("txt3"), tap("t2", "puzzle7", "a4", "sound10")}},
        {"a5", "", 1, "", {step(&G::mc7afun5)}, false}},
       {}},
  };
}

// ---- close-up 6: the power box ----

void Rgamecontainer1::powerBoxDone() {
  if (num("puzzle6") >= 2) handOverToDevice();
}

// The Battery is in: close-up 7 follows in the same frame, and the device powers up untapped.
void Rgamecontainer1::handOverToDevice() {
  ClipPtr scene = gameMc();
  ClipPtr panell = roomChild("panell");
  if (!scene || !panell) return;
  engine::withChild(scene, "mov6", [](Clip& c) { c.setVisible(false); });
  engine::withChild(scene, "mov7", [](Clip& c) { c.setVisible(true); });
  panell->setVisible(true);
  panell->gotoAndStop(7);
  owned().on(scene, EventType::Press, "zoomFun", zoomFun);
  if (ClipPtr but = panell->child("but")) {
    but->setVisible(true);
    owned().on(but, EventType::Press, "closezoom", engine::bound(this, &RoomEngine::closezoom));
  }
  moviefun();
}

// ---- close-up 7: the device ----

// The Gun shows on the device, powered or not, whether the state is passed or armed.
void Rgamecontainer1::deviceShowsGun(const ClipPtr& sc) {
  showGunOnDevice(sc);
  engine::withChild(sc, "gun", [this](Clip& c) { c.setVisible(num("puzzle5") >= 1); });
}

void Rgamecontainer1::mc7afun1() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  if (num("puzzle6") >= 2) {
    enablefalse();
    playsoundk("sound14");
    allowGuidedHint(false);
    sc->play();  // the power-up, into "a2"
    return;
  }
  if (closeUpOpenToPlayer()) MFuntxt(7);  // no power yet
  allowGuidedHint();
}

void Rgamecontainer1::mc7afun2() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  if (num("puzzle6a") < 1 && num("puzzle6") >= 2) setNum("puzzle6a", 1);
  if (num("puzzle5") >= 1 && num("puzzle6") >= 2) {
    sc->gotoAndStop(std::string_view("a3"));
    return;
  }
  if (closeUpOpenToPlayer() && num("puzzle5") < 1 && num("puzzle6") >= 2) MFuntxt(6);
  allowGuidedHint();
}

// The device is on: the close-up closes by itself and the room plays its closing animation.
void Rgamecontainer1::mc7afun5() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  if (num("puzzle7") < 2) return;
  localize(sc->child("txt2"));
  localize(sc->child("txt3"));
  ClipPtr scene = gameMc();
  engine::withChild(scene, "mov7", [](Clip& c) { c.setVisible(false); });
  engine::withChild(scene, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  if (ClipPtr mc7 = roomChild("mc7")) mc7->gotoAndStop(std::string_view("a4"));
  updatecheckFun();
}

}  // namespace qm::ep1
