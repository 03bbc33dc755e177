// Close-up 3's two code locks: four wheels and a button each, opened one after the other once the
// blueprint of inspection 3 is assembled, and the clue overlays a seen hint picture leaves there.
// Both run on the engine's code lock; what is theirs is the table and the arming around it.
#include "engine/code_lock.h"
#include "episodes/ep1/rgamecontainer1.h"

namespace qm::ep1 {

namespace {

constexpr uint32_t kYellow = 16776960;
constexpr int kWheelStepMs = 25;
constexpr int kButtonHand = 99;  // the pointing hand at the check button

// A lock of close-up 3 on the engine's code lock: four wheels turned by a tap on themselves,
// checked by the button `lock1`, opening once the blueprint is whole.
engine::CodeLockTable lockTable(const CodeLock& lock, const GlowFilter& turning) {
  engine::CodeLockTable t;
  t.count = 4;
  t.wheelPrefix = "n";
  t.buttonPrefix = "";  // the wheel takes its own tap
  t.lockButton = "lock1";
  t.stepId = lock.wheelTap;
  t.checkId = lock.check;
  t.answer.assign(lock.code.begin(), lock.code.end());
  t.start.assign(lock.start.begin(), lock.start.end());
  t.gateField = "ipuzzle3";
  t.gateAtLeast = 2;
  t.wrongMessage = kWrongCodeMessage;
  t.stepSound = "sound28";
  t.stepSoundIsUi = false;
  t.stepMs = kWheelStepMs;
  t.turningGlow = turning;
  t.field = "puzzle3";
  t.opensTo = lock.puzzle3Open;
  t.openDelayMs = 0;
  t.openLabel = lock.state;  // the opening, into the next state
  t.releaseSteps = t.releaseCheck = lock.unbindsOnOpen;
  t.lockButtonOpenState = 0;
  const std::string slide = std::string("panell.n3.") + lock.slide;
  const bool blueprint = lock.usesBlueprint;
  t.onOpen = [slide, blueprint](engine::RoomEngine& e) {
    engine::withChild(e.gameMc(), slide, [](Clip& c) { c.setVisible(false); });
    if (blueprint) e.visiblefalse(4);
  };
  // The tutorial points at the button as soon as the code is in.
  const int32_t open = lock.puzzle3Open;
  t.afterStep = [open](engine::RoomEngine& e, bool opens) {
    if (opens && e.guidedMode() && e.num("puzzle3") < open) {
      e.DummyNo = kButtonHand;
      e.DummyHandVis();
    }
  };
  return t;
}

}  // namespace

ClipPtr Rgamecontainer1::closeUp3Lock() const {
  return gameMc() ? gameMc()->find("panell.n3.mc3.mc3a") : nullptr;
}

void Rgamecontainer1::panelln3Slides() {
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  if (!panell) return;
  ClipPtr but = panell->child("but");
  const bool open = but && but->visible();
  engine::withChild(panell, "n3.slide1", [&](Clip& c) {
    c.setVisible(open && num("slide1") >= 1 && num("puzzle3") < 2);
  });
  engine::withChild(panell, "n3.slide2", [&](Clip& c) {
    c.setVisible(open && num("slide2") >= 1 && num("puzzle3") < 3);
  });
}

void Rgamecontainer1::panelln3Locks() {
  panelln3Slides();
  ClipPtr mc = closeUp3Lock();
  if (!mc) return;
  const CodeLock* lock = lockAt(mc->currentLabel());
  if (!lock) return;
  if (num("puzzle3") >= lock->puzzle3Open) {
    // Already open: on to the next state, whose script takes over.
    const auto& locks = codeLocks();
    mc->gotoAndStop(std::string_view(lock == &locks[0] ? locks[1].state : "a4"));
    return;
  }
  ClipPtr panell = gameMc()->child("panell");
  ClipPtr but = panell ? panell->child("but") : nullptr;
  if (guidedMode() && num("ipuzzle3") >= 2 && num("puzzle3") == lock->puzzle3Open - 1 && but &&
      but->visible())
    engine::withChild(panell, std::string("n3.") + lock->slide,
                      [](Clip& c) { c.setVisible(true); });
  myGlow4.alpha = 1;
  myGlow4.blurX = myGlow4.blurY = 15;
  myGlow4.color = kYellow;
  allowGuidedHint();
  if (lock == &codeLocks()[0]) {
    engine::withChild(mc, "txt1", [&](Clip& c) { c.gotoAndStop(std::string_view(Language)); });
    if (ClipPtr hit = mc->child("hit")) {
      if (num("ipuzzle3") >= 2)
        hit->setVisible(false);
      else
        owned().on(hit, EventType::Press, "hit9", hitHandler(9));
    }
  }
  engine::armCodeLock(*this, mc, lockTable(*lock, myGlow4));
}

}  // namespace qm::ep1
