// Episode 2's two rooms: their entries (story pages and task boards by the record), the refresh
// that sets every room clip and hotspot by the progress, and the four room animations: the box
// of the workshop (task 1), its door, the water of the cold room and its eye.
#include "engine/bound.h"
#include "episodes/ep2/rgamecontainer2.h"

namespace qm::ep2 {

namespace {

// Sets visibility both ways, but many calls below pass a plain false behind a progress test. Those
// only hide: the refresh never shows such a clip again itself.
void show(const ClipPtr& root, std::string_view path, bool shown) {
  engine::withChild(root, path, [shown](Clip& c) { c.setVisible(shown); });
}

}  // namespace

// Shows the page without checking whether it was read, so callers test the page's flag first.
void Rgamecontainer2::showStory(int page) {
  ClipPtr story = roomChild("stxt");
  if (!story) return;
  story->setVisible(true);
  // The page is set before its texts are looked up, since a timeline clip's children can differ
  // from frame to frame.
  story->gotoAndStop(page);
  for (const char* t : {"txt", "txt1", "skipbtn.txt"})
    engine::withChild(story, t, [this](Clip& c) { c.gotoAndStop(std::string_view(Language)); });
  // The skip button's caption lets its button take the tap.
  engine::withChild(story, "skipbtn.txt", [](Clip& c) { c.setSubtreeInput(false); });
  bindStoryText("stxt");
}

// On a new game panel1 is below 1, so only story page 1 appears; task 1's board waits until that
// flag is set. Each later test uses progress alone, so leaving the room early loses nothing: the
// same page or board is raised on the next entry.
void Rgamecontainer2::main1Handler() {
  if (!enterRoom("main1")) return;
  setNum("labclose", 1);
  if (ClipPtr story = roomChild("stxt")) {
    story->setVisible(false);
    story->gotoAndStop(1);
    engine::withChild(story, "skipbtn.txt", [](Clip& c) { c.setSubtreeInput(false); });
    bindStoryText("stxt");
  }
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  owned().on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
             "newBghintFun", engine::bound(this, &RoomEngine::newBghintFun));
  if (num("panel1") < 1) showStory(1);
  if (num("task1") < 1 && num("panel1") >= 1) taskappearfun();
  // tasvar2 stays at 1 until the board is acknowledged, so this repeats on each entry until it
  // reaches 2.
  if (num("puzzle7") >= 3 && num("tasvar2") < 2) {
    setNum("tasvar2", 1);
    taskappearfun();
  }
  // The task table opens these pages right after the board; this catches a player who comes back
  // before closing them.
  if (num("tasvar1") >= 2 && num("panel2") < 1) showStory(4);
}

void Rgamecontainer2::main2Handler() {
  if (!enterRoom("main2")) return;
  setNum("labclose", 2);
  if (ClipPtr story = roomChild("stxt")) {
    story->setVisible(false);
    story->gotoAndStop(1);
    bindStoryText("stxt");
  }
  if (num("panel4") < 1) showStory(7);
  // Pages 7 and 6 share one clip, so if both are due, page 6 is the one left showing. When it has
  // been read but task 3 is not acknowledged, the other branch raises the board again.
  if (num("panel3") < 1 && num("puzzle33") >= 2) {
    showStory(6);
  } else if (num("tasvar3") < 2 && num("panel3") >= 1) {
    setNum("tasvar3", 1);
    taskappearfun();
  }
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  owned().on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
             "newBghintFun", engine::bound(this, &RoomEngine::newBghintFun));
}

// The tests run from early to late progress and the first match speaks. With puzzle2 at 3 and
// puzzle41 at 1 there is a text in main2 but none in main1.
void Rgamecontainer2::catofun() {
  if (num("puzzle2") < 3)
    MFuntxt(6);
  else if (num("puzzle41") < 1)
    MFuntxt(9);
  else if (sceneLabel() == "main2")
    MFuntxt(12);
}

// Speaks under the same condition that shows mov4 in refreshRoom1.
void Rgamecontainer2::drfun() {
  if (num("puzzle5") < 2 && num("puzzle2") >= 3) MFuntxt(15);
}

void Rgamecontainer2::updatecheckFun() {
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  const std::string scene = sceneLabel();
  if (scene == "main1") refreshRoom1();
  if (scene == "main2") refreshRoom2();
}

// Sets the room from the progress numbers rather than from what is on screen, so it can run again
// after any change. It uses gameMc() without a null test and must be called only while the room is
// loaded.
void Rgamecontainer2::refreshRoom1() {
  ClipPtr scene = gameMc();
  bindCloseUpHotspots();
  owned().on(scene->child("cato"), EventType::Press, "catofun",
             engine::bound(this, &Rgamecontainer2::catofun));
  ClipPtr box = scene->child("box"), door = scene->child("door"), mc1 = scene->child("mc1"),
          mc2 = scene->child("mc2"), mc4 = scene->child("mc4"), mc5 = scene->child("mc5"),
          mc7 = scene->child("mc7");
  // Halts the box and the door too; their state functions, run at the end, decide whether they
  // move again.
  for (const ClipPtr& c : {box, door, mc1, mc2, mc4, mc5, mc7})
    if (c) c->stop();
  show(scene, "dust", true);
  engine::withChild(scene, "dust", [](Clip& c) { c.setSubtreeInput(false); });
  if (num("puzzle1") >= 1 && mc1) mc1->gotoAndStop(std::string_view("a2"));
  if (num("puzzle1") >= 2) {
    show(mc1, "oc1", false);
    show(scene, "mov1", false);
  }
  if (mc2) mc2->gotoAndStop(num("puzzle2") >= 1 ? 2 : 1);
  if (num("puzzle2") >= 3) show(scene, "mov2", false);
  if (num("puzzle3") >= 1) show(scene, "mov3", false);
  show(scene, "mov4", num("puzzle5") < 2 && num("puzzle2") >= 3);
  if (mc4) mc4->gotoAndStop(num("puzzle4") < 2 ? 1 : 2);
  if (mc5) mc5->gotoAndStop(num("puzzle5") < 2 ? 1 : 2);
  if (num("puzzle5") >= 3) show(scene, "mov5", false);
  show(scene, "mov6", num("puzzle32") >= 2 && num("puzzle6") < 2);
  // A value of 0 gives frame 1, 1 and 2 give frame 2, and 3 or more gives frame 3.
  if (mc7) mc7->gotoAndStop(num("puzzle7") < 1 ? 1 : num("puzzle7") < 3 ? 2 : 3);
  if (num("puzzle7") >= 4) show(scene, "mov7", false);
  // The way to the second room, once task 2 is done; its own name takes the player there.
  show(scene, "main2", num("puzzle7") >= 4);

  // Each state function stops the box and jumps to the next label if progress allows. With puzzle2
  // at 3 and both puzzle3 and puzzle31 at 1, the box passes from a1 through to a4 without
  // replaying its opening.
  bindState(box, "a1", [this] { boxfun1(); });
  bindState(box, "a2", [this] { boxfun2(); });
  bindState(box, "a3", [this] { boxfun3(); });
  bindState(box, "a4", [this] { boxfun4(); });
  for (int frame : {7, 42}) bindCue(box, frame, "pull");
  owned().on(door, EventType::Press, "drfun", engine::bound(this, &Rgamecontainer2::drfun));
  // Armed means ready to open but not yet fully open. A door left at puzzle32 = 1 is still armed
  // and opens again. At 2 it must stay unbound, because doorfun2 reloads this room and would do so
  // without end.
  const bool doorArmed = num("puzzle5") >= 3 && num("puzzle32") < 2;
  if (door && num("puzzle32") >= 2) door->gotoAndStop(std::string_view("a2"));
  if (doorArmed) {
    bindState(door, "a1", [this] { doorfun1(); });
    bindState(door, "a2", [this] { doorfun2(); });
  }
  // Each refresh weighs the box (and an armed door) against the progress again, at once.
  if (box) box->runPendingScript(box->state());
  if (door && doorArmed) door->runPendingScript(door->state());
}

// Follows the same scheme as refreshRoom1: fixed frames from progress first, then the two
// animations, water and eye, bound only while they are due.
void Rgamecontainer2::refreshRoom2() {
  ClipPtr scene = gameMc();
  bindCloseUpHotspots();
  owned().on(scene->child("cato"), EventType::Press, "catofun",
             engine::bound(this, &Rgamecontainer2::catofun));
  ClipPtr mc8 = scene->child("mc8"), mc9 = scene->child("mc9"), eye = scene->child("eye"),
          water = scene->child("water"), water1 = scene->child("water1"), man = scene->child("man"),
          mc11 = scene->child("mc11"), mc12 = scene->child("mc12"), mc13 = scene->child("mc13");
  for (const ClipPtr& c : {mc8, mc9, eye, water, water1, man})
    if (c) c->stop();
  if (mc8) mc8->gotoAndStop(num("puzzle8") < 1 ? 1 : 2);
  if (num("puzzle8") >= 2) {
    show(mc8, "oc2", false);
    show(scene, "mov8", false);
  }
  if (mc9) mc9->gotoAndStop(num("puzzle9") < 1 ? 1 : num("puzzle9") < 2 ? 2 : 3);
  if (num("puzzle9") >= 3) {
    show(scene, "mov9", false);
    show(scene, "water", false);
  }
  if (num("puzzle10") >= 1) {
    show(scene, "oc3", false);
    show(scene, "mov10", false);
  }
  if (mc11) mc11->gotoAndStop(num("puzzle11") < 1 ? 1 : 2);
  if (num("puzzle11") >= 2) {
    show(mc11, "oc4", false);
    show(scene, "mov11", false);
  }
  if (mc12) mc12->gotoAndStop(num("puzzle12") < 1 ? 1 : num("puzzle12") < 2 ? 2 : 3);
  if (num("puzzle12") >= 3) {
    show(mc12, "oc5", false);
    show(scene, "mov12", false);
  }
  if (mc13) mc13->gotoAndStop(num("puzzle13") < 1 ? 1 : 2);
  show(scene, "mov14", num("puzzle13") >= 4 && num("puzzle15") < 2);
  if (num("puzzle13") >= 4) show(scene, "mov13", false);
  show(scene, "eye", num("puzzle15") >= 2);
  if (eye && num("puzzle33") >= 2) eye->gotoAndStop(std::string_view("a2"));
  const bool drained = num("puzzle34") >= 2;
  if (water1) water1->gotoAndStop(std::string_view(drained ? "a2" : "a1"));
  if (man) man->gotoAndStop(drained ? 2 : 1);
  // With puzzle9 at 3 and puzzle34 at 0 or 1 the water drains, so a drain broken off halfway
  // starts over. At 2 it rests drained and nothing is bound.
  const bool waterArmed = num("puzzle9") >= 3 && !drained;
  if (waterArmed) {
    bindState(water1, "a1", [this] { water1fun1(); });
    bindState(water1, "a2", [this] { water1fun2(); });
  }
  const bool eyeArmed = num("puzzle15") >= 2 && num("puzzle33") < 2;
  if (eyeArmed) {
    bindState(eye, "a1", [this] { eyefun1(); });
    bindState(eye, "a2", [this] { eyefun2(); });
  }
  // Has the final say on mov10, overriding the earlier test: it shows only when the water is gone
  // and puzzle10 is still 0.
  show(scene, "mov10", num("puzzle10") < 1 && drained);
  // An armed animation starts right after the refresh that arms it.
  if (water1 && waterArmed) water1->runPendingScript(water1->state());
  if (eye && eyeArmed) eye->runPendingScript(eye->state());
}

// ---- the box: it follows close-ups a2 and a3, and its opening completes task 1 ----

void Rgamecontainer2::boxfun1() {
  ClipPtr box = roomChild("box");
  if (!box) return;
  box->stop();
  if (num("puzzle2") >= 1) box->gotoAndStop(std::string_view("a2"));
}

void Rgamecontainer2::boxfun2() {
  ClipPtr box = roomChild("box");
  if (!box) return;
  box->stop();
  if (num("puzzle3") >= 1) box->gotoAndStop(std::string_view("a3"));
}

// Three outcomes: already opened, jump to the end; puzzle2 at 3 or more, play the opening with
// input off; otherwise rest here. boxfun4 turns input back on.
void Rgamecontainer2::boxfun3() {
  ClipPtr box = roomChild("box");
  if (!box) return;
  box->stop();
  if (num("puzzle31") >= 1) {
    box->gotoAndStop(std::string_view("a4"));
  } else if (num("puzzle2") >= 3) {
    enablefalse();
    box->play();  // the opening, into "a4"
  }
}

void Rgamecontainer2::boxfun4() {
  ClipPtr box = roomChild("box");
  if (!box) return;
  box->stop();
  // Counts the opening once, and only when the box really stands at a4. Setting puzzle31 lets the
  // next test pass in the same call, so the task board follows at once.
  if (num("puzzle31") < 1 && num("puzzle2") >= 3 && box->currentLabel() == "a4") {
    enabletrue();
    setNum("puzzle31", 1);
  }
  // Also runs when the box jumps straight to a4, which brings back a board that was never
  // acknowledged. Input goes off again while it is raised.
  if (num("puzzle31") >= 1 && num("tasvar1") < 2) {
    setNum("tasvar1", 1);
    enablefalse();
    taskappearfun();
  }
}

// ---- the door: it opens once the swap puzzle of a5 is done ----

void Rgamecontainer2::doorfun1() {
  ClipPtr door = roomChild("door");
  if (!door) return;
  door->stop();
  enablefalse();
  // The value 1 marks an opening under way; doorfun2 makes it 2 when the animation arrives.
  setNum("puzzle32", 1);
  playsoundk("sound1");
  door->play();
}

void Rgamecontainer2::doorfun2() {
  ClipPtr door = roomChild("door");
  if (!door) return;
  door->stop();
  enabletrue();
  setNum("puzzle32", 2);
  show(gameMc(), "mov6", true);
  gotoScene("main1");
}

// ---- the water of room 2: it drains once the valve of a9 is turned ----

void Rgamecontainer2::water1fun1() {
  ClipPtr w = roomChild("water1");
  if (!w) return;
  w->stop();
  enablefalse();
  setNum("puzzle34", 1);
  w->play();
}

void Rgamecontainer2::water1fun2() {
  ClipPtr w = roomChild("water1");
  if (!w) return;
  w->stop();
  enabletrue();
  // Must be set before the scene is reloaded: otherwise the refresh would find the water still
  // armed and drain it again. It also ends the resume rule that leads to main2.
  setNum("puzzle34", 2);
  show(gameMc(), "mov10", true);
  engine::withChild(gameMc(), "man", [](Clip& c) { c.gotoAndStop(2); });
  gotoScene("main2");
}

// ---- the eye: it opens once the lamp code of a15 is entered ----

void Rgamecontainer2::eyefun1() {
  ClipPtr eye = roomChild("eye");
  if (!eye) return;
  eye->stop();
  enablefalse();
  // Set before the progress check, because the bar counts as full once puzzle33 is at least 1.
  setNum("puzzle33", 1);
  NProgresscheck1();  // the bar is full from here on
  playsoundk("mcslide");
  eye->play();
}

// Unlike the door and the water, this does not reload the room but opens page 6 directly. If the
// player leaves before closing it, main2Handler shows it again, since puzzle33 is 2 and panel3
// still 0.
void Rgamecontainer2::eyefun2() {
  ClipPtr eye = roomChild("eye");
  if (!eye) return;
  eye->stop();
  enabletrue();
  setNum("puzzle33", 2);
  if (num("panel3") < 1) showStory(6);
}

}  // namespace qm::ep2
