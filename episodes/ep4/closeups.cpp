// Episode 4's fourteen close-ups as rows, and the frame's set-up each takes before its rows. Each
// state of a close-up's state clip jumps on while the progress shows it passed, so a close-up
// rebuilt from the record shows the state reached, and otherwise arms its tap, pickup, drop,
// message spot or pad. What is the episode's own (the wheel locks with their overlays, the stand,
// the typewriter, the keyholes, the close-ups that close themselves) is named steps in
// panels_main1.cpp and panels_main2.cpp. Opening a close-up binds it twice; the rows reach the
// same state both times.
#include "engine/bound.h"
#include "engine/code_lock.h"
#include "episodes/ep4/rgamecontainer4.h"

namespace qm::ep4 {

using engine::withChild;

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

// The frame's child at `path` shown at `state`: a lock's or the counter's overlay.
engine::StepArm frameShows(std::string path, int state) {
  return engine::step([path = std::move(path), state](engine::RoomEngine& e, const ClipPtr&) {
    if (ClipPtr c = e.frameChild(path)) {
      c->setVisible(true);
      c->gotoAndStop(state);
    }
  });
}

}  // namespace

std::vector<engine::CloseUpSteps> Rgamecontainer4::closeUpRows() {
  using namespace engine;
  using G = Rgamecontainer4;
  return {
      // ---- room "main1" ----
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
       {{"a1", "", 1, "", {step([](RoomEngine& e, const ClipPtr& s) {
           if (e.num("puzzle2") >= 3) s->gotoAndStop(std::string_view("a2"));
           if (e.num("puzzle2") < 4) e.bindMessageSpot(s, 14);
         })}},
        {"a2", "puzzle2", 3, "a3", {}},
        {"a3", "", 1, "", {step([](RoomEngine& e, const ClipPtr&) {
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
      // ---- room "main2" ----
      // 8: the music stand: its three papers placed (their drop is the episode's), then read.
      {8,
       "",
       {{"a1", "", 1, "", {step(&G::standPapers)}}, {"a2", "", 1, "", {step(&G::standReads)}}},
       {}},
      // 9: the typewriter: its cover, then six keys in the order the papers tell.
      {9,
       "",
       {{"a1", "puzzle9", 1, "a2", {tap("", "puzzle9", "a1", "fix")}},
        {"a2", "", 1, "", {step(&G::typewriterArm)}},
        {"a3", "", 1, "", {frameShows("n9.loadMc", 7)}}},
       {{"4", "print"}}},
      // 10: the five-wheel lock over the keys.
      {10,
       "",
       {{"a1", "puzzle10", 1, "a2", {tap("", "puzzle10", "a1", "fix")}},
        {"a2", "", 1, "", {step(&G::mc10Lock)}},
        {"a3", "", 1, "", {frameShows("n10.lock1", 2), pickup("keys", kKeys, "puzzle10", 3)}}},
       {}},
      // 11: the cupboard, opened from the board; the Sensor Button inside.
      {11,
       "",
       {{"a1", "puzzle11", 1, "a2", {step(&G::cupboardOpens)}},
        {"a2",
         "",
         1,
         "",
         {step([](RoomEngine& e, const ClipPtr&) {
            if (e.num("puzzle51") >= 1 && e.num("puzzle11") < 1) e.setNum("puzzle11", 1);
          }),
          pickup("oc11", kSensorButton, "puzzle11", 2)}}},
       {{"s11", "cub"}}},
      // 13: the Keys onto the chest, the five keys into their keyholes, the Key inside.
      {13,
       "",
       {{"a1",
         "puzzle13",
         1,
         "a2",
         {spark(), messageSpot(18), drop(kKeys, "puzzle13", "fix", true)}},
        {"a2", "", 1, "", {step(&G::keyTray)}},
        {"a3", "puzzle13", 3, "", {pickup("oc12", kKey, "puzzle13", 3)}}},
       {{"s13", "suit"}}},
      // 14: the Key into the device's slot.
      {14,
       "",
       {{"a1", "puzzle14", 1, "a2", {spark(), messageSpot(19), drop(kKey, "puzzle14", "", true)}},
        {"a2", "", 1, "", {step(&G::deviceKeyIn)}}},
       {{"s14", "steel"}}},
      // The Hand bag's inner view (the frame's "iner1"): a tap opens it, three papers inside.
      {kBagView,
       "mc",
       {{"a1", "ipuzzle1", 1, "a2", {tap("", "ipuzzle1", "a1", "bag")}},
        {"a2",
         "",
         1,
         "",
         {pickup("oc7", kMusicPaper, "ipuzzle1", 2, 3),
          pickup("oc8", kMusicPaper, "ipuzzle1a", 1, 4),
          pickup("oc9", kMusicPaper, "ipuzzle1b", 1, 5)}}},
       {}},
  };
}

// The frame's set-up before the rows, after the engine's (the page stopped, the zoom control in):
// a clue picture kept over its unsolved puzzle, an overlay hidden until its state shows it, and
// the scripts of states that do more than sound.
void Rgamecontainer4::panelSetUp(int k) {
  ClipPtr p = page(k);
  if (!p) return;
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

}  // namespace qm::ep4
