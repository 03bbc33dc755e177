// Room 1 "main1" and the steps of its close-ups a1..a8 that are the episode's own: bin and
// bottle, the bottle broken on a2, the cloth from a4 that uncovers a8's keypad, the bin that opens
// a6 and its two Fuses, the fuse box a7 with the Key, the keypad door a8. Also the story texts'
// showing.
#include "engine/bound.h"
#include "episodes/ep3/rgamecontainer3.h"
#include "shell/app_shell.h"

namespace qm::ep3 {

// ---- room 1's close-ups: the steps their rows name (closeups.cpp) ----

// a4: its spot names what it needs, opened or not.
void Rgamecontainer3::brokenBottleSpot() {
  if (ClipPtr hit = frameChild("n4.mc4.mc4a.hit"))
    owned().on(hit, EventType::Press, "hit45", hitHandler(18));
}

// a5 opened: a6, the bin's inside, follows in the frame unless it is done; only while a5 still
// shows, so a close meanwhile leaves the frame alone.
void Rgamecontainer3::binOpensSix() {
  engine::withChild(gameMc(), "FreeZoomHintpath_mc", [](Clip& c) { c.setVisible(false); });
  closeUpAfter(200, [this] {
    if (num("puzzle5") < 1) return;
    GlowVisFalseFun();
    engine::withChild(gameMc(), "FreeZoomHintpath_mc", [](Clip& c) { c.setVisible(false); });
    if (num("puzzle6") >= 1) return;
    str = "6";
    if (ClipPtr panell = gameMc()->child("panell")) panell->gotoAndStop(6);
    moviefun();
  });
}

// a6: both Fuses taken, the frame closes once.
void Rgamecontainer3::bothFusesTaken() {
  if (num("puzzle6") >= 2 && num("puzzle6a") >= 1 && num("puzzle6b") < 1) {
    setNum("puzzle6b", 1);
    engine::withChild(gameMc(), "panell", [](Clip& c) { c.setVisible(false); });
    updatecheckFun();
  }
}

void Rgamecontainer3::fuseBoxSpot() {
  if (ClipPtr hit = frameChild("n7.mc7.mc7a.hit"))
    owned().on(hit, EventType::Press, "hit72", hitHandler(17));
}

// a8: hint picture 1's clue on the keypad, while the keypad is shut.
void Rgamecontainer3::keypadClue() {
  const bool clue = num("slide1") >= 1 && num("puzzle8") < 1 && closeUpOpenToPlayer();
  engine::withChild(frameChild("n8"), "slide1", [clue](Clip& c) { c.setVisible(clue); });
}

// The keypad's spot names the code's clue until the bottle's clue is seen.
void Rgamecontainer3::keypadSpot() {
  ClipPtr hit = frameChild("n8.mc8.mc8a.hit");
  if (!hit) return;
  if (num("puzzle2a") >= 1)
    hit->setVisible(false);
  else
    owned().on(hit, EventType::Press, "hit1", hitHandler(1, 3000));
}

// The door open: the way out lit once the power is back, else its spot says so.
void Rgamecontainer3::doorOpened() {
  ClipPtr sc = closeUpClip(8);
  if (!sc) return;
  ClipPtr room = sc->child("room");
  if (room) room->stop();
  ClipPtr exit = sc->child("main2");
  if (num("puzzle7") >= 3) {
    engine::withChild(sc, "hit", [](Clip& c) { c.setVisible(false); });
    if (room) room->gotoAndStop(2);
    if (exit) exit->setVisible(true);
  } else {
    if (exit) exit->setVisible(false);
    bindMessageSpot(sc, 9);
  }
  setNum("puzzle8a", 1);
  if (storyTwoDue()) showStoryText("stxt1");
}

// ---- the room ----

bool Rgamecontainer3::storyTwoDue() const {
  return num("panel2") < 1 && num("puzzle7") < 3 && num("puzzle8a") >= 1;
}

void Rgamecontainer3::showStoryText(const std::string& clip) {
  ClipPtr story = roomChild(clip);
  if (!story) return;
  story->setVisible(true);
  story->gotoAndStop(1);
  for (const char* n : {"txt", "txt1", "skipbtn.txt"}) localize(story->find(n));
  // The caption lets its button take the tap.
  engine::withChild(story, "skipbtn.txt", [](Clip& c) { c.setSubtreeInput(false); });
  bindStoryText(clip);
}

void Rgamecontainer3::main1Handler() {
  if (!enterRoom("main1")) return;
  setNum("labclose", 1);
  ClipPtr scene = gameMc();
  for (const char* n : {"stxt", "stxt1", "stxt2"})
    engine::withChild(scene, n, [](Clip& c) { c.setVisible(false); });
  // The intro story text, once the call is over and until it is closed.
  if (num("panel1") < 1 && num("zoom3") >= 9) showStoryText("stxt");
  // The second one by its rule; the room refresh of the entry has already applied it.
  if (storyTwoDue()) showStoryText("stxt1");
}

void Rgamecontainer3::updatecheckFun() {
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  if (sceneLabel() == "main1")
    refreshRoom1();
  else if (sceneLabel() == "main2")
    refreshRoom2();
}

void Rgamecontainer3::refreshRoom1() {
  ClipPtr scene = gameMc();
  if (!scene) return;
  bindCloseUpHotspots();
  auto c = [&](const char* n) { return scene->child(n); };
  auto show = [&](const ClipPtr& clip, bool shown) {
    if (clip) clip->setVisible(shown);
  };
  auto hide = [&](const char* path) {
    engine::withChild(scene, path, [](Clip& x) { x.setVisible(false); });
  };
  auto to = [&](const char* n, const char* label) {
    if (ClipPtr x = c(n)) x->gotoAndStop(std::string_view(label));
  };
  for (const char* n : {"mc2", "mc3", "mc4", "mc6", "mc7", "mc8", "light1", "light2"})
    if (ClipPtr x = c(n)) x->stop();
  for (const char* n : {"main2", "mov3", "mov6"}) hide(n);
  // The second story text, at the page it shows, while its rule holds.
  if (ClipPtr s1 = c("stxt1")) {
    if (storyTwoDue()) {
      s1->setVisible(true);
      bindStoryText("stxt1");
    } else {
      s1->setVisible(false);
    }
  }
  if (num("puzzle1") >= 1) hide("oc1");
  if (num("puzzle1a") >= 1) hide("oc1a");
  if (num("puzzle1") >= 1 && num("puzzle1a") >= 1) hide("mov1");
  if (num("puzzle2") >= 1 && num("puzzle3") < 1) {
    show(c("mov3"), true);
    to("mc3", "a2");
  }
  if (num("puzzle2") >= 1) to("mc2", "a2");
  if (num("puzzle2") >= 2) to("mc2", "a3");
  if (num("puzzle3") >= 1) {
    to("mc3", "a2");
    hide("mc3.oc3");
    hide("mov3");
  }
  if (num("puzzle4") >= 1) to("mc4", "a2");
  if (num("puzzle4") >= 2) {
    hide("mc4.oc4");
    hide("mov4");
  }
  if (num("puzzle5") >= 1) {
    to("mc6", "a2");
    hide("mov5");
    show(c("mov6"), true);
  }
  if (num("puzzle6") >= 1) to("mc6", "a3");
  if (num("puzzle6") >= 2) hide("mc6.oc6");
  if (num("puzzle6a") >= 1) {
    to("mc6", "a3");
    hide("mc6.oc66");
  }
  if (num("puzzle6") >= 2 && num("puzzle6a") >= 1) hide("mov6");
  if (num("puzzle7") >= 1) to("mc7", "a2");
  show(c("mov7"), !(num("puzzle7") >= 3 && num("puzzle7a") >= 1));
  if (num("puzzle8") >= 1) hide("mov2");
  if (num("puzzle8") >= 2) to("mc8", "a2");
  if (num("puzzle6") >= 2 && num("puzzle6a") >= 1 && num("puzzle6b") < 1) setNum("puzzle6b", 1);
  if (num("puzzle7") >= 3 && num("puzzle8") >= 2) {
    hide("mov8");
    show(c("main2"), true);
  }
  // The lights: each plays once after the fuses change, then rests at its end.
  ClipPtr light1 = c("light1"), light2 = c("light2");
  bindState(light1, "a1", [this] {
    ClipPtr l = roomChild("light1");
    if (!l) return;
    l->stop();
    if (num("puzzle6b") >= 1 && num("puzzle7b") >= 1)
      l->gotoAndStop(std::string_view("a2"));
    else if (num("puzzle6b") >= 1)
      l->play();
  });
  bindState(light1, "a2", [this] {
    if (ClipPtr l = roomChild("light1")) l->stop();
    setNum("puzzle7b", 1);
  });
  bindState(light2, "a1", [this] {
    ClipPtr l = roomChild("light2");
    if (!l) return;
    l->stop();
    ClipPtr d = l->child("dlight");
    if (d) d->stop();
    if (num("puzzle7") >= 3 && num("puzzle7b") < 1) {
      l->play();
    } else if (num("puzzle7") >= 3) {
      l->gotoAndPlay(std::string_view("a2"));
      // The lit state may place its own `dlight`: the one shown after the move is set.
      engine::withChild(l, "dlight", [](Clip& x) { x.gotoAndStop(2); });
    } else {
      l->gotoAndStop(std::string_view("a1"));
      if (d) d->gotoAndStop(1);
    }
  });
  bindState(light2, "a2", [this] {
    ClipPtr l = roomChild("light2");
    if (!l) return;
    l->stop();
    if (ClipPtr d = l->child("dlight")) d->stop();
    setNum("puzzle7b", 1);
    engine::withChild(gameMc(), "mov7", [this](Clip& m) {
      m.setVisible(!(num("puzzle7") >= 3 && num("puzzle7a") >= 1));
    });
  });
  // A resting light weighs its script at once, so the refresh that meets its condition starts it.
  for (const ClipPtr& l : {light1, light2})
    if (l) l->runPendingScript(l->state());
}

}  // namespace qm::ep3
