// Episode 1's room "main1": its entry, the refresh that sets the room by the progress (hotspots,
// taken objects, the room clips), and the two room clips with state scripts: mc7, the device
// that powers up once the Battery is in, and mc5, whose closing animation completes task 1.
#include "engine/bound.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "shell/app_shell.h"

namespace qm::ep1 {

namespace {

// The closing animation's cues, at frames of mc5.
const std::vector<std::pair<int, const char*>> kClosingCues = {
    {7, "sound15"}, {33, "sound15"}, {38, "sound12"}, {49, "sound25"}};

}  // namespace

ClipPtr Rgamecontainer1::roomChild(std::string_view name) const {
  return gameMc() ? gameMc()->child(name) : nullptr;
}

void Rgamecontainer1::main1Handler() {
  if (!enterRoom("main1")) return;
  ClipPtr scene = gameMc();
  for (const char* n : {"tutorial", "FinalTut"})
    engine::withChild(scene, n, [](Clip& c) { c.setVisible(false); });

  // The story text's skip caption lets its button take the tap.
  engine::withChild(scene, "stxt.skipbtn.txt", [](Clip& c) { c.setSubtreeInput(false); });
  // The story text, the pages or the guided banner, and the final panel while it is due.
  roomEntryTutorial();
}

void Rgamecontainer1::catofun() {
  MFuntxt(8);
}

void Rgamecontainer1::updatecheckFun() {
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  if (sceneLabel() != "main1") return;
  ClipPtr scene = gameMc();
  bindCloseUpHotspots();
  owned().on(scene->child("cato"), EventType::Press, "catofun",
             engine::bound(this, &Rgamecontainer1::catofun));
  ClipPtr mc3 = scene->child("mc3"), mc4 = scene->child("mc4"), mc5 = scene->child("mc5"),
          mc6 = scene->child("mc6"), mc7 = scene->child("mc7");
  for (const ClipPtr& c : {mc3, mc4, mc5, mc6, mc7})
    if (c) c->stop();

  auto hide = [&](const ClipPtr& root, std::string_view path) {
    engine::withChild(root, path, [](Clip& c) { c.setVisible(false); });
  };
  auto to = [](const ClipPtr& c, const char* label) {
    if (c) c->gotoAndStop(std::string_view(label));
  };
  if (num("puzzle1") >= 1) hide(scene, "box");
  if (num("puzzle2") >= 1) hide(scene, "book");
  if (num("puzzle3") >= 2)
    to(mc3, "a2");
  else if (mc3)
    localize(mc3->child("txt3"));
  if (num("puzzle3") >= 3) to(mc3, "a3");
  if (num("puzzle3") >= 4) hide(mc3, "card");
  if (num("puzzle4") >= 1) to(mc4, "a2");
  if (num("puzzle4a") >= 1) hide(mc4, "hand");
  if (num("puzzle4b") >= 1) hide(mc4, "box");
  if (num("puzzle6") >= 1) to(mc6, "a2");
  // A finished close-up cannot be opened again; no refresh ever shows a hotspot.
  for (int k = 1; k <= 7; ++k)
    if (closeUpView(k, fields()).state.empty()) hide(scene, "mov" + std::to_string(k));

  bindState(mc5, "a1", [this] { mc5fun1(); });
  bindState(mc5, "a2", [this] { mc5fun2(); });
  bindState(mc5, "a3", [this] { mc5fun3(); });
  for (const auto& [frame, cue] : kClosingCues) bindCue(mc5, frame, cue);
  if (mc7)
    engine::withChild(
        mc7, "gun", [this](Clip& c) { c.setVisible(num("puzzle5") >= 1 && num("puzzle6") >= 2); });
  bindState(mc7, "a1", [this] { mc7fun1(); });
  bindState(mc7, "a2", [this] { mc7fun2(); });
  bindState(mc7, "a3", [this] { mc7fun3(); });
  bindState(mc7, "a4", [this] { mc7fun4(); });
  // Each refresh weighs both clips against the progress again, at once: this is what starts
  // the closing animation once the device has closed its close-up.
  for (const ClipPtr& c : {mc5, mc7})
    if (c) c->runPendingScript(c->state());
}

// ---- mc5: the wall mount, and behind it the secret door ----

void Rgamecontainer1::mc5fun1() {
  ClipPtr mc5 = roomChild("mc5");
  if (!mc5) return;
  mc5->stop();
  if (num("puzzle5") >= 1) mc5->gotoAndStop(std::string_view("a2"));
}

void Rgamecontainer1::mc5fun2() {
  ClipPtr mc5 = roomChild("mc5");
  if (!mc5) return;
  mc5->stop();
  if (num("puzzle7a") >= 1) {
    mc5->gotoAndStop(std::string_view("a3"));
  } else if (num("puzzle7") >= 2) {
    enablefalse();
    allowGuidedHint(false);
    mc5->play();  // the closing animation, into "a3"
  }
}

void Rgamecontainer1::mc5fun3() {
  if (ClipPtr mc5 = roomChild("mc5")) mc5->stop();
  if (num("puzzle7a") < 1 && num("puzzle7") >= 2) {
    enabletrue();
    setNum("puzzle7a", 1);
  }
  if (num("puzzle7a") >= 1 && num("tasvar1") < 2) {
    setNum("tasvar1", 1);
    allowGuidedHint(false);
    taskappearfun();  // the task panel shows task 1 done; its end leads to the cutscene
  }
}

// ---- mc7: the device ----

void Rgamecontainer1::showGunOnDevice(const ClipPtr& device) {
  if (!device) return;
  const bool gun = num("puzzle5") >= 1;
  for (const char* n : {"txt1", "butt"})
    engine::withChild(device, n, [gun](Clip& c) { c.setVisible(gun); });
  if (gun) localize(device->child("txt1"));
}

void Rgamecontainer1::mc7fun1() {
  ClipPtr mc7 = roomChild("mc7");
  if (!mc7) return;
  mc7->stop();
  showGunOnDevice(mc7);
  if (num("puzzle6a") >= 1) {
    mc7->gotoAndStop(std::string_view("a2"));
  } else if (num("puzzle6") >= 2) {
    enablefalse();
    allowGuidedHint(false);
    mc7->play();  // the power-up, into "a2"
  }
}

void Rgamecontainer1::mc7fun2() {
  ClipPtr mc7 = roomChild("mc7");
  if (!mc7) return;
  mc7->stop();
  showGunOnDevice(mc7);
  if (num("puzzle6a") < 1 && num("puzzle6") >= 2) {
    enabletrue();
    allowGuidedHint();
    setNum("puzzle6a", 1);
  }
  if (num("puzzle7") >= 1) mc7->gotoAndStop(std::string_view("a3"));
}

void Rgamecontainer1::mc7fun3() {
  ClipPtr mc7 = roomChild("mc7");
  if (!mc7) return;
  mc7->stop();
  if (num("puzzle7") >= 2) {
    mc7->gotoAndStop(std::string_view("a4"));
    return;
  }
  localize(mc7->child("txt2"));
  localize(mc7->child("txt3"));
}

void Rgamecontainer1::mc7fun4() {
  ClipPtr mc7 = roomChild("mc7");
  if (!mc7) return;
  mc7->stop();
  localize(mc7->child("txt2"));
  localize(mc7->child("txt3"));
}

}  // namespace qm::ep1
