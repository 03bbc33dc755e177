// Room "main1"'s close-ups a1 to a7 as rows, and the frame's set-up every close-up of the episode
// takes before its rows. Each state of a close-up's state clip jumps on while the progress shows
// it passed, so a close-up rebuilt from the record shows the state reached, and otherwise arms
// its tap, pickup, drop, message spot, lock or pad. What is the episode's own (the wheel locks
// with their overlay, the close-ups that close themselves) stays in named steps. Opening a
// close-up binds it twice; the rows reach the same state both times.
#include "engine/bound.h"
#include "engine/code_lock.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "shell/app_shell.h"

namespace qm::ep4 {

using engine::withChild;

namespace {

engine::CodeLockTable lockTable(int wheels, const std::vector<int>& answer, const char* gate,
                                const char* field) {
  engine::CodeLockTable t;
  t.kind = engine::CodeLockTable::Kind::Wheels;
  t.count = wheels;
  t.wheelPrefix = "n";
  t.buttonPrefix = "a";
  t.answer = answer;
  t.start.assign(static_cast<size_t>(wheels), 1);
  t.gateField = gate;
  t.gateAtLeast = 3;
  t.wrongMessage = kWrongCodeMessage;
  t.stepSound = "sound6";
  t.stepSoundIsUi = false;
  t.stepMs = 25;
  t.pressedMs = 25;
  t.checkHidesHints = false;
  t.field = field;
  t.opensTo = 2;
  t.openDelayMs = 0;  // the inner clip plays on from "a2" at once
  t.lockButtonOpenState = 2;
  return t;
}

}  // namespace

const engine::CodeLockTable& lockA4Table() {
  static const engine::CodeLockTable t = [] {
    auto t = lockTable(4, kLockA4, "puzzle3", "puzzle4");
    t.onOpen = [](engine::RoomEngine& e) {
      withChild(e.gameMc(), "panell.n4.slide1", [](Clip& c) { c.setVisible(false); });
    };
    return t;
  }();
  return t;
}

const engine::CodeLockTable& lockA10Table() {
  static const engine::CodeLockTable t = [] {
    auto t = lockTable(5, kLockA10, "puzzle9", "puzzle10");
    t.onOpen = [](engine::RoomEngine& e) {
      withChild(e.gameMc(), "panell.n10.slide5", [](Clip& c) { c.setVisible(false); });
    };
    return t;
  }();
  return t;
}

namespace {

engine::CodeLockTable padTable(const std::string& code, int32_t opensTo, bool step) {
  engine::CodeLockTable t;
  t.kind = engine::CodeLockTable::Kind::Keypad;
  t.buttonPrefix = "q";
  t.keyDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  t.answerText = code;
  t.maxDigits = 4;
  t.digits = {"Txt", "Txt1", "Txt2", "Txt3"};
  t.clearKey = "clr";
  t.enterKey = "enter";
  t.clearTakesLast = true;
  t.wrongClearsMs = 200;
  t.checkOn = EventType::Click;
  t.keySound = "button";
  t.pressedMs = 100;
  t.checkHidesHints = true;
  t.wrongMessage = kWrongCodeMessage;
  t.field = "puzzle7";
  t.opensTo = opensTo;
  t.progressStep = step;
  t.openDelayMs = 200;  // then the inner clip plays on from where it rests
  t.lockButtonOpenState = 0;
  return t;
}

// The pad armed on the state clip with one of its codes.
engine::StepArm padLock(std::string code, int32_t opensTo, bool step) {
  return engine::codeLock("", [code = std::move(code), opensTo, step](const engine::RoomEngine&) {
    return padTable(code, opensTo, step);
  });
}

}  // namespace

engine::StepArm frameShows(std::string path, int state) {
  return engine::step([path = std::move(path), state](engine::RoomEngine& e, const ClipPtr&) {
    if (ClipPtr c = e.frameChild(path)) {
      c->setVisible(true);
      c->gotoAndStop(state);
    }
  });
}

std::vector<engine::CloseUpSteps> Rgamecontainer4::main1Rows() {
  using G = Rgamecontainer4;
  using E = engine::RoomEngine;
  return {
      // 1: the chest: the lid, the sack, the rake under the leaves.
      {1,
       "",
       {{"a1", "puzzle1", 1, "a2", {tap("", "puzzle1", "a1")}},
        {"a2", "puzzle1", 2, "a3", {tap("", "puzzle1", "a2", "sound1")}},
        {"a3", "puzzle1", 3, "", {pickup("oc1", kRake, "puzzle1", 3)}}},
       {{"6", "sound8"},
        {"14", "sound8"},
        {"21", "sound8"},
        {"28", "sound8"},
        {"35", "sound8"},
        {"42", "sound8"},
        {"49", "sound8"},
        {"56", "sound8"}}},
      // 2: the rake into the grate, the lever, the drain; then it closes by itself.
      {2,
       "",
       {{"a1", "puzzle2", 1, "a2", {spark(), messageSpot(13), drop(kRake, "puzzle2", "fix", true)}},
        {"a2", "puzzle2", 2, "a3", {tap("", "puzzle2", "a2", "steelb")}},
        {"a3", "puzzle2", 3, "a4", {tap("t1", "puzzle2", "a3", "fix")}},
        {"a4", "", 1, "", {step(&G::drainOpened)}}},
       {{"9", "sound7"}, {"21", "sound7"}, {"32", "sound7"}, {"s2aa", "lever"}}},
      // 3: the clue on the floor, shown once the lever is pulled.
      {3,
       "",
       {{"a1", "", 1, "", {step([](E& e, const ClipPtr& s) {
           if (e.num("puzzle2") >= 3) s->gotoAndStop(std::string_view("a2"));
           if (e.num("puzzle2") < 4) e.bindMessageSpot(s, 14);
         })}},
        {"a2", "puzzle2", 3, "a3", {}},
        {"a3", "", 1, "", {step([](E& e, const ClipPtr&) {
           e.setNum("puzzle3", 3);
           e.setFlag("clue1", true);
         })}}},
       {}},
      // 4: the four-wheel lock over the lever.
      {4,
       "",
       {{"a1", "puzzle4", 1, "a2", {tap("", "puzzle4", "a1", "fix")}},
        {"a2", "", 1, "", {step(&G::mc4Lock)}},
        {"a3", "", 1, "", {frameShows("n4.lock1", 2), pickup("oc2", kLever, "puzzle4", 3)}}},
       {{"6", "lock", true}}},
      // 5: the lever into its slot, the winch, the ladder; then it closes by itself.
      {5,
       "",
       {{"a1", "puzzle5", 1, "a2", {spark(), messageSpot(15), drop(kLever, "puzzle5", "", true)}},
        {"a2", "puzzle5", 2, "a3", {tap("", "puzzle5", "a2")}},
        {"a3", "", 1, "", {step(&G::ladderDown)}}},
       {{"8", "fix"}, {"s5", "pull"}, {"s5a", "ladder"}}},
      // 6: the cable on the high shelf, on the page itself.
      {6, "n6", {{"1", "puzzle6", 1, "", {pickup("oc3", kCable, "puzzle6")}}}, {}},
      // 7: the cable and the phone, the two codes on the ten-key pad, the door.
      {7,
       "",
       {{"a1", "puzzle7", 1, "a2", {spark(), messageSpot(12), drop(kCable, "puzzle7", "", true)}},
        {"a2", "puzzle7", 2, "a3", {spark(), messageSpot(12), drop(kMobile, "puzzle7", "", true)}},
        {"a3", "puzzle7", 3, "a4", {tap("", "puzzle7", "a3", "fix")}},
        {"a4", "puzzle7", 4, "a5", {padLock(kPadCode1, 4, true)}},
        {"a5", "puzzle7", 5, "a6", {padLock(kPadCode2, 6, false)}},
        {"a6", "", 1, "", {step(&G::doorOpens)}}},
       {{"11", "fix"},
        {"30", "fix"},
        {"36", "on"},
        {"s7a", "scan"},
        {"94", "scan"},
        {"123", "scan"},
        {"149", "scan"}}},
  };
}

// The frame's set-up before the rows: the page and its holder stopped, the zoom control placed,
// a clue picture kept over its unsolved puzzle, an overlay hidden until its state shows it, and
// the scripts of states that do more than sound.
void Rgamecontainer4::panelSetUp(int k) {
  ClipPtr p = page(k);
  if (!p) return;
  p->stop();
  if (ClipPtr holder = p->child("mc" + std::to_string(k))) holder->stop();
  if (ClipPtr place = p->child("zoomUI2"); place && zoomUI1) {
    place->addChild(zoomUI1);
    zoomUI1->setVisible(true);
    place->setSubtreeInput(false);
  }
  struct Page {
    int k;
    const char* slide;
    const char* puzzle;
    const char* overlay;
  };
  static const Page kPages[] = {{4, "slide1", "puzzle4", "lock1"},
                                {9, "slide4", "puzzle9", "loadMc"},
                                {10, "slide5", "puzzle10", "lock1"},
                                {13, "slide6", "puzzle13", nullptr}};
  for (const Page& g : kPages) {
    if (g.k != k) continue;
    if (ClipPtr slide = p->child(g.slide))
      slide->setVisible(num(g.slide) >= 1 && num(g.puzzle) < 2 && closeUpOpenToPlayer());
    if (ClipPtr overlay = g.overlay ? p->child(g.overlay) : nullptr) {
      overlay->setVisible(false);
      overlay->gotoAndStop(1);
    }
  }
  ClipPtr sc = closeUpClip(k);
  if (k == 4)
    bindState(sc, "s4", [this] {
      playsoundk("steelb");
      playsound("lock");
      withChild(page(4), "lock1", [](Clip& c) { c.gotoAndStop(2); });
    });
  if (k == 7) phoneSetUp();
  if (k == 10 && sc) {
    auto lockShown = [this] {
      withChild(page(10), "lock1", [](Clip& c) {
        c.setVisible(true);
        c.gotoAndStop(2);
      });
    };
    bindState(sc, "s10", [this, lockShown] {
      playsoundk("cub");
      lockShown();
    });
    sc->bindScript(5, engine::bound(this, [lockShown](Rgamecontainer4& e) {
                     lockShown();
                     e.playsound("lock");
                   }));
  }
}

namespace {

void hideHand(engine::RoomEngine& e) {
  withChild(e.gameMc(), "FreeZoomHintpath_mc", [](Clip& c) { c.setVisible(false); });
}

}  // namespace

// A close-up that closes itself `ms` later, when `still` holds then: whatever it shows, it is
// hidden and the room refreshed.
void Rgamecontainer4::selfClose(int ms, bool (*still)(const RoomEngine&), bool inputOff,
                                bool music) {
  owned().after(ms, *this, engine::bound(this, [still, inputOff, music](Rgamecontainer4& e) {
                  if (!still(e)) return;
                  if (music) e.gamesound();
                  e.GlowVisFalseFun();
                  hideHand(e);
                  if (inputOff) e.enablefalse();
                  withChild(e.gameMc(), "panell", [](Clip& c) {
                    c.setVisible(false);
                    c.gotoAndStop(1);
                  });
                  withChild(e.mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
                  e.updatecheckFun();
                }));
}

// ---- a2: the drain open ----

void Rgamecontainer4::drainOpened() {
  setNum("puzzle2", 4);
  hideHand(*this);
  selfClose(
      50, [](const RoomEngine& e) { return e.num("puzzle2") >= 2 && e.num("puzzle30") < 2; }, true,
      true);
}

// ---- a4 and a10: the wheel locks ----

// The lock's own overlay shows it shut, or open once solved, as the state clip jumps on; the
// message spot stays until the clue is found.
void Rgamecontainer4::wheelLock(int k, const char* clue, const engine::CodeLockTable& t) {
  ClipPtr s = closeUpClip(k);
  if (!s) return;
  auto lockShown = [this, k](int state) {
    withChild(page(k), "lock1", [state](Clip& c) {
      c.setVisible(true);
      c.gotoAndStop(state);
    });
  };
  if (num(t.field) >= 2) {
    s->gotoAndStop(std::string_view("a3"));
    lockShown(2);
    return;
  }
  lockShown(1);
  if (ClipPtr hit = s->child("hit")) {
    hit->setVisible(!flag(clue));
    owned().on(hit, EventType::Press, "hit2", hitHandler(2));
  }
  ClipPtr p = page(k);
  armCodeLock(*this, s, t, p ? p->child("lock1") : nullptr);
}

void Rgamecontainer4::mc4Lock() {
  wheelLock(4, "clue1", lockA4Table());
}

// ---- a5: the ladder down ----

void Rgamecontainer4::ladderDown() {
  setNum("puzzle5", 3);
  selfClose(
      300, [](const RoomEngine& e) { return e.num("puzzle5") >= 3 && e.num("puzzle32") < 2; },
      false, false);
}

// ---- a7: the phone, the pad, the door ----

void Rgamecontainer4::mobileRule() {
  if (num("panel3") >= 1 && num("puzzle7") < 2)
    visibletrue(kMobile);
  else
    visiblefalse(kMobile);
}

// The diary's page comes first on the way to the door; the Mobile is held from it on.
void Rgamecontainer4::phoneSetUp() {
  setNum("puzzle7a", 1);
  if (num("puzzle7") >= 6 || !closeUpOpenToPlayer()) return;
  if (num("panel3") < 1)
    if (ClipPtr story = sceneChild("stxt")) {
      story->setVisible(true);
      story->gotoAndStop(3);
      for (const char* n : {"txt", "txt1", "skipbtn.txt"}) localize(story->find(n));
      bindStoryText();
    }
  mobileRule();
}

void Rgamecontainer4::doorOpens() {
  setNum("puzzle7", 7);
  hideHand(*this);
  selfClose(
      50, [](const RoomEngine& e) { return e.num("puzzle33") < 2; }, true, false);
}

}  // namespace qm::ep4
