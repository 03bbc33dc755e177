// Episode 2's close-ups as rows (10 and 14, without a state clip, are their set-up alone): each
// state of a close-up's state clip jumps on while the progress shows it passed, so a close-up
// rebuilt from the record shows the state reached, and otherwise arms its tap, pickup, drop or
// message. What is the episode's own (the box's lever and
// rope, the screens' puzzles, the hatch and the way down, the valve, the warning lamp, the discs
// and the lamp code, and the close-ups that close or chain on by themselves) stays in named steps.
#include "engine/bound.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "shell/app_shell.h"

namespace qm::ep2 {

namespace {

void show(const ClipPtr& root, std::string_view path, bool shown) {
  engine::withChild(root, path, [shown](Clip& c) { c.setVisible(shown); });
}

}  // namespace

std::vector<engine::CloseUpSteps> Rgamecontainer2::closeUpRows() {
  using engine::drop;
  using engine::message;
  using engine::messageSpot;
  using engine::pickup;
  using engine::reach;
  using engine::spark;
  using engine::step;
  using engine::tap;
  using G = Rgamecontainer2;
  using Row = engine::StepRow;
  // Close-ups 10 and 14 have no state clip: their set-up is all they do.
  return {
      // ---- room 1 ----
      // 1: the toolbox: a tap lifts its lid, the Lever to take.
      {1,
       "",
       {{"a1", "puzzle1", 1, "a2", {tap("", "puzzle1", "a1", "fix")}},
        {"a2", "", 1, "", {pickup("oc1", 1, "puzzle1", 2)}}},
       {{"s1", "slide"}}},
      // 2: the lever slot takes the Lever; the rope of close-up 3, then `t1` pulled opens the box.
      {2,
       "",
       {{"a1", "puzzle2", 1, "a2", {spark(), messageSpot(13), drop(1, "puzzle2")}},
        {"a2", "puzzle2", 3, "a3", {step(&G::leverIn)}},
        {"a3", "", 1, "", {step(&G::boxOpens)}}},
       {{"ss", "lever"}, {"ss1", "sound5"}, {"40", "sound5"}}},
      // 3: the ceiling hatch: its rope hangs once the Lever is in.
      {3,
       "",
       {Row{.label = "a1",
            .field = "puzzle3",
            .next = "a2",
            .arms = {step(&G::ropeReady)},
            .first = {step(&G::ropeAway)}},
        {"a2", "", 1, "", {message(14)}}},
       {{"s1", "sound7"}}},
      // 4: a tap, then the slide-into-column puzzle, never saved.
      {4,
       "",
       {{"a1", "puzzle4", 1, "a2", {message(16), tap("", "puzzle4", "a1", "screen")}},
        {"a2", "puzzle4", 2, "a3", {message(21), step(&G::fun4)}},
        {"a3", "", 1, "", {reach("puzzle4", 3)}}},
       {}},
      // 5: a tap, then the six-tile swap puzzle; solved, the door opens.
      {5,
       "",
       {{"a1", "puzzle5", 1, "a2", {tap("", "puzzle5", "a1", "screen")}},
        Row{.label = "a2",
            .field = "puzzle5",
            .passedAt = 2,
            .next = "a3",
            .arms = {step(&G::swapBoard)},
            .first = {step([](engine::RoomEngine&, const ClipPtr& sc) {
              engine::withChild(sc, "puz", [](Clip& c) { c.stop(); });
            })}},
        {"a3", "", 1, "", {step(&G::swapSolved)}}},
       {}},
      // 6: the switch box behind the door: a tap; input stays off until close-up 7 is armed.
      {6,
       "",
       {{"a1", "puzzle6", 1, "a2", {tap("", "puzzle6", "a1", "")}},
        Row{.label = "a2",
            .field = "",
            .next = "",
            .arms = {step(&G::switchPulled)},
            .waits = false}},
       {{"s1", "bclk"}}},
      // 7: the floor hatch, the path puzzle behind it, and the way down.
      {7,
       "",
       {{"a1", "puzzle7", 1, "a2", {step(&G::hatchOpens)}},
        {"a2", "", 1, "", {reach("puzzle7", 2, "a3")}},
        {"a3", "", 1, "", {step(&G::wayDown)}},
        {"a4", "", 1, "", {step(&G::wayDownTaken)}}},
       {{"ss", "mslide"}, {"ss1", "metalopen"}}},
      // ---- room 2 ----
      // 8: the cabinet: a tap opens its doors, the Handle to take.
      {8,
       "",
       {{"a1", "puzzle8", 1, "a2", {tap("", "puzzle8", "a1", "fix")}},
        {"a2", "", 1, "", {pickup("oc2", 2, "puzzle8", 2)}}},
       {{"6", "fix"}, {"ss", "mtslide"}}},
      // 9: the valve socket takes the Handle, a tap turns it, the tank drains.
      {9,
       "",
       {{"a1", "puzzle9", 1, "a2", {spark(), messageSpot(17), drop(2, "puzzle9")}},
        {"a2", "puzzle9", 2, "a3", {tap("", "puzzle9", "a2", "")}},
        {"a3", "", 1, "", {step(&G::valveTurned)}}},
       {{"ss", "lever"}, {"ss1", "handle"}}},
      // 11: the glass case: the Hammer breaks it (its own drop rule), the Gun to take.
      {11,
       "",
       {{"a1", "puzzle11", 1, "a2", {messageSpot(4), spark()}},
        {"a2", "", 1, "", {step(&G::hammerBack), pickup("oc4", 4, "puzzle11", 2)}}},
       {{"ss", "hammer"}, {"ss1", "mcslide"}}},
      // 12: the ice block: the Gun melts it while its warning lamp blinks, the Hammer breaks it
      // (its own drop rule), the Access card to take.
      {12,
       "",
       {{"a1",
         "puzzle12",
         1,
         "a2",
         {step(&G::warningLamp), spark(), messageSpot(4), drop(4, "puzzle12")}},
        {"a2", "puzzle12", 2, "a3", {step(&G::quietCue), spark(), messageSpot(4)}},
        {"a3", "", 1, "", {pickup("oc5", 5, "puzzle12", 3)}}},
       {{"ss", "sound2"},
        {"25", "ice"},
        {"ss1", "hammer"},
        {"49", "hammer"},
        {"55", "hammer"},
        {"61", "snow"}}},
      // 13: the card terminal takes the Access card, the screen comes on, then the twin discs.
      {13,
       "",
       {{"a1", "puzzle13", 1, "a2", {spark(), messageSpot(18), drop(5, "puzzle13")}},
        {"a2", "", 1, "", {reach("puzzle13", 2, "a3")}},
        {"a3", "puzzle13", 3, "a4", {message(23), step(&G::startDiscs)}},
        {"a4", "", 1, "", {step(&G::discsSolved)}}},
       {{"ss", "sound40"}, {"ss1", "dclk2"}, {"ss2", "screen"}}},
      // 15: the lamp code, once its clue (close-up 14) is seen.
      {15,
       "",
       {Row{.label = "a1",
            .field = "puzzle15",
            .next = "a2",
            .arms = {step(&G::lampCodeArmed)},
            .first = {step(&G::lampCodeReset)}},
        {"a2", "", 1, "", {step(&G::lampCodeSolved)}}},
       {}},
  };
}

// ---- the set-up, before the rows ----

void Rgamecontainer2::panellnfun2(int k) {
  ClipPtr container = content(k);
  if (!container || k < 1 || k > 15) return;
  const bool open = closeUpOpenToPlayer();
  switch (k) {
    case 5:
      show(container, "slide2", num("slide2") >= 1 && num("puzzle5") < 2 && open);
      break;
    case 10: {
      // The drained floor and the Hammer on it.
      if (num("puzzle9") >= 3) show(container, "water", false);
      ClipPtr hammer = container->child("oc3");
      if (num("puzzle10") >= 1)
        show(container, "oc3", false);
      else
        object_takenfun(hammer, 3, "puzzle10", num("puzzle10"));
      break;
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
      setNum("puzzle14", 1);  // the clue to the lamp code, seen
      break;
    case 15:
      show(container, "slide4", num("slide4") >= 1 && num("puzzle15") < 1 && open);
      break;
    default:
      break;
  }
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
  moviefun();
}

// A close-up's last state records `value`; a moment later, while the record still holds it,
// `then` runs (closing the close-up, or chaining on).
void Rgamecontainer2::finishAfter(int ms, const char* field, int32_t value,
                                  void (Rgamecontainer2::*then)()) {
  setNum(field, value);
  closeUpAfter(ms, engine::bound(this, [field, value, then](Rgamecontainer2& e) {
                 if (e.num(field) >= value) (e.*then)();
               }));
}

// ---- 2, 3: the box's lever and rope ----

void Rgamecontainer2::leverIn() {
  if (num("puzzle2") == 1) {
    // The Lever is in: the rope of close-up 3 comes next.
    setNum("puzzle2", 2);
    GlowVisFalseFun();
    chainTo(3);
    return;
  }
  ClipPtr sc = closeUpClip(2);
  if (sc && num("puzzle3") >= 1)
    Click_Movefun(sc, sc->child("t1"), "puzzle2", "a2", "", num("puzzle2"));
}

void Rgamecontainer2::boxOpens() {
  show(gameMc(), "mov2", false);
  selfClose();  // the refresh opens the box
}

void Rgamecontainer2::ropeAway() {
  ClipPtr sc = closeUpClip(3);
  if (!sc || num("puzzle2") >= 1) return;
  bindMessageSpot(sc, 4);
  show(sc, "rope", false);
}

void Rgamecontainer2::ropeReady() {
  ClipPtr sc = closeUpClip(3);
  if (!sc || num("puzzle2") < 1) return;
  show(sc, "rope", true);
  Click_Movefun(sc, sc, "puzzle3", "a1", "", num("puzzle3"));
}

// ---- 5: the swap puzzle ----

void Rgamecontainer2::swapBoard() {
  ClipPtr sc = closeUpClip(5);
  if (!sc) return;
  // The board stays covered until the left screen is done.
  if (ClipPtr cover = sc->child("hit")) {
    if (num("puzzle4") >= 3) cover->setVisible(false);
    owned().on(cover, EventType::Press, "hit2", hitHandler(2));
  }
  fun5a();
}

void Rgamecontainer2::swapSolved() {
  finishAfter(300, "puzzle5", 3, &Rgamecontainer2::swapSolvedClose);
}

void Rgamecontainer2::swapSolvedClose() {
  if (num("puzzle6") >= 1) return;
  GlowVisFalseFun();
  selfClose();  // the refresh opens the door
}

// ---- 6, 7: the switch box, the floor hatch and the way down ----

void Rgamecontainer2::switchPulled() {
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

void Rgamecontainer2::hatchOpens() {
  ClipPtr sc = closeUpClip(7);
  if (!sc) return;
  if (num("puzzle6") < 1) {
    bindMessageSpot(sc, 11);
    return;
  }
  GlowVisFalseFun();
  show(sc, "hit", false);
  sc->play();
  setNum("puzzle7", 1);
}

void Rgamecontainer2::wayDown() {
  ClipPtr sc = closeUpClip(7);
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

void Rgamecontainer2::wayDownTaken() {
  if (num("puzzle7") < 3) setNum("puzzle7", 3);
  setNum("puzzle7", 4);
  if (num("tasvar2") < 2) {
    setNum("tasvar2", 1);
    taskappearfun();  // task 2 is done
  }
}

// ---- 9, 11, 12: the valve, the glass, the ice ----

void Rgamecontainer2::valveTurned() {
  finishAfter(300, "puzzle9", 3, &Rgamecontainer2::valveTurnedClose);
}

void Rgamecontainer2::valveTurnedClose() {
  if (num("puzzle34") >= 1) return;
  GlowVisFalseFun();
  ClipPtr p = panell();
  engine::withChild(p, "but", [](Clip& c) { c.setVisible(false); });
  if (p) {
    p->setVisible(false);
    p->gotoAndStop(1);
  }
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  gamesound();  // the room's music changes with the valve turned
  enabletrue();
  updatecheckFun();  // the water drains
}

// The Hammer comes back after the glass, for the ice of close-up 12.
void Rgamecontainer2::hammerBack() {
  if (num("puzzle12") < 2) visibletrue(3);
}

void Rgamecontainer2::warningLamp() {
  ClipPtr sc = closeUpClip(12);
  if (ClipPtr mon = sc ? sc->child("mon") : nullptr) {
    bindState(mon, "a1", [this] { monfun1(); });
    bindState(mon, "a2", [this] { monfun2(); });
    mon->runPendingScript(mon->state());
  }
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
  quietCue();
  mon->gotoAndStop(std::string_view("a1"));
}

void Rgamecontainer2::quietCue() {
  if (parentContainer) parentContainer->svc.sound.stopChannel(kCueChannel);
}

// ---- 13: the discs ----

void Rgamecontainer2::discsSolved() {
  finishAfter(200, "puzzle13", 4, &Rgamecontainer2::discsSolvedClue);
}

void Rgamecontainer2::discsSolvedClue() {
  GlowVisFalseFun();
  if (num("puzzle14") >= 1) return;
  gotoScene("main2");
  chainTo(14);  // the clue to the lamp code
}

// ---- 15: the lamp code ----

void Rgamecontainer2::lampCodeReset() {
  ClipPtr sc = closeUpClip(15);
  if (!sc) return;
  lamps.reset();
  engine::withChild(sc, "s1", [](Clip& c) { c.gotoAndStop(1); });
  for (const char* b : {"a1", "a2", "ent"}) engine::withChild(sc, b, [](Clip& c) { c.stop(); });
  for (int p = 1; p <= 5; ++p)
    engine::withChild(sc, "n" + std::to_string(p), [](Clip& c) { c.gotoAndStop(1); });
}

void Rgamecontainer2::lampCodeArmed() {
  ClipPtr sc = closeUpClip(15);
  if (!sc) return;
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

void Rgamecontainer2::lampCodeSolved() {
  finishAfter(300, "puzzle15", 2, &Rgamecontainer2::lampCodeSolvedClose);
}

void Rgamecontainer2::lampCodeSolvedClose() {
  GlowVisFalseFun();
  selfClose();  // the refresh shows the eye and starts it
}

}  // namespace qm::ep2
