// Room 1 "main1" and its close-ups a1..a8: bin and bottle, the bottle broken on a2, the cloth
// from a4 that uncovers a8's keypad, the bin that opens a6 and its two Fuses, the fuse box a7
// with the Key, the keypad door a8. Also the set-up every close-up shares (room 2's too) and
// the story texts' showing.
#include "engine/bound.h"
#include "episodes/ep3/rgamecontainer3.h"
#include "shell/app_shell.h"

namespace qm::ep3 {

namespace {

// Sound cues of the state clips, by close-up and by a labelled or numbered state. Number 0 with
// a label: the state of that label. An empty cue stops the episode's cue channel.
struct Cue {
  int closeUp;
  const char* label;
  int state;
  const char* cue;
  bool ui;
};
const std::vector<Cue> kCues = {
    {2, nullptr, 3, "", false},      {2, nullptr, 31, "bottle", false},
    {2, nullptr, 60, "wipe", false}, {4, "s4", 0, "ground", false},
    {5, "s5", 0, "bin", false},      {6, "s6", 0, "steel", false},
    {7, "s7", 0, "steel", false},    {7, "s7a", 0, "fuse", false},
    {8, "s8", 0, "key", false},      {8, "s8a", 0, "door", false},
    {8, "s8aa", 0, "calsi", false},  {11, "s11", 0, "key", false},
    {11, "s11a", 0, "wood", false},  {12, nullptr, 13, "fix", true},
    {12, "s12", 0, "pin", false},    {12, "s12a", 0, "silde", false},
    {13, "s13", 0, "fix", true},     {14, "s14", 0, "light", false},
    {15, "s15", 0, "book", false},   {15, "s15a", 0, "silde", false},
    {16, "s16", 0, "silde", false},
};

}  // namespace

// ---- the set-up every close-up shares ----

void Rgamecontainer3::panellnfun2(int k) {
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  if (!panell || k < 1 || k > 16) return;
  const std::string n = std::to_string(k);
  ClipPtr content = panell->child("n" + n);
  if (!content) return;
  content->stop();
  ClipPtr holder = content->child("mc" + n);
  if (holder) holder->stop();
  if (ClipPtr place = content->child("zoomUI2"); place && zoomUI1) {
    place->addChild(zoomUI1);
    zoomUI1->setVisible(true);
    place->setSubtreeInput(false);
  }
  ClipPtr sc = holder ? holder->child("mc" + n + "a") : nullptr;
  if (!sc) {
    // a1, a3, a9, a10: objects to take, no states.
    auto take = [&](const char* name, int record, int item, const char* field) {
      pickupOrHide(content->child(name), record, item, field, 1);
    };
    if (k == 1) {
      take("oc1", 1, 1, "puzzle1");
      take("oc1a", 2, 3, "puzzle1a");
    } else if (k == 3) {
      setNum("puzzle3a", 1);
      take("oc3", 1, 4, "puzzle3");
    } else if (k == 9) {
      take("oc9", 1, 9, "puzzle9");
    } else if (k == 10) {
      take("oc10", 1, kSandClock, "puzzle10");
    }
    return;
  }
  if (k == 15) {
    engine::withChild(content, "lock1", [](Clip& c) {
      c.setVisible(false);
      c.gotoAndStop(1);
    });
    const bool clue = num("slide2") >= 1 && num("puzzle15") < 3 && closeUpOpenToPlayer();
    engine::withChild(content, "slide2", [clue](Clip& c) { c.setVisible(clue); });
  }
  // Label "a<j>" of the state clip runs the close-up's script j.
  for (const auto& st : sc->definition().states)
    for (const auto& label : st.labels) {
      if (label.size() < 2 || label[0] != 'a' ||
          label.find_first_not_of("0123456789", 1) != std::string::npos)
        continue;
      const int j = std::stoi(label.substr(1));
      bindState(sc, label, [this, k, j] { closeUpState(k, j); });
    }
  for (const Cue& c : kCues) {
    if (c.closeUp != k) continue;
    const int state = c.label ? sc->stateOf(c.label) : c.state;
    if (state < 1) continue;
    if (!*c.cue)
      sc->bindScript(state, engine::bound(this, [](RoomEngine& e) {
                       if (e.parentContainer) e.parentContainer->svc.sound.stopChannel(kCueChannel);
                     }));
    else if (c.ui)
      bindUiCue(sc, state, c.cue);
    else
      bindCue(sc, state, c.cue);
  }
  // Every opening starts at the first state, whose script runs at once; each script jumps on to
  // the state the progress has reached.
  sc->gotoAndStop(1);
  sc->runPendingScript(sc->state());
}

void Rgamecontainer3::pickupOrHide(const ClipPtr& clip, int record, int item, const char* field,
                                   int32_t below) {
  if (!clip) return;
  if (num(field) >= below) {
    clip->setVisible(false);
    return;
  }
  clip->setVisible(true);
  if (record == 1)
    object_takenfun(clip, item, field, num(field));
  else if (record == 2)
    object_takenfun2(clip, item, field, num(field));
  else
    object_takenfun3(clip, item, field, num(field));
}

void Rgamecontainer3::closeUpState(int k, int j) {
  ClipPtr sc = stateScript(k);  // stopped, input on
  if (!sc) return;
  if (k <= 8)
    room1State(k, j, sc);
  else
    room2State(k, j, sc);
}

// ---- room 1's close-ups ----

void Rgamecontainer3::room1State(int k, int j, const ClipPtr& sc) {
  auto spotAndSpark = [&](int message) {
    showSpark(sc);
    bindMessageSpot(sc, message);
  };
  switch (k * 10 + j) {
    case 21:  // a2: the Bottle breaks on it
      if (jumpOn(sc, "puzzle2", 1, "a2")) return;
      spotAndSpark(5);
      return;
    case 22:  // the Cloth wipes it
      if (jumpOn(sc, "puzzle2", 2, "a3")) return;
      spotAndSpark(5);
      return;
    case 23:
      setNum("puzzle2a", 1);
      return;
    case 41:  // a4: the Broken bottle opens it; its spot names what it needs either way
      jumpOn(sc, "puzzle4", 1, "a2");
      showSpark(sc);
      if (ClipPtr hit = sc->child("hit"))
        owned().on(hit, EventType::Press, "hit45", hitHandler(18));
      return;
    case 42:
      pickupOrHide(sc->child("oc4"), 1, 2, "puzzle4", 2);
      return;
    case 51:  // a5: the Garbage bin
      jumpOn(sc, "puzzle5", 1, "a2");
      spotAndSpark(11);
      return;
    case 52:
      engine::withChild(gameMc(), "FreeZoomHintpath_mc", [](Clip& c) { c.setVisible(false); });
      // Only while a5 still shows: a close meanwhile leaves the frame alone.
      closeUpAfter(200, [this] {
        if (num("puzzle5") < 1) return;
        GlowVisFalseFun();
        engine::withChild(gameMc(), "FreeZoomHintpath_mc", [](Clip& c) { c.setVisible(false); });
        if (num("puzzle6") >= 1) return;
        str = "6";
        if (ClipPtr panell = gameMc()->child("panell")) panell->gotoAndStop(6);
        panellnfun2(6);
      });
      return;
    case 61:  // a6: a tap opens it
      if (jumpOn(sc, "puzzle6", 1, "a2")) return;
      Click_Movefun(sc, sc, "puzzle6", "a1", "", num("puzzle6"));
      return;
    case 62:
      if (num("puzzle6") >= 2 && num("puzzle6a") >= 1 && num("puzzle6b") < 1) {
        setNum("puzzle6b", 1);
        engine::withChild(gameMc(), "panell", [](Clip& c) { c.setVisible(false); });
        updatecheckFun();
      }
      pickupOrHide(sc->child("oc6"), 1, kFuse, "puzzle6", 2);
      pickupOrHide(sc->child("oc66"), 2, kFuse, "puzzle6a", 1);
      return;
    case 71:  // a7, the fuse box: a tap opens it
      if (jumpOn(sc, "puzzle7", 1, "a2")) return;
      Click_Movefun(sc, sc, "puzzle7", "a1", "", num("puzzle7"));
      return;
    case 72:
    case 73:
      if (jumpOn(sc, "puzzle7", j, j == 2 ? "a3" : "a4")) return;
      if (ClipPtr hit = sc->child("hit"))
        owned().on(hit, EventType::Press, "hit72", hitHandler(17));
      pickupOrHide(sc->child("oc7"), 1, 6, "puzzle7a", 1);
      return;
    case 74:
      pickupOrHide(sc->child("oc7"), 1, 6, "puzzle7a", 1);
      return;
    case 81: {  // a8, the door: its keypad
      const bool clue = num("slide1") >= 1 && num("puzzle8") < 1 && closeUpOpenToPlayer();
      engine::withChild(frameChild("n8"), "slide1", [clue](Clip& c) { c.setVisible(clue); });
      if (jumpOn(sc, "puzzle8", 1, "a2")) return;
      engine::armCodeLock(*this, sc, keypadLock());
      if (ClipPtr hit = sc->child("hit")) {
        if (num("puzzle2a") >= 1)
          hit->setVisible(false);
        else
          owned().on(hit, EventType::Press, "hit1", hitHandler(1, 3000));
      }
      return;
    }
    case 82:
      engine::withChild(frameChild("n8"), "slide1", [](Clip& c) { c.setVisible(false); });
      if (jumpOn(sc, "puzzle8", 2, "a3")) return;
      spotAndSpark(4);
      MFuntxt(4);
      return;
    case 83: {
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
      return;
    }
    default:
      return;
  }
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
