// Episode 2's fifteen close-ups: the set-up run each time one opens, and the state scripts of each
// close-up's state clip. Every opening starts at "a1" and each script jumps on while the progress
// shows its state passed, so a close-up rebuilt from the record shows the state reached; a script
// that waits arms its tap, pickup or drop target (the drops are the episode's drop rules).
#include "engine/bound.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "shell/app_shell.h"

namespace qm::ep2 {

namespace {

void show(const ClipPtr& root, std::string_view path, bool shown) {
  engine::withChild(root, path, [shown](Clip& c) { c.setVisible(shown); });
}

// Episode sounds at points of a close-up's state clip: at a label, or at a state by number.
struct Cue {
  int closeUp;
  const char* label;  // null: at `state`
  int state;
  const char* sound;
};
const std::vector<Cue> kCues = {
    {1, "s1", 0, "slide"},       {2, "ss", 0, "lever"},      {2, "ss1", 0, "sound5"},
    {2, nullptr, 40, "sound5"},  {3, "s1", 0, "sound7"},     {6, "s1", 0, "bclk"},
    {7, "ss", 0, "mslide"},      {7, "ss1", 0, "metalopen"}, {8, nullptr, 6, "fix"},
    {8, "ss", 0, "mtslide"},     {9, "ss", 0, "lever"},      {9, "ss1", 0, "handle"},
    {11, "ss", 0, "hammer"},     {11, "ss1", 0, "mcslide"},  {12, "ss", 0, "sound2"},
    {12, nullptr, 25, "ice"},    {12, "ss1", 0, "hammer"},   {12, nullptr, 49, "hammer"},
    {12, nullptr, 55, "hammer"}, {12, nullptr, 61, "snow"},  {13, "ss", 0, "sound40"},
    {13, "ss1", 0, "dclk2"},     {13, "ss2", 0, "screen"},
};

using Script = void (Rgamecontainer2::*)();
const std::map<std::string, Script, std::less<>>& scripts() {
  using G = Rgamecontainer2;
  static const std::map<std::string, Script, std::less<>> s = {
      {"mc1afun1", &G::mc1afun1},   {"mc1afun2", &G::mc1afun2},   {"mc2afun1", &G::mc2afun1},
      {"mc2afun2", &G::mc2afun2},   {"mc2afun3", &G::mc2afun3},   {"mc3afun1", &G::mc3afun1},
      {"mc3afun2", &G::mc3afun2},   {"mc4afun1", &G::mc4afun1},   {"mc4afun2", &G::mc4afun2},
      {"mc4afun3", &G::mc4afun3},   {"mc5afun1", &G::mc5afun1},   {"mc5afun2", &G::mc5afun2},
      {"mc5afun3", &G::mc5afun3},   {"mc6afun1", &G::mc6afun1},   {"mc6afun2", &G::mc6afun2},
      {"mc7afun1", &G::mc7afun1},   {"mc7afun2", &G::mc7afun2},   {"mc7afun3", &G::mc7afun3},
      {"mc7afun4", &G::mc7afun4},   {"mc8afun1", &G::mc8afun1},   {"mc8afun2", &G::mc8afun2},
      {"mc9afun1", &G::mc9afun1},   {"mc9afun2", &G::mc9afun2},   {"mc9afun3", &G::mc9afun3},
      {"mc11afun1", &G::mc11afun1}, {"mc11afun2", &G::mc11afun2}, {"mc12afun1", &G::mc12afun1},
      {"mc12afun2", &G::mc12afun2}, {"mc12afun3", &G::mc12afun3}, {"mc13afun1", &G::mc13afun1},
      {"mc13afun2", &G::mc13afun2}, {"mc13afun3", &G::mc13afun3}, {"mc13afun4", &G::mc13afun4},
      {"mc15afun1", &G::mc15afun1}, {"mc15afun2", &G::mc15afun2},
  };
  return s;
}

}  // namespace

// ---- the set-up ----

void Rgamecontainer2::panellnfun2(int k) {
  ClipPtr container = content(k);
  if (!container || k < 1 || k > 15) return;
  const std::string n = std::to_string(k);
  ClipPtr holder = container->child("mc" + n);
  ClipPtr sc = holder ? holder->child("mc" + n + "a") : nullptr;
  container->stop();
  if (holder) holder->stop();
  if (ClipPtr place = container->child("zoomUI2"); place && zoomUI1) {
    place->addChild(zoomUI1);
    zoomUI1->setVisible(true);
    place->setSubtreeInput(false);
  }
  const bool open = closeUpOpenToPlayer();
  switch (k) {
    case 5:
      show(container, "slide2", num("slide2") >= 1 && num("puzzle5") < 2 && open);
      break;
    case 10: {
      // No state clip: the drained floor and the Hammer on it.
      if (num("puzzle9") >= 3) show(container, "water", false);
      ClipPtr hammer = container->child("oc3");
      if (num("puzzle10") >= 1)
        show(container, "oc3", false);
      else
        object_takenfun(hammer, 3, "puzzle10", num("puzzle10"));
      return;
    }
    case 12: {
      // The tank beside the ice: its Hammer can be reached once the water is gone.
      if (num("puzzle10") >= 1)
        show(container, "hammer", false);
      else if (num("puzzle9") >= 3)
        object_takenfun3(container->child("hammer"), 3, "puzzle10", num("puzzle10"));
      ClipPtr handle = container->child("handle");
      if (handle) {
        handle->setVisible(num("puzzle9") >= 1);
        handle->gotoAndStop(num("puzzle9") < 2 ? 1 : 2);
      }
      if (num("puzzle9") >= 3) show(container, "water", false);
      engine::withChild(container, "man",
                        [this](Clip& c) { c.gotoAndStop(num("puzzle9") >= 3 ? 2 : 1); });
      break;
    }
    case 13:
      show(container, "slide3", num("slide3") >= 1 && num("puzzle13") < 3 && open);
      break;
    case 14:
      // No state clip: the clue to the lamp code, seen.
      setNum("puzzle14", 1);
      return;
    case 15:
      show(container, "slide4", num("slide4") >= 1 && num("puzzle15") < 1 && open);
      break;
    default:
      break;
  }
  if (!sc) return;
  // Label "a<j>" of the state clip runs mc<k>afun<j>.
  for (const auto& st : sc->definition().states)
    for (const auto& label : st.labels) {
      if (label.size() < 2 || label[0] != 'a') continue;
      auto it = scripts().find("mc" + n + "afun" + label.substr(1));
      if (it == scripts().end()) continue;
      bindState(sc, label, [this, fn = it->second] { (this->*fn)(); });
    }
  for (const Cue& c : kCues) {
    if (c.closeUp != k) continue;
    bindCue(sc, c.label ? sc->stateOf(c.label) : c.state, c.sound);
  }
  // Every opening starts at "a1", whose script runs now, so the close-up is armed at once.
  sc->gotoAndStop(1);
  sc->runPendingScript(sc->state());
}

void Rgamecontainer2::selfClose() {
  ClipPtr p = panell();
  if (!p) return;
  engine::withChild(p, "but", [](Clip& c) { c.setVisible(false); });
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  panelcomplete();  // hidden, back at state 1, input on, the room refreshed
}

void Rgamecontainer2::chainTo(int k) {
  ClipPtr p = panell();
  if (!p) return;
  str = Storestr = strA = std::to_string(k);
  p->gotoAndStop(k);
  panellnfun2(k);
}

// ---- room 1 ----

void Rgamecontainer2::mc1afun1() {
  ClipPtr sc = stateScript(1);
  if (!sc || jumpOn(sc, "puzzle1", 1, "a2")) return;
  Click_Movefun(sc, sc, "puzzle1", "a1", "fix", num("puzzle1"));
}

void Rgamecontainer2::mc1afun2() {
  ClipPtr sc = stateScript(1);
  if (!sc) return;
  if (num("puzzle1") >= 2)
    show(sc, "oc1", false);
  else
    object_takenfun(sc->child("oc1"), 1, "puzzle1", num("puzzle1"));
}

void Rgamecontainer2::mc2afun1() {
  ClipPtr sc = stateScript(2);
  if (!sc || jumpOn(sc, "puzzle2", 1, "a2")) return;
  showSpark(sc);  // the Lever is dropped onto the slot (the drop rules)
  bindMessageSpot(sc, 13);
}

void Rgamecontainer2::mc2afun2() {
  ClipPtr sc = stateScript(2);
  if (!sc) return;
  if (num("puzzle2") == 1) {
    // The Lever is in: the rope of a3 comes next.
    setNum("puzzle2", 2);
    GlowVisFalseFun();
    chainTo(3);
    return;
  }
  if (jumpOn(sc, "puzzle2", 3, "a3")) return;
  if (num("puzzle3") >= 1) Click_Movefun(sc, sc->child("t1"), "puzzle2", "a2", "", num("puzzle2"));
}

void Rgamecontainer2::mc2afun3() {
  if (!stateScript(2)) return;
  show(gameMc(), "mov2", false);
  selfClose();  // the refresh opens the box
}

void Rgamecontainer2::mc3afun1() {
  ClipPtr sc = stateScript(3);
  if (!sc) return;
  if (num("puzzle2") < 1) {
    bindMessageSpot(sc, 4);
    show(sc, "rope", false);
  }
  if (jumpOn(sc, "puzzle3", 1, "a2")) return;
  if (num("puzzle2") >= 1) {
    show(sc, "rope", true);
    Click_Movefun(sc, sc, "puzzle3", "a1", "", num("puzzle3"));
  }
}

void Rgamecontainer2::mc3afun2() {
  if (stateScript(3)) MFuntxt(14);
}

void Rgamecontainer2::mc4afun1() {
  ClipPtr sc = stateScript(4);
  if (!sc || jumpOn(sc, "puzzle4", 1, "a2")) return;
  MFuntxt(16);
  Click_Movefun(sc, sc, "puzzle4", "a1", "screen", num("puzzle4"));
}

void Rgamecontainer2::mc4afun2() {
  ClipPtr sc = stateScript(4);
  if (!sc || jumpOn(sc, "puzzle4", 2, "a3")) return;
  MFuntxt(21);
  fun4();  // never saved: every entry starts the puzzle over
}

void Rgamecontainer2::mc4afun3() {
  if (stateScript(4) && num("puzzle4") < 3) setNum("puzzle4", 3);
}

void Rgamecontainer2::mc5afun1() {
  ClipPtr sc = stateScript(5);
  if (!sc || jumpOn(sc, "puzzle5", 1, "a2")) return;
  Click_Movefun(sc, sc, "puzzle5", "a1", "screen", num("puzzle5"));
}

void Rgamecontainer2::mc5afun2() {
  ClipPtr sc = stateScript(5);
  if (!sc) return;
  engine::withChild(sc, "puz", [](Clip& c) { c.stop(); });
  if (jumpOn(sc, "puzzle5", 2, "a3")) return;
  // The board stays covered until the left screen is done.
  if (ClipPtr cover = sc->child("hit")) {
    if (num("puzzle4") >= 3) cover->setVisible(false);
    owned().on(cover, EventType::Press, "hit2", hitHandler(2));
  }
  fun5a();
}

void Rgamecontainer2::mc5afun3() {
  if (!stateScript(5)) return;
  setNum("puzzle5", 3);
  closeUpAfter(300, engine::bound(this, [](Rgamecontainer2& e) {
                 if (e.num("puzzle5") < 3 || e.num("puzzle6") >= 1) return;
                 e.GlowVisFalseFun();
                 e.selfClose();  // the refresh opens the door
               }));
}

void Rgamecontainer2::mc6afun1() {
  ClipPtr sc = stateScript(6);
  if (!sc || jumpOn(sc, "puzzle6", 1, "a2")) return;
  Click_Movefun(sc, sc, "puzzle6", "a1", "", num("puzzle6"));
}

void Rgamecontainer2::mc6afun2() {
  ClipPtr sc = closeUpClip(6);
  if (!sc) return;
  sc->stop();  // input stays off until a7 is armed
  setNum("puzzle6", 2);
  closeUpAfter(200, engine::bound(this, [](Rgamecontainer2& e) {
                 e.enabletrue();
                 if (e.num("puzzle6") < 2) return;
                 e.GlowVisFalseFun();
                 if (e.num("puzzle7") >= 1) return;
                 e.enablefalse();
                 e.gotoScene("main1");
                 e.chainTo(7);
               }));
}

void Rgamecontainer2::mc7afun1() {
  ClipPtr sc = stateScript(7);
  if (!sc || jumpOn(sc, "puzzle7", 1, "a2")) return;
  if (num("puzzle6") < 1) {
    bindMessageSpot(sc, 11);
    return;
  }
  GlowVisFalseFun();
  show(sc, "hit", false);
  sc->play();
  setNum("puzzle7", 1);
}

void Rgamecontainer2::mc7afun2() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  if (num("puzzle7") < 2) setNum("puzzle7", 2);
  sc->gotoAndStop(std::string_view("a3"));
}

void Rgamecontainer2::mc7afun3() {
  ClipPtr sc = stateScript(7);
  if (!sc) return;
  if (num("puzzle41") >= 1 && num("puzzle7") >= 3) {
    sc->gotoAndStop(std::string_view("a4"));
  } else if (num("puzzle41") >= 1) {
    // Back from the path puzzle: the way down opens.
    enablefalse();
    sc->play();
    if (ClipPtr sHint = mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr) {
      sHint->setAlpha(1);
      owned().off(sHint, EventType::Press, "newBghintFun");
    }
  }
  // Otherwise it waits at the path puzzle's entry, a clip named "zoom51" (a scene door).
}

void Rgamecontainer2::mc7afun4() {
  if (!stateScript(7)) return;
  if (num("puzzle7") < 3) setNum("puzzle7", 3);
  setNum("puzzle7", 4);
  if (num("tasvar2") < 2) {
    setNum("tasvar2", 1);
    taskappearfun();  // task 2 is done
  }
}

// ---- room 2 ----

void Rgamecontainer2::mc8afun1() {
  ClipPtr sc = stateScript(8);
  if (!sc || jumpOn(sc, "puzzle8", 1, "a2")) return;
  Click_Movefun(sc, sc, "puzzle8", "a1", "fix", num("puzzle8"));
}

void Rgamecontainer2::mc8afun2() {
  ClipPtr sc = stateScript(8);
  if (!sc) return;
  if (num("puzzle8") >= 2)
    show(sc, "oc2", false);
  else
    object_takenfun(sc->child("oc2"), 2, "puzzle8", num("puzzle8"));
}

void Rgamecontainer2::mc9afun1() {
  ClipPtr sc = stateScript(9);
  if (!sc || jumpOn(sc, "puzzle9", 1, "a2")) return;
  showSpark(sc);
  bindMessageSpot(sc, 17);
}

void Rgamecontainer2::mc9afun2() {
  ClipPtr sc = stateScript(9);
  if (!sc || jumpOn(sc, "puzzle9", 2, "a3")) return;
  Click_Movefun(sc, sc, "puzzle9", "a2", "", num("puzzle9"));
}

void Rgamecontainer2::mc9afun3() {
  if (!stateScript(9)) return;
  setNum("puzzle9", 3);
  closeUpAfter(300, engine::bound(this, [](Rgamecontainer2& e) {
                 if (e.num("puzzle9") < 3 || e.num("puzzle34") >= 1) return;
                 e.GlowVisFalseFun();
                 ClipPtr p = e.panell();
                 engine::withChild(p, "but", [](Clip& c) { c.setVisible(false); });
                 if (p) {
                   p->setVisible(false);
                   p->gotoAndStop(1);
                 }
                 engine::withChild(e.mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
                 e.gamesound();  // the room's music changes with the valve turned
                 e.enabletrue();
                 e.updatecheckFun();  // the water drains
               }));
}

void Rgamecontainer2::mc11afun1() {
  ClipPtr sc = stateScript(11);
  if (!sc || jumpOn(sc, "puzzle11", 1, "a2")) return;
  bindMessageSpot(sc, 4);
  showSpark(sc);
}

void Rgamecontainer2::mc11afun2() {
  ClipPtr sc = stateScript(11);
  if (!sc) return;
  // The Hammer comes back after the glass, for the ice of a12.
  if (num("puzzle12") < 2) visibletrue(3);
  if (num("puzzle11") >= 2)
    show(sc, "oc4", false);
  else
    object_takenfun(sc->child("oc4"), 4, "puzzle11", num("puzzle11"));
}

void Rgamecontainer2::mc12afun1() {
  ClipPtr sc = stateScript(12);
  if (!sc || jumpOn(sc, "puzzle12", 1, "a2")) return;
  if (ClipPtr mon = sc->child("mon")) {
    bindState(mon, "a1", [this] { monfun1(); });
    bindState(mon, "a2", [this] { monfun2(); });
    mon->runPendingScript(mon->state());
  }
  showSpark(sc);
  bindMessageSpot(sc, 4);
}

// The warning lamp blinks, with its sound, while the ice is whole.
void Rgamecontainer2::monfun1() {
  ClipPtr sc = closeUpClip(12);
  ClipPtr mon = sc ? sc->child("mon") : nullptr;
  if (!mon) return;
  mon->stop();
  if (num("puzzle12") >= 1) return;
  mon->play();
  ClipPtr p = panell();
  if (closeUpOpenToPlayer() && p && p->currentLabel() == "a12") playsoundk("sound3");
}

void Rgamecontainer2::monfun2() {
  ClipPtr sc = closeUpClip(12);
  ClipPtr mon = sc ? sc->child("mon") : nullptr;
  if (!mon) return;
  if (parentContainer) parentContainer->svc.sound.stopChannel(kCueChannel);
  mon->gotoAndStop(std::string_view("a1"));
}

void Rgamecontainer2::mc12afun2() {
  ClipPtr sc = stateScript(12);
  if (!sc || jumpOn(sc, "puzzle12", 2, "a3")) return;
  if (parentContainer) parentContainer->svc.sound.stopChannel(kCueChannel);
  showSpark(sc);
  bindMessageSpot(sc, 4);
}

void Rgamecontainer2::mc12afun3() {
  ClipPtr sc = stateScript(12);
  if (!sc) return;
  if (num("puzzle12") >= 3)
    show(sc, "oc5", false);
  else
    object_takenfun(sc->child("oc5"), 5, "puzzle12", num("puzzle12"));
}

void Rgamecontainer2::mc13afun1() {
  ClipPtr sc = stateScript(13);
  if (!sc || jumpOn(sc, "puzzle13", 1, "a2")) return;
  showSpark(sc);
  bindMessageSpot(sc, 18);
}

void Rgamecontainer2::mc13afun2() {
  ClipPtr sc = stateScript(13);
  if (!sc) return;
  if (num("puzzle13") < 2) setNum("puzzle13", 2);
  sc->gotoAndStop(std::string_view("a3"));
}

void Rgamecontainer2::mc13afun3() {
  ClipPtr sc = stateScript(13);
  if (!sc || jumpOn(sc, "puzzle13", 3, "a4")) return;
  MFuntxt(23);
  startDiscs();
}

void Rgamecontainer2::mc13afun4() {
  if (!stateScript(13)) return;
  setNum("puzzle13", 4);
  closeUpAfter(200, engine::bound(this, [](Rgamecontainer2& e) {
                 if (e.num("puzzle13") < 4) return;
                 e.GlowVisFalseFun();
                 if (e.num("puzzle14") >= 1) return;
                 e.gotoScene("main2");
                 e.chainTo(14);  // the clue to the lamp code
               }));
}

void Rgamecontainer2::mc15afun1() {
  ClipPtr sc = stateScript(15);
  if (!sc) return;
  lamps.reset();
  engine::withChild(sc, "s1", [](Clip& c) { c.gotoAndStop(1); });
  for (const char* b : {"a1", "a2", "ent"}) engine::withChild(sc, b, [](Clip& c) { c.stop(); });
  for (int p = 1; p <= 5; ++p)
    engine::withChild(sc, "n" + std::to_string(p), [](Clip& c) { c.gotoAndStop(1); });
  if (jumpOn(sc, "puzzle15", 1, "a2")) return;
  if (num("puzzle14") < 1) {
    bindMessageSpot(sc, 19);
    return;
  }
  show(sc, "hit", false);
  MFuntxt(24);
  owned().on(sc->child("a1"), EventType::Press, "puz15fun1",
             engine::bound(this, &Rgamecontainer2::puz15fun1));
  owned().on(sc->child("a2"), EventType::Press, "puz15fun2",
             engine::bound(this, &Rgamecontainer2::puz15fun2));
  owned().on(sc->child("ent"), EventType::Press, "entfun15",
             engine::bound(this, &Rgamecontainer2::entfun15));
  myGlow13 = GlowFilter{};
  myGlow13.color = 0xFFFFFF;
  myGlow13.alpha = 1;
  myGlow13.blurX = myGlow13.blurY = 20;
  myGlow13.inner = false;
}

void Rgamecontainer2::mc15afun2() {
  if (!stateScript(15)) return;
  setNum("puzzle15", 2);
  closeUpAfter(300, engine::bound(this, [](Rgamecontainer2& e) {
                 if (e.num("puzzle15") < 2) return;
                 e.GlowVisFalseFun();
                 e.selfClose();  // the refresh shows the eye and starts it
               }));
}

}  // namespace qm::ep2
