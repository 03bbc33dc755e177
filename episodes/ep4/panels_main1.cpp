// Room "main1"'s close-ups' own steps: the drain, the wheel locks (a4 and a10), the ladder, the
// phone and the door; and the close-up that closes itself.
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
