// Room 2 "main2" and the steps of its close-ups a9..a16 that are the episode's own: the Scissor
// and the Sand clock, the Key into a11 for the Handle, a12 worked with Handle, Screws and Scissor
// for Cable, Lever and Bolt, the Cable and switch of a13 leading to the chip clue of a14, the
// four-wheel lock of a15 that turns the room's wheel, and a16 with the Puzzle piece, the tile
// puzzle and the Book.
#include "engine/bound.h"
#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {

void Rgamecontainer3::main2Handler() {
  if (!enterRoom("main2")) return;
  setNum("labclose", 2);
  // Task 2 acknowledged: the finale.
  if (num("tasvar2") >= 2) {
    gotoScene("zoom2");
    return;
  }
  // The first entry completes task 1.
  if (num("puzzle7") >= 3 && num("puzzle8") >= 2 && num("tasvar1") < 1) {
    setNum("tasvar1", 1);
    taskappearfun();
  }
  // A Book taken but its board cut short: the completion shows again.
  if (num("puzzle16") >= 5 && num("tasvar2") < 2) {
    engine::withChild(gameMc(), "panell", [](Clip& c) { c.setVisible(false); });
    setNum("tasvar2", 1);
    taskappearfun();
  }
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  owned().on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
             "newBghintFun", engine::bound(this, &RoomEngine::newBghintFun));
}

// ---- room 2's close-ups: the steps their rows name (closeups.cpp) ----

// a12: the two screw holes, each a state clip of its own.
void Rgamecontainer3::screwHoles() {
  ClipPtr sc = closeUpClip(12);
  if (!sc) return;
  for (int hole = 1; hole <= 2; ++hole) {
    ClipPtr kc = sc->child("k" + std::to_string(hole));
    if (!kc) continue;
    bindState(kc, "a1", [this, hole] { screwHole(hole, 1); });
    bindState(kc, "a2", [this, hole] { screwHole(hole, 2); });
    kc->gotoAndStop(1);
    kc->runPendingScript(kc->state());
  }
}

// a13's switch on: a14, the chip, follows in the frame unless it is done; only while a13 still
// shows.
void Rgamecontainer3::switchOpensFourteen() {
  setNum("puzzle13", 3);
  closeUpAfter(50, [this] {
    if (num("puzzle13") < 3) return;
    GlowVisFalseFun();
    engine::withChild(gameMc(), "FreeZoomHintpath_mc", [](Clip& c) { c.setVisible(false); });
    if (num("puzzle14") >= 1) return;
    GlowVisFalseFun();
    str = "14";
    enablefalse();
    if (ClipPtr panell = gameMc()->child("panell")) panell->gotoAndStop(14);
    moviefun();
  });
}

// a14: the chip's tap uncovers the clue.
void Rgamecontainer3::chipSpot() {
  ClipPtr sc = closeUpClip(14);
  if (!sc) return;
  if (ClipPtr hit = sc->child("hit")) {
    if (num("puzzle13") >= 2) hit->setVisible(false);
    owned().on(hit, EventType::Press, "hit4", hitHandler(4));
  }
  ClipPtr chip = sc->child("chip");
  if (!chip) return;
  chip->setHandCursor(true);
  std::weak_ptr<Clip> weakChip = chip, weakSc = sc;
  owned().on(chip, EventType::Press, "boxclickfun3",
             engine::bound(this, [weakChip, weakSc](RoomEngine& e) {
               e.GlowVisFalseFun();
               e.enabletrue();
               e.setNum("puzzle14", 1);
               if (ClipPtr c = weakChip.lock()) {
                 e.owned().off(c, EventType::Press, "boxclickfun3");
                 c->setHandCursor(false);
               }
               if (ClipPtr s = weakSc.lock()) s->gotoAndPlay(std::string_view("a1"));
               e.playsoundk("switch");
             }));
}

void Rgamecontainer3::chipClue() {
  MFuntxt(19);
  setNum("puzzle14", 2);
  setFlag("clue1", true);
}

// a15's four-wheel lock, its wheels back at their first state; opened, it shows open.
void Rgamecontainer3::wheelLockState() {
  ClipPtr sc = closeUpClip(15);
  if (!sc) return;
  for (int b = 1; b <= 4; ++b)
    engine::withChild(sc, "a" + std::to_string(b), [](Clip& c) { c.gotoAndStop(1); });
  ClipPtr lock1 = frameChild("n15.lock1");
  if (num("puzzle15") >= 3) {
    sc->gotoAndStop(std::string_view("a4"));
    if (lock1) {
      lock1->setVisible(true);
      lock1->gotoAndStop(2);
    }
    return;
  }
  if (lock1) {
    lock1->setVisible(true);
    lock1->gotoAndStop(1);
  }
  if (ClipPtr hit = sc->child("hit")) {
    if (num("puzzle14") >= 2) hit->setVisible(false);
    owned().on(hit, EventType::Press, "hit16", hitHandler(16));
  }
  engine::armCodeLock(*this, sc, wheelLock(), lock1);
}

void Rgamecontainer3::wheelLockShowsOpen() {
  engine::withChild(frameChild("n15"), "lock1", [](Clip& c) {
    c.setVisible(true);
    c.gotoAndStop(2);
  });
}

// a15 done: the frame closes and the room's wheel turns once.
void Rgamecontainer3::wheelLockDone() {
  wheelLockShowsOpen();
  setNum("puzzle15", 5);
  engine::withChild(gameMc(), "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  updatecheckFun();
}

// a16 opens by itself once the lock of a15 is done; until then its spot says so.
void Rgamecontainer3::sixteenOpens() {
  ClipPtr sc = closeUpClip(16);
  if (!sc) return;
  if (num("puzzle15") < 5) {
    bindMessageSpot(sc, 10);
    return;
  }
  setNum("puzzle16", 1);
  sc->gotoAndStop(std::string_view("a2"));
}

// The way into the tile puzzle, until it is passed.
void Rgamecontainer3::tilePuzzleWay() {
  ClipPtr sc = closeUpClip(16);
  if (!sc) return;
  if (num("puzzle51") >= 1 && num("puzzle16") >= 4)
    sc->gotoAndStop(std::string_view("a5"));
  else if (num("puzzle51") >= 1)
    sc->play();
  else
    engine::withChild(sc, "zoom51", [](Clip& c) { c.setVisible(true); });
}

void Rgamecontainer3::screwHole(int hole, int j) {
  ClipPtr sc = closeUpClip(12);
  ClipPtr kc = sc ? sc->child("k" + std::to_string(hole)) : nullptr;
  if (!sc || !kc) return;
  kc->stop();
  enabletrue();
  const char* field = hole == 1 ? "puzzle12c" : "puzzle12d";
  if (j == 1) {
    if (num(field) >= 1) {
      kc->gotoAndStop(std::string_view("a2"));
      return;
    }
    bindMessageSpot(sc, 7);
    const size_t spark = static_cast<size_t>(hole);  // spark1 or spark2 into its holder
    if (spark < sparks.size() + 1 && sparks[spark - 1])
      if (ClipPtr holder = sc->child("spark" + std::to_string(hole))) {
        holder->addChild(sparks[spark - 1]);
        sparks[spark - 1]->setVisible(true);
      }
    MFuntxt(7);
    return;
  }
  if (num("puzzle12c") >= 1 && num("puzzle12d") >= 1) {
    enablefalse();
    setNum("puzzle12", 2);
    sc->gotoAndStop(std::string_view("a3"));
  }
}

void Rgamecontainer3::refreshRoom2() {
  ClipPtr scene = gameMc();
  if (!scene) return;
  bindCloseUpHotspots();
  auto c = [&](const char* n) { return scene->child(n); };
  auto show = [&](const char* n, bool shown) {
    engine::withChild(scene, n, [shown](Clip& x) { x.setVisible(shown); });
  };
  auto state = [&](const char* n, int s) {
    if (ClipPtr x = c(n)) x->gotoAndStop(s);
  };
  for (const char* n : {"mc11", "mc12", "mc13", "mc15", "mc16", "wheel"})
    if (ClipPtr x = c(n)) x->stop();
  show("mov16", true);
  if (num("puzzle9") >= 1) {
    show("oc9", false);
    show("mov9", false);
  }
  if (num("puzzle10") >= 1) {
    show("oc10", false);
    show("mov10", false);
  }
  state("mc11", num("puzzle11") < 1 ? 1 : 2);
  if (num("puzzle11") >= 2) {
    show("mc11.oc14", false);
    show("mov11", false);
  }
  state("mc12", num("puzzle12") < 1    ? 1
                : num("puzzle12c") < 1 ? 2
                : num("puzzle12d") < 1 ? 3
                : num("puzzle12") < 3  ? 4
                                       : 5);
  if (num("puzzle12") >= 4) show("mc12.oc15", false);
  if (num("puzzle12a") >= 1) show("mc12.oc16", false);
  if (num("puzzle12b") >= 1) show("mc12.oc17", false);
  if (num("puzzle12") >= 4 && num("puzzle12a") >= 1 && num("puzzle12b") >= 1) show("mov12", false);
  show("mov13", num("puzzle13") < 3);
  show("mov14", num("puzzle13") >= 3);
  if (num("puzzle13") < 1)
    state("mc13", 1);
  else if (num("puzzle13") < 2)
    state("mc13", 2);
  else if (num("puzzle14") < 1)
    state("mc13", 3);
  else if (num("puzzle15") >= 3)
    show("mov13", false);  // it keeps the state it shows
  else
    state("mc13", 4);
  if (num("puzzle15") >= 3) {
    show("mov13", false);
    show("mov14", false);
  }
  state("mc15", num("puzzle15") < 1 ? 1 : num("puzzle15") < 3 ? 2 : num("puzzle15") < 4 ? 3 : 4);
  // Hidden only once a15 is done: a record saved during its last animation (`puzzle15` 4)
  // still needs the way back into it.
  if (num("puzzle15") >= 5) show("mov15", false);
  state("mc16", num("puzzle16") < 4 ? 1 : 2);
  if (ClipPtr wheel = c("wheel"))
    wheel->gotoAndStop(std::string_view(num("puzzle30") < 2 ? "a1" : "a2"));
  if (num("puzzle25") >= 1) show("oc19", false);
  if (num("puzzle16") >= 5) show("mc16.oc16", false);
  if (num("puzzle15") >= 5 && num("puzzle30") < 2) {
    ClipPtr wheel = c("wheel");
    bindState(wheel, "a1", [this] {
      ClipPtr w = roomChild("wheel");
      if (!w) return;
      w->stop();
      enablefalse();
      setNum("puzzle30", 1);
      w->play();
    });
    bindState(wheel, "a2", [this] {
      if (ClipPtr w = roomChild("wheel")) w->stop();
      enabletrue();
      setNum("puzzle30", 2);
    });
    if (wheel) {
      if (const int w1 = wheel->stateOf("w1"); w1 > 0) bindCue(wheel, w1, "round");
      wheel->runPendingScript(wheel->state());
    }
  }
  if (num("puzzle25") < 1)
    if (ClipPtr globe = c("oc19")) object_takenfun(globe, kGlobeTable, "puzzle25", num("puzzle25"));
}

}  // namespace qm::ep3
