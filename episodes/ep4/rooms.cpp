// Episode 4's two rooms: their entries, the refresh that sets every room clip from the progress
// (hotspots of finished close-ups hidden, the floor objects armed), and the scene events carried
// by state scripts of room clips: the water and the ladder of "main1", its door (task 1) and the
// device `remote` of "main2" (task 2). The refresh binds each event's scripts after moving its
// clip, so the script of the state it shows runs at the next frame.
#include "engine/bound.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "shell/app_shell.h"

namespace qm::ep4 {

using engine::withChild;

namespace {

void hide(const ClipPtr& root, std::string_view path) {
  withChild(root, path, [](Clip& c) { c.setVisible(false); });
}
void show(const ClipPtr& root, std::string_view path, bool shown) {
  withChild(root, path, [shown](Clip& c) { c.setVisible(shown); });
}
void to(const ClipPtr& c, std::string_view labelOrState) {
  if (c) c->gotoAndStop(labelOrState);
}

}  // namespace

// ---- entries ----

void Rgamecontainer4::roomEntryCommon(int room) {
  setNum("labclose", room);
  readerReturn = room == 1 ? "main1" : "main2";
  str.clear();  // the last hotspot's name
  // The story pages rest hidden at page 1, listening, in the player's language.
  if (ClipPtr story = sceneChild("stxt")) {
    story->setVisible(false);
    story->gotoAndStop(1);
    for (const char* n : {"txt", "txt1", "skipbtn.txt"}) localize(story->find(n));
    withChild(story, "skipbtn.txt", [](Clip& c) { c.setSubtreeInput(false); });
    bindStoryText();
  }
}

void Rgamecontainer4::main1Handler() {
  if (!enterRoom("main1")) return;
  roomEntryCommon(1);
  if (num("panel1") < 1) show(gameMc(), "stxt", true);
  if (num("task1") < 1 && num("panel1") >= 1) taskappearfun();
}

void Rgamecontainer4::main2Handler() {
  if (!enterRoom("main2")) return;
  roomEntryCommon(2);
  setNum("zpuzzlesolved1", 1);
  if (num("panel2") < 1 && num("tasvar2") >= 2 && num("cutscene1") < 1) {
    // Story page 2; its close starts the cutscene.
    if (ClipPtr story = sceneChild("stxt")) {
      story->setVisible(true);
      story->gotoAndStop(2);
      for (const char* n : {"txt", "txt1"}) localize(story->child(n));
      return;
    }
  }
  if (num("tasvar2") >= 2 && num("cutscene1") < 1) {
    gotoScene("zoom1");
    return;
  }
  if (num("tasvar2") < 1 && num("puzzle26") >= 3) {
    setNum("tasvar2", 1);
    taskappearfun();
  }
}

// ---- the refresh ----

void Rgamecontainer4::updatecheckFun() {
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  bindCloseUpHotspots();
  const std::string scene = sceneLabel();
  if (scene == "main1") refreshMain1();
  if (scene == "main2") refreshMain2();
}

void Rgamecontainer4::refreshMain1() {
  ClipPtr s = gameMc();
  if (num("task1") < 1 && num("puzzle35") >= 2 && num("zpuzzlesolved1") >= 1) taskappearfun();
  ClipPtr mob = s->child("mob"), water1 = s->child("water1"), water2 = s->child("water2"),
          door = s->child("door"), ladder = s->child("ladder"), mc1 = s->child("mc1"),
          mc2 = s->child("mc2"), mc4 = s->child("mc4"), mc5 = s->child("mc5");
  for (const ClipPtr& c : {mob, water1, water2, door, ladder, mc1, mc2, mc4, mc5})
    if (c) c->stop();
  const int32_t p1 = num("puzzle1"), p2 = num("puzzle2"), p4 = num("puzzle4"), p5 = num("puzzle5"),
                p6 = num("puzzle6"), p7 = num("puzzle7");
  show(s, "mov6", p5 >= 2 && p6 < 1);
  if (p7 >= 1) {
    const char* at = p7 >= 6 ? "a6" : p7 >= 4 ? "a5" : p7 >= 3 ? "a4" : p7 >= 2 ? "a3" : "a2";
    to(mob, at);
  }
  to(water1, num("puzzle30") < 2 ? "a1" : "a2");
  to(water2, num("puzzle31") < 2 ? "a1" : "a2");
  to(ladder, num("puzzle32") < 2 ? "a1" : "a2");
  to(mc1, p1 == 0 ? "a1" : p1 == 1 ? "a2" : "a3");
  if (p1 >= 3) {
    hide(mc1, "oc1");
    hide(s, "mov1");
  }
  to(mc2, p2 >= 3 ? "4" : std::to_string(p2 + 1));
  if (p2 >= 4) hide(s, "mov2");
  if (p4 >= 2) hide(s, "mov3");
  to(mc4, p4 < 2 ? "1" : "2");
  if (p4 >= 3) {
    hide(mc4, "oc2");
    hide(s, "mov4");
  }
  to(mc5, p5 >= 2 ? "3" : std::to_string(p5 + 1));
  // Hidden from the end of the lever's pull (a quit during the pull left it shown for good).
  if (p5 >= 3) hide(s, "mov5");
  if (num("puzzle6") >= 1) hide(s, "oc3");
  if (ClipPtr wire = s->child("wire")) {
    if (num("puzzle32") >= 2)
      wire->setVisible(false);
    else
      owned().on(wire, EventType::Press, "hit6", hitHandler(6));
  }
  if (p7 >= 7) hide(s, "mov7");
  // Once the door is open, the way back to the second room.
  show(s, "main2", num("puzzle33") >= 2);

  if (p2 >= 4 && num("puzzle30") < 2) {
    bindState(water1, "a1", [this] { water1fun1(); });
    bindState(water1, "a2", [this] { water1fun2(); });
  }
  if (p2 >= 4 && num("puzzle31") < 2) {
    bindState(water2, "a1", [this] { water2fun1(); });
    bindState(water2, "a2", [this] { water2fun2(); });
  }
  if (p5 >= 3 && num("puzzle32") < 2) {
    bindState(ladder, "a1", [this] { ladderfun1(); });
    bindState(ladder, "a2", [this] { ladderfun2(); });
    bindState(ladder, "sl", [this] { playsoundk("ladder"); });
  }
  bindState(door, "a1", [this] { doorfun1(); });
  bindState(door, "a2", [this] { doorfun2(); });
}

void Rgamecontainer4::refreshMain2() {
  ClipPtr s = gameMc();
  ClipPtr mc8 = s->child("mc8"), mc9 = s->child("mc9"), mc10 = s->child("mc10"),
          mc11 = s->child("mc11"), mc13 = s->child("mc13"), remote = s->child("remote");
  for (const ClipPtr& c : {mc8, mc9, mc10, mc11, mc13, remote})
    if (c) c->stop();
  if (num("puzzle8") < 1) {
    to(mc8, "1");
    show(mc8, "r1", num("puzzle8a") >= 1);
    show(mc8, "r2", num("puzzle8b") >= 1);
    show(mc8, "r3", num("puzzle8c") >= 1);
  } else {
    to(mc8, "2");
  }
  if (num("puzzle9") >= 2) hide(s, "mov8");
  to(mc9, num("puzzle9") < 2 ? "1" : "2");
  to(mc10, num("puzzle10") < 2 ? "1" : "2");
  if (num("puzzle10") >= 3) {
    hide(mc10, "keys");
    hide(s, "mov10");
  }
  if (num("puzzle10") >= 2) hide(s, "mov9");
  to(mc11, num("puzzle11") < 1 ? "1" : "2");
  if (num("puzzle11") >= 2) {
    hide(mc11, "oc11");
    hide(s, "mov11");
  }
  hide(s, "mov12");
  to(mc13, num("puzzle13") < 2 ? "1" : "2");
  if (num("puzzle13") >= 3) {
    hide(mc13, "oc12");
    hide(s, "mov13");
  }
  show(s, "mov14", num("puzzle26") >= 2);
  const int32_t p26 = num("puzzle26");
  to(remote, p26 == 0 ? "a1" : p26 == 1 ? "a2" : "a3");
  setNum("puzzle12", 1);
  setFlag("clue8", true);
  if (p26 < 3) {
    bindState(remote, "a1", [this] { remotefun1(); });
    bindCue(remote, 9, "sound9");
    bindCue(remote, 17, "sound10");
    bindCue(remote, 28, "sound4");
    bindState(remote, "a2", [this] { remotefun2(); });
    bindCue(remote, 45, "sound4");
    bindState(remote, "a3", [this] { remotefun3(); });
    bindState(remote, "remo1", [this] { playsoundk("finald"); });
  }
  if (ClipPtr bag = s->child("oc4")) {
    if (num("puzzle25") >= 1)
      bag->setVisible(false);
    else
      object_takenfun(bag, kHandBag, "puzzle25", num("puzzle25"));
  }
}

// ---- water, ladder, door ----

namespace {
// "a1" of a water clip: the drain starts (again, after an interrupted one).
void drainStart(engine::RoomEngine& e, const ClipPtr& w, const char* field) {
  if (!w) return;
  w->stop();
  e.enabletrue();
  e.setNum(field, 1);
  w->gotoAndPlay(std::string_view("a1"));
}
void drainEnd(engine::RoomEngine& e, const ClipPtr& w, const char* field) {
  if (!w) return;
  w->stop();
  e.enabletrue();
  e.setNum(field, 2);
  withChild(e.gameMc(), "mov2", [](Clip& c) { c.setVisible(false); });
  e.gotoScene("main1");
}
}  // namespace

void Rgamecontainer4::water1fun1() {
  drainStart(*this, sceneChild("water1"), "puzzle30");
}
void Rgamecontainer4::water1fun2() {
  drainEnd(*this, sceneChild("water1"), "puzzle30");
}
void Rgamecontainer4::water2fun1() {
  drainStart(*this, sceneChild("water2"), "puzzle31");
}
void Rgamecontainer4::water2fun2() {
  drainEnd(*this, sceneChild("water2"), "puzzle31");
}

void Rgamecontainer4::ladderfun1() {
  ClipPtr l = sceneChild("ladder");
  if (!l) return;
  l->stop();
  enabletrue();
  setNum("puzzle32", 1);
  l->gotoAndPlay(std::string_view("a1"));
  enablefalse();
  playsoundk("ladder");
}

void Rgamecontainer4::ladderfun2() {
  ClipPtr l = sceneChild("ladder");
  if (!l) return;
  l->stop();
  enabletrue();
  setNum("puzzle32", 2);
  show(gameMc(), "mov6", num("puzzle5") >= 2 && num("puzzle6") < 1);
}

void Rgamecontainer4::doorfun1() {
  ClipPtr d = sceneChild("door");
  if (!d) return;
  d->stop();
  enabletrue();
  if (num("puzzle33") >= 2) {
    d->gotoAndStop(std::string_view("a2"));
  } else if (num("puzzle7") >= 6) {
    enablefalse();
    d->gotoAndPlay(std::string_view("a1"));
    playsoundk("door");
  }
}

void Rgamecontainer4::doorfun2() {
  ClipPtr d = sceneChild("door");
  if (!d) return;
  d->stop();
  if (num("puzzle7") >= 6 && num("puzzle33") < 2 && d->currentLabel() == "a2") {
    enabletrue();
    setNum("puzzle33", 2);
    hide(gameMc(), "mov7");
  }
  // The pad's run ends with the door it opens: a game left before the pad's last state (6
  // saved) has its door opened on entry, and the pad counts as done from then on.
  if (num("puzzle33") >= 2 && num("puzzle7") == 6) {
    setNum("puzzle7", 7);
    hide(gameMc(), "mov7");
  }
  if (num("tasvar1") < 1 && num("puzzle33") >= 2) {
    setNum("tasvar1", 1);
    taskappearfun();
    gotoScene("main2");
  }
}

// ---- the device ----

void Rgamecontainer4::remotefun1() {
  ClipPtr r = sceneChild("remote");
  if (!r) return;
  r->stop();
  enabletrue();
  if (num("puzzle26") >= 1) {
    r->gotoAndStop(std::string_view("a2"));
    return;
  }
  showSpark(r);
  owned().on(r->child("hit"), EventType::Press, "hit3", hitHandler(3));
}

void Rgamecontainer4::remotefun2() {
  ClipPtr r = sceneChild("remote");
  if (!r) return;
  r->stop();
  enabletrue();
  if (num("puzzle26") >= 2) {
    r->gotoAndStop(std::string_view("a3"));
    return;
  }
  if (num("puzzle14") < 1) {
    show(gameMc(), "mov14", true);
    return;
  }
  setNum("puzzle26", 2);
  r->gotoAndPlay(std::string_view("a2"));
}

void Rgamecontainer4::remotefun3() {
  ClipPtr r = sceneChild("remote");
  if (!r) return;
  r->stop();
  enabletrue();
  setNum("puzzle26", 3);
  NProgresscheck1();  // the bar is full from here
  if (num("tasvar2") < 1) {
    setNum("tasvar2", 1);
    taskappearfun();
  }
}

}  // namespace qm::ep4
