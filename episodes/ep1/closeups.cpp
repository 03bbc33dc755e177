// Episode 1's seven close-ups: the set-up run each time one opens, and the state scripts of each
// close-up's state clip. Every opening starts at "a1" and each script jumps on while the
// progress shows its state passed, so a close-up rebuilt from the record shows the state reached;
// a script that waits arms its pickup, tap, drop target or lock.
#include "engine/bound.h"
#include "episodes/ep1/rgamecontainer1.h"

namespace qm::ep1 {

namespace {

// Sound cues at frames of a close-up's state clip; "lock" is the interface's, the rest the
// episode's own.
struct Cue {
  int closeUp, frame;
  const char* sound;
  bool ui;
};
const std::vector<Cue> kCues = {
    {3, 5, "lock", true},      {3, 11, "lock", true},    {3, 15, "sound2", false},
    {4, 11, "sound3", false},  {4, 24, "sound4", false}, {5, 10, "sound5", false},
    {6, 18, "sound27", false},
};

}  // namespace

// ---- the set-up ----

void Rgamecontainer1::panellnfun2(int k) {
  ClipPtr panell = roomChild("panell");
  if (!panell || k < 1 || k > 7) return;
  const std::string n = std::to_string(k);
  ClipPtr container = panell->child("n" + n);
  ClipPtr holder = container ? container->child("mc" + n) : nullptr;
  ClipPtr sc = holder ? holder->child("mc" + n + "a") : nullptr;
  if (container) container->stop();
  if (holder) holder->stop();
  if (!sc) return;
  if (ClipPtr place = container->child("zoomUI2"); place && zoomUI1) {
    place->addChild(zoomUI1);
    zoomUI1->setVisible(true);
    place->setSubtreeInput(false);
  }
  if (k <= 2) {
    // A single state: the object to take.
    sc->gotoAndStop(1);
    ClipPtr object = sc->child(k == 1 ? "box" : "book");
    const char* field = k == 1 ? "puzzle1" : "puzzle2";
    if (num(field) >= 1) {
      if (object) object->setVisible(false);
    } else {
      object_takenfun(object, k, field, num(field));
      hintnewvar = true;
    }
    return;
  }
  using Script = void (Rgamecontainer1::*)();
  static const std::map<std::string, Script, std::less<>> kScripts = {
      {"mc3afun1", &Rgamecontainer1::mc3afun1}, {"mc3afun2", &Rgamecontainer1::mc3afun2},
      {"mc3afun3", &Rgamecontainer1::mc3afun3}, {"mc3afun4", &Rgamecontainer1::mc3afun4},
      {"mc4afun1", &Rgamecontainer1::mc4afun1}, {"mc4afun2", &Rgamecontainer1::mc4afun2},
      {"mc5afun1", &Rgamecontainer1::mc5afun1}, {"mc5afun2", &Rgamecontainer1::mc5afun2},
      {"mc6afun1", &Rgamecontainer1::mc6afun1}, {"mc6afun2", &Rgamecontainer1::mc6afun2},
      {"mc6afun3", &Rgamecontainer1::mc6afun3}, {"mc7afun1", &Rgamecontainer1::mc7afun1},
      {"mc7afun2", &Rgamecontainer1::mc7afun2}, {"mc7afun3", &Rgamecontainer1::mc7afun3},
      {"mc7afun4", &Rgamecontainer1::mc7afun4}, {"mc7afun5", &Rgamecontainer1::mc7afun5},
  };
  // Label "a<j>" of the state clip runs mc<k>afun<j>.
  for (const auto& st : sc->definition().states)
    for (const auto& label : st.labels) {
      if (label.size() < 2 || label[0] != 'a') continue;
      auto it = kScripts.find("mc" + n + "afun" + label.substr(1));
      if (it == kScripts.end()) continue;
      bindState(sc, label, [this, fn = it->second] { (this->*fn)(); });
    }
  for (const Cue& c : kCues) {
    if (c.closeUp != k) continue;
    if (c.ui)
      bindUiCue(sc, c.frame, c.sound);
    else
      bindCue(sc, c.frame, c.sound);
  }
  // Every opening starts at "a1", whose script runs now rather than at the next frame, so the
  // close-up is armed at once (a state clip left further on runs it by the move).
  sc->gotoAndStop(1);
  sc->runPendingScript(sc->state());
}

// ---- close-up 3: the compartment ----

void Rgamecontainer1::mc3afun1() {
  ClipPtr sc = stateScript(3);
  if (!sc || jumpOn(sc, "puzzle3", 1, "a2")) return;
  localize(sc->child("txt3"));
  Click_Movefun(sc, sc->child("t1"), "puzzle3", "a1", "sound13", num("puzzle3"));
  hintnewvar = true;
}

void Rgamecontainer1::mc3afun2() {
  ClipPtr sc = stateScript(3);
  if (!sc || jumpOn(sc, "puzzle3", 2, "a3")) return;
  panelln3Locks();
}

void Rgamecontainer1::mc3afun3() {
  ClipPtr sc = stateScript(3);
  if (!sc || jumpOn(sc, "puzzle3", 3, "a4")) return;
  panelln3Locks();
}

void Rgamecontainer1::mc3afun4() {
  ClipPtr sc = stateScript(3);
  if (!sc) return;
  ClipPtr card = sc->child("card");
  if (num("puzzle3") >= 4) {
    if (card) card->setVisible(false);
    return;
  }
  object_takenfun(card, 6, "puzzle3", num("puzzle3"));
  hintnewvar = true;
}

// ---- close-up 4: the cabinet and its card reader ----

void Rgamecontainer1::mc4afun1() {
  ClipPtr sc = stateScript(4);
  if (!sc || jumpOn(sc, "puzzle4", 1, "a2")) return;
  showSpark(sc);  // the Access Card is dropped onto the state clip (the drop rules)
  bindMessageSpot(sc, 13);
  hintnewvar = true;
}

void Rgamecontainer1::mc4afun2() {
  ClipPtr sc = stateScript(4);
  if (!sc) return;
  // Both can be taken in either order: the Battery has the second pickup record.
  ClipPtr gun = sc->child("hand"), battery = sc->child("box");
  if (num("puzzle4a") >= 1) {
    if (gun) gun->setVisible(false);
  } else {
    object_takenfun(gun, 7, "puzzle4a", num("puzzle4a"));
  }
  if (num("puzzle4b") >= 1) {
    if (battery) battery->setVisible(false);
  } else {
    object_takenfun2(battery, 8, "puzzle4b", num("puzzle4b"));
  }
  hintnewvar = true;
}

// ---- close-up 5: the wall mount ----

void Rgamecontainer1::mc5afun1() {
  ClipPtr sc = stateScript(5);
  if (!sc || jumpOn(sc, "puzzle5", 1, "a2")) return;
  showSpark(sc);
  bindMessageSpot(sc, 12);
  hintnewvar = true;
}

void Rgamecontainer1::mc5afun2() {
  waitAt(closeUpClip(5));
}

// ---- close-up 6: the power box ----

void Rgamecontainer1::mc6afun1() {
  ClipPtr sc = stateScript(6);
  if (!sc || jumpOn(sc, "puzzle6", 1, "a2")) return;
  Click_Movefun(sc, sc->child("t1"), "puzzle6", "a1", "sound2", num("puzzle6"));
  hintnewvar = true;
}

void Rgamecontainer1::mc6afun2() {
  ClipPtr sc = stateScript(6);
  if (!sc || jumpOn(sc, "puzzle6", 2, "a3")) return;
  showSpark(sc);
  bindMessageSpot(sc, 11);
  hintnewvar = true;
}

void Rgamecontainer1::mc6afun3() {
  waitAt(closeUpClip(6));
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
  panellnfun2(7);
}

// ---- close-up 7: the device ----

void Rgamecontainer1::mc7afun1() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  showGunOnDevice(sc);
  engine::withChild(sc, "gun", [this](Clip& c) { c.setVisible(num("puzzle5") >= 1); });
  if (jumpOn(sc, "puzzle6a", 1, "a2")) return;
  if (num("puzzle6") >= 2) {
    enablefalse();
    playsoundk("sound14");
    hintnewvar = false;
    sc->play();  // the power-up, into "a2"
    return;
  }
  if (closeUpOpenToPlayer()) MFuntxt(7);  // no power yet
  hintnewvar = true;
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
  hintnewvar = true;
}

void Rgamecontainer1::mc7afun3() {
  ClipPtr sc = stateScript(7);
  if (!sc || jumpOn(sc, "puzzle7", 1, "a4")) return;
  Click_Movefun(sc, sc->child("t1"), "puzzle7", "a3", "sound10", num("puzzle7"));
  hintnewvar = true;
}

void Rgamecontainer1::mc7afun4() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  localize(sc->child("txt2"));
  localize(sc->child("txt3"));
  if (jumpOn(sc, "puzzle7", 2, "a5")) return;
  Click_Movefun(sc, sc->child("t2"), "puzzle7", "a4", "sound10", num("puzzle7"));
  hintnewvar = true;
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
