// Room "main1"'s close-ups a1 to a7. Every binder places the close-up frame, puts the inner clip
// mc<k>a at "a1" and binds its labels' scripts and cue states; each script waits at its state,
// jumps on while the progress shows it passed, and otherwise arms the state's touch, pickup,
// drop mark, lock or pad. Opening a close-up binds it twice; the chain reaches the same state
// both times.
#include "engine/bound.h"
#include "engine/code_lock.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "shell/app_shell.h"

namespace qm::ep4 {

using engine::withChild;

namespace {

struct Cue {
  int state;
  const char* sound;
  const char* withLabel;  // bound only when the inner clip has this label
  bool ui = false;
};

// The frame, the inner clip at state 1 and its labels' scripts; the first runs at once.
ClipPtr innerOf(const ClipPtr& page, int k) {
  if (!page) return nullptr;
  const std::string n = std::to_string(k);
  ClipPtr holder = page->child("mc" + n);
  return holder ? holder->child("mc" + n + "a") : nullptr;
}

}  // namespace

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
  switch (k) {
    case 1:
      return panelln1();
    case 2:
      return panelln2();
    case 3:
      return panelln3();
    case 4:
      return panelln4();
    case 5:
      return panelln5();
    case 6:
      return panelln6();
    case 7:
      return panelln7();
    case 8:
      return panelln8();
    case 9:
      return panelln9();
    case 10:
      return panelln10();
    case 11:
      return panelln11();
    case 13:
      return panelln13();
    case 14:
      return panelln14();
    default:
      return;  // 12: no close-up in play
  }
}

namespace {

// Binds the label scripts and cues of an inner clip and runs its "a1" script now.
void bindInner(engine::RoomEngine& e, const ClipPtr& sc,
               const std::vector<std::pair<const char*, std::function<void()>>>& labels,
               const std::vector<Cue>& cues) {
  if (!sc) return;
  for (const auto& [label, fn] : labels) e.bindState(sc, label, fn);
  for (const Cue& c : cues) {
    if (c.withLabel && sc->stateOf(c.withLabel) < 1) continue;
    if (c.ui)
      e.bindUiCue(sc, c.state, c.sound);
    else
      e.bindCue(sc, c.state, c.sound);
  }
  sc->gotoAndStop(1);
  sc->runPendingScript(1);
}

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

// ---- a1: the rake under the leaves ----

void Rgamecontainer4::panelln1() {
  ClipPtr sc = innerOf(page(1), 1);
  bindInner(*this, sc,
            {{"a1",
              [this] {
                ClipPtr s = stateScript(1);
                if (!s || jumpOn(s, "puzzle1", 1, "a2")) return;
                Click_Movefun(s, s, "puzzle1", "a1", "", num("puzzle1"));
              }},
             {"a2",
              [this] {
                ClipPtr s = stateScript(1);
                if (!s || jumpOn(s, "puzzle1", 2, "a3")) return;
                Click_Movefun(s, s, "puzzle1", "a2", "sound1", num("puzzle1"));
              }},
             {"a3",
              [this] {
                ClipPtr s = stateScript(1);
                if (!s) return;
                ClipPtr rake = s->child("oc1");
                if (num("puzzle1") >= 3) {
                  if (rake) rake->setVisible(false);
                  return;
                }
                object_takenfun(rake, kRake, "puzzle1", num("puzzle1"));
              }}},
            {{6, "sound8", "a1"},
             {14, "sound8", "a1"},
             {21, "sound8", "a1"},
             {28, "sound8", "a2"},
             {35, "sound8", "a2"},
             {42, "sound8", "a2"},
             {49, "sound8", "a2"},
             {56, "sound8", "a2"}});
}

// ---- a2: the rake, the lever and the drain ----

void Rgamecontainer4::panelln2() {
  ClipPtr sc = innerOf(page(2), 2);
  if (sc) bindState(sc, "s2aa", [this] { playsoundk("lever"); });
  bindInner(
      *this, sc,
      {{"a1",
        [this] {
          ClipPtr s = stateScript(2);
          if (!s || jumpOn(s, "puzzle2", 1, "a2")) return;
          showSpark(s);
          bindMessageSpot(s, 13);
        }},
       {"a2",
        [this] {
          ClipPtr s = stateScript(2);
          if (!s || jumpOn(s, "puzzle2", 2, "a3")) return;
          Click_Movefun(s, s, "puzzle2", "a2", "steelb", num("puzzle2"));
        }},
       {"a3",
        [this] {
          ClipPtr s = stateScript(2);
          if (!s || jumpOn(s, "puzzle2", 3, "a4")) return;
          Click_Movefun(s, s->child("t1"), "puzzle2", "a3", "fix", num("puzzle2"));
        }},
       {"a4",
        [this] {
          ClipPtr s = stateScript(2);
          if (!s) return;
          setNum("puzzle2", 4);
          hideHand(*this);
          selfClose(
              50,
              [](const RoomEngine& e) { return e.num("puzzle2") >= 2 && e.num("puzzle30") < 2; },
              true, true);
        }}},
      {{9, "sound7", "a1"}, {21, "sound7", "a1"}, {32, "sound7", "a1"}});
}

// ---- a3: the clue, shown once the lever is pulled ----

void Rgamecontainer4::panelln3() {
  ClipPtr sc = innerOf(page(3), 3);
  bindInner(*this, sc,
            {{"a1",
              [this] {
                ClipPtr s = stateScript(3);
                if (!s) return;
                if (num("puzzle2") >= 3) s->gotoAndStop(std::string_view("a2"));
                if (num("puzzle2") < 4) bindMessageSpot(s, 14);
              }},
             {"a2",
              [this] {
                ClipPtr s = stateScript(3);
                if (s && num("puzzle2") >= 3) s->gotoAndStop(std::string_view("a3"));
              }},
             {"a3",
              [this] {
                if (!stateScript(3)) return;
                setNum("puzzle3", 3);
                setFlag("clue1", true);
              }}},
            {});
}

// ---- a4: the four-wheel lock ----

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

void Rgamecontainer4::panelln4() {
  ClipPtr p = page(4);
  ClipPtr sc = innerOf(p, 4);
  if (ClipPtr slide = p ? p->child("slide1") : nullptr)
    slide->setVisible(num("slide1") >= 1 && num("puzzle4") < 2 && closeUpOpenToPlayer());
  if (sc) {
    bindUiCue(sc, 6, "lock");
    bindState(sc, "s4", [this] {
      playsoundk("steelb");
      playsound("lock");
      withChild(page(4), "lock1", [](Clip& c) { c.gotoAndStop(2); });
    });
  }
  if (ClipPtr lock1 = p ? p->child("lock1") : nullptr) {
    lock1->setVisible(false);
    lock1->gotoAndStop(1);
  }
  auto lockShown = [this](int state) {
    withChild(page(4), "lock1", [state](Clip& c) {
      c.setVisible(true);
      c.gotoAndStop(state);
    });
  };
  bindInner(*this, sc,
            {{"a1",
              [this] {
                ClipPtr s = stateScript(4);
                if (!s || jumpOn(s, "puzzle4", 1, "a2")) return;
                Click_Movefun(s, s, "puzzle4", "a1", "fix", num("puzzle4"));
              }},
             {"a2",
              [this, lockShown] {
                ClipPtr s = stateScript(4);
                if (!s) return;
                if (num("puzzle4") >= 2) {
                  s->gotoAndStop(std::string_view("a3"));
                  lockShown(2);
                  return;
                }
                lockShown(1);
                if (ClipPtr hit = s->child("hit")) {
                  hit->setVisible(!flag("clue1"));
                  owned().on(hit, EventType::Press, "hit2", hitHandler(2));
                }
                ClipPtr p4 = page(4);
                armCodeLock(*this, s, lockA4Table(), p4 ? p4->child("lock1") : nullptr);
              }},
             {"a3",
              [this, lockShown] {
                ClipPtr s = stateScript(4);
                if (!s) return;
                lockShown(2);
                ClipPtr lever = s->child("oc2");
                if (num("puzzle4") >= 3) {
                  if (lever) lever->setVisible(false);
                  return;
                }
                object_takenfun(lever, kLever, "puzzle4", num("puzzle4"));
              }}},
            {});
}

// ---- a5: the lever slot and the ladder ----

void Rgamecontainer4::panelln5() {
  ClipPtr sc = innerOf(page(5), 5);
  if (sc) {
    bindState(sc, "s5", [this] { playsoundk("pull"); });
    bindState(sc, "s5a", [this] { playsoundk("ladder"); });
  }
  bindInner(
      *this, sc,
      {{"a1",
        [this] {
          ClipPtr s = stateScript(5);
          if (!s || jumpOn(s, "puzzle5", 1, "a2")) return;
          showSpark(s);
          bindMessageSpot(s, 15);
        }},
       {"a2",
        [this] {
          ClipPtr s = stateScript(5);
          if (!s || jumpOn(s, "puzzle5", 2, "a3")) return;
          Click_Movefun(s, s, "puzzle5", "a2", "", num("puzzle5"));
        }},
       {"a3",
        [this] {
          if (!stateScript(5)) return;
          setNum("puzzle5", 3);
          selfClose(
              300,
              [](const RoomEngine& e) { return e.num("puzzle5") >= 3 && e.num("puzzle32") < 2; },
              false, false);
        }}},
      {{8, "fix", "a1"}});
}

// ---- a6: the cable ----

void Rgamecontainer4::panelln6() {
  ClipPtr p = page(6);
  ClipPtr cable = p ? p->child("oc3") : nullptr;
  if (!cable) return;
  enabletrue();
  if (num("puzzle6") >= 1)
    cable->setVisible(false);
  else
    object_takenfun(cable, kCable, "puzzle6", num("puzzle6"));
}

// ---- a7: the cable and the phone, the ten-key pad, the door ----

void Rgamecontainer4::mobileRule() {
  if (num("panel3") >= 1 && num("puzzle7") < 2)
    visibletrue(kMobile);
  else
    visiblefalse(kMobile);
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

}  // namespace

void Rgamecontainer4::panelln7() {
  ClipPtr sc = innerOf(page(7), 7);
  setNum("puzzle7a", 1);
  if (num("puzzle7") < 6 && closeUpOpenToPlayer()) {
    if (num("panel3") < 1)
      if (ClipPtr story = sceneChild("stxt")) {
        story->setVisible(true);
        story->gotoAndStop(3);
        for (const char* n : {"txt", "txt1", "skipbtn.txt"}) localize(story->find(n));
        bindStoryText();
      }
    mobileRule();
  }
  if (sc) {
    bindState(sc, "s7a", [this] { playsoundk("scan"); });
    bindCue(sc, 94, "scan");
  }
  auto pad = [this](const std::string& code, int32_t opensTo, bool step, const char* next,
                    int32_t passedAt) {
    ClipPtr s = stateScript(7);
    if (!s || jumpOn(s, "puzzle7", passedAt, next)) return;
    armCodeLock(*this, s, padTable(code, opensTo, step));
  };
  bindInner(*this, sc,
            {{"a1",
              [this] {
                ClipPtr s = stateScript(7);
                if (!s || jumpOn(s, "puzzle7", 1, "a2")) return;
                showSpark(s);
                bindMessageSpot(s, 12);
              }},
             {"a2",
              [this] {
                ClipPtr s = stateScript(7);
                if (!s || jumpOn(s, "puzzle7", 2, "a3")) return;
                showSpark(s);
                bindMessageSpot(s, 12);
              }},
             {"a3",
              [this] {
                ClipPtr s = stateScript(7);
                if (!s || jumpOn(s, "puzzle7", 3, "a4")) return;
                Click_Movefun(s, s, "puzzle7", "a3", "fix", num("puzzle7"));
              }},
             {"a4", [pad] { pad(kPadCode1, 4, true, "a5", 4); }},
             {"a5", [pad] { pad(kPadCode2, 6, false, "a6", 5); }},
             {"a6",
              [this] {
                if (!stateScript(7)) return;
                setNum("puzzle7", 7);
                hideHand(*this);
                selfClose(
                    50, [](const RoomEngine& e) { return e.num("puzzle33") < 2; }, true, false);
              }}},
            {{11, "fix", "a1"},
             {30, "fix", "a2"},
             {36, "on", "a2"},
             {123, "scan", "a4"},
             {149, "scan", "a4"}});
}

}  // namespace qm::ep4
