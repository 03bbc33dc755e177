// Close-up 3's two code locks: four wheels and a button each, opened one after the other once the
// blueprint of inspection 3 is assembled, and the clue overlays a seen hint picture leaves there.
#include "episodes/ep1/rgamecontainer1.h"
#include "shell/app_shell.h"

namespace qm::ep1 {

namespace {

constexpr uint32_t kYellow = 16776960;
constexpr int kWheelStepMs = 25;
constexpr int kButtonHand = 99;  // the pointing hand at the check button

Wheels wheelsOf(const Clip& lock) {
  Wheels w{};
  for (int i = 0; i < 4; ++i)
    if (ClipPtr c = lock.child("n" + std::to_string(i + 1))) w[i] = c->state();
  return w;
}

bool guided(const engine::RoomEngine& e) {
  return e.flag("toturial1") && !e.flag("toturial2");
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
  if (guided(*this) && num("ipuzzle3") >= 2 && num("puzzle3") == lock->puzzle3Open - 1 && but &&
      but->visible())
    engine::withChild(panell, std::string("n3.") + lock->slide,
                      [](Clip& c) { c.setVisible(true); });
  myGlow4.alpha = 1;
  myGlow4.blurX = myGlow4.blurY = 15;
  myGlow4.color = kYellow;
  hintnewvar = true;
  if (lock == &codeLocks()[0]) {
    engine::withChild(mc, "txt1", [&](Clip& c) { c.gotoAndStop(std::string_view(Language)); });
    if (ClipPtr hit = mc->child("hit")) {
      if (num("ipuzzle3") >= 2)
        hit->setVisible(false);
      else
        owned().on(hit, EventType::Press, "hit9", hitHandler(9));
    }
  }
  std::weak_ptr<Clip> weak = weak_from_this();
  for (int i = 0; i < 4; ++i) {
    ClipPtr w = mc->child("n" + std::to_string(i + 1));
    if (!w) continue;
    w->gotoAndStop(lock->start[i]);
    w->clearFilters();
    w->setHandCursor(true);
    std::weak_ptr<Clip> wheel = w;
    owned().on(w, EventType::Press, lock->wheelTap, [weak, wheel, lock](const Event&) {
      auto e = std::static_pointer_cast<Rgamecontainer1>(weak.lock());
      if (ClipPtr c = wheel.lock(); e && !e->disposed() && c) e->keyclickln3(c, *lock);
    });
  }
  if (ClipPtr button = mc->child("lock1")) {
    button->gotoAndStop(1);
    button->setHandCursor(true);
    owned().on(button, EventType::Press, lock->check, [weak, lock](const Event&) {
      auto e = std::static_pointer_cast<Rgamecontainer1>(weak.lock());
      if (e && !e->disposed()) e->keycheckln3(*lock);
    });
  }
}

void Rgamecontainer1::keyclickln3(const ClipPtr& wheel, const CodeLock& lock) {
  playsoundk("sound28");
  enablefalse();
  wheel->setFilters({myGlow4});
  std::weak_ptr<Clip> weak = weak_from_this(), w = wheel;
  const CodeLock* l = &lock;
  owned().after(kWheelStepMs, *wheel, [weak, w, l] {
    auto e = std::static_pointer_cast<Rgamecontainer1>(weak.lock());
    ClipPtr c = w.lock();
    if (!e || e->disposed() || !c) return;
    e->enabletrue();
    c->clearFilters();
    c->gotoAndStop(nextWheel(c->state(), c->stateCount()));
    engine::withChild(e->gameMc(), "FreeZoomHintpath_mc", [](Clip& h) {
      if (h.visible()) h.setVisible(false);
    });
    // The tutorial points at the button as soon as the code is in.
    ClipPtr mc = e->closeUp3Lock();
    if (mc && guided(*e) && e->num("puzzle3") < l->puzzle3Open &&
        lockOpens(*l, wheelsOf(*mc), e->num("ipuzzle3"))) {
      e->DummyNo = kButtonHand;
      e->DummyHandVis();
    }
  });
}

void Rgamecontainer1::keycheckln3(const CodeLock& lock) {
  ClipPtr mc = closeUp3Lock();
  if (!mc) return;
  if (!lockOpens(lock, wheelsOf(*mc), num("ipuzzle3"))) {
    MFuntxt(kWrongCodeMessage);
    return;
  }
  enablefalse();
  GlowVisFalseFun();
  if (num("puzzle3") < lock.puzzle3Open) {
    setNum("puzzle3", lock.puzzle3Open);
    engine::withChild(gameMc(), std::string("panell.n3.") + lock.slide,
                      [](Clip& c) { c.setVisible(false); });
    NProgresscheck();
  }
  if (lock.unbindsOnOpen) {
    if (ClipPtr b = mc->child("lock1")) {
      owned().off(b, EventType::Press, lock.check);
      b->setHandCursor(false);
    }
    for (int i = 1; i <= 4; ++i)
      if (ClipPtr w = mc->child("n" + std::to_string(i))) {
        owned().off(w, EventType::Press, lock.wheelTap);
        w->setHandCursor(false);
      }
  }
  if (lock.usesBlueprint) visiblefalse(4);
  engine::withChild(gameMc(), "mcHintContainer", [](Clip& c) {
    if (c.visible()) {
      c.setVisible(false);
      c.gotoAndStop(1);
    }
  });
  hintnewvar = false;
  mc->gotoAndPlay(std::string_view(lock.state));  // the opening, into the next state
}

}  // namespace qm::ep1
