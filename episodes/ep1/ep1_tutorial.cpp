// Episode 1's story text and tutorial: what a room entry and the interface build show of them,
// the guided mode's skip with its confirmation, the end by play and the final panel. The engine
// turns the pages, runs the guided step and the final panel's two buttons.
#include "episodes/ep1/rgamecontainer1.h"
#include "shell/app_shell.h"

namespace qm::ep1 {

namespace {

void toLanguage(const ClipPtr& root, std::string_view path, const engine::RoomEngine& e) {
  if (!e.parentContainer) return;
  const std::string& lang = e.parentContainer->Language;
  engine::withChild(root, path, [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
}

}  // namespace

ClipPtr Rgamecontainer1::tutorialClip() const {
  return gameMc() ? gameMc()->child("tutorial") : nullptr;
}

void Rgamecontainer1::afterBuild() {
  ClipPtr tut = tutorialClip();
  if (!tut) return;
  tut->setVisible(false);
  if (num("panel1") >= 1 && !flag("toturial1")) {
    tut->setVisible(true);
    tut->gotoAndStop(1);
    tutorialfun1();
  } else if (guidedMode()) {
    guidedBanner();  // resumed in guided mode; the next tick may show the next hint
  }
  if (flag("toturial2")) tut->setVisible(false);
  if (flag("toturial1")) allowGuidedHint();
}

void Rgamecontainer1::roomEntryTutorial() {
  ClipPtr scene = gameMc();
  if (!scene) return;
  bindStoryText();
  if (ClipPtr story = scene->child("stxt")) {
    // Shown from its first page on every entry until it is skipped or closed.
    story->setVisible(num("panel1") < 1);
    if (story->visible()) {
      story->gotoAndStop(1);
      for (const char* t : {"txt", "txt1", "skipbtn.txt"}) toLanguage(story, t, *this);
    }
  }
  if (num("panel1") >= 1 && num("task1") < 1 && flag("toturial1")) taskappearfun();
  ClipPtr tut = tutorialClip();
  if (tut && num("panel1") >= 1 && !flag("toturial1")) {
    tutorialfun1();  // a page position is never kept: the pages start again
  } else if (tut && guidedMode()) {
    guidedBanner();
  }
  if (flag("toturial3") && !flag("FinalTutclose")) FinalTutShow();
}

void Rgamecontainer1::guidedBanner() {
  ClipPtr tut = tutorialClip();
  if (!tut) return;
  tut->setVisible(true);
  tut->gotoAndStop(kGuidedPage);
  bindTutorialSkip();
  toLanguage(tut, "skip.txt.txt", *this);
}

void Rgamecontainer1::tutorialEndsByPlay() {
  ClipPtr tut = tutorialClip();
  if (!tut || !tut->visible()) return;  // skipped, or already over: no final panel
  tut->setVisible(false);
  for (const char* k : {"toturial1", "toturial2", "toturial3"}) setFlag(k, true);
  // The guided mode held the open view; with it over, every close works again.
  allowClose();
  FinalTutShow();
}

void Rgamecontainer1::FinalTutShow() {
  ClipPtr fin = gameMc() ? gameMc()->child("FinalTut") : nullptr;
  if (!fin) return;
  fin->setVisible(true);
  for (const char* t : {"txt1", "txt2", "txt3"}) toLanguage(fin, t, *this);
  owned().on(fin->child("btclose"), EventType::Press, "tutolisteneryes11",
             [this](const Event&) { tutolisteneryes11(); });
  owned().on(fin->child("btcnotclose"), EventType::Press, "Tutclosefun",
             [this](const Event&) { Tutclosefun(); });
}

void Rgamecontainer1::tutorialfun1() {
  ClipPtr tut = tutorialClip();
  if (!tut) return;
  tut->setVisible(true);
  tut->gotoAndStop(2);
  owned().on(tut->child("btnclose"), EventType::Press, "tutolistener",
             [this](const Event&) { tutolistener(); });
  toLanguage(tut, "txt", *this);
}

void Rgamecontainer1::bindTutorialSkip() {
  if (ClipPtr tut = tutorialClip())
    owned().on(tut->child("skip"), EventType::Press, "tutolistenerskip",
               [this](const Event&) { tutolistenerskip(); });
}

void Rgamecontainer1::tutolistenerskip() {
  ClipPtr tut = tutorialClip();
  if (!tut) return;
  allowGuidedHint(false);
  GlowVisFalseFun();
  tut->gotoAndStop(8);
  toLanguage(tut, "txt", *this);
  owned().on(tut->child("yesbtn"), EventType::Press, "tutolisteneryesskip",
             [this](const Event&) { tutolisteneryesskip(); });
  owned().on(tut->child("nobtn"), EventType::Press, "tutolistenernoskip",
             [this](const Event&) { tutolistenernoskip(); });
  for (const char* b : {"yesbtn.txt", "nobtn.txt"}) toLanguage(tut, b, *this);
  playsound("arrowsnd");
}

void Rgamecontainer1::tutolisteneryesskip() {
  for (const char* f : {"toturial1", "toturial2", "toturial4"}) setFlag(f, true);
  allowGuidedHint(false);
  allowClose();
  if (ClipPtr tut = tutorialClip()) tut->setVisible(false);
  GlowVisFalseFun();
  playsound("arrowsnd");
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  if (panell && panell->currentLabel() == "a3")
    for (const char* s : {"n3.slide1", "n3.slide2"})
      engine::withChild(panell, s, [](Clip& c) { c.setVisible(false); });
  if (panell && panell->currentLabel() == "iner3")
    if (ClipPtr in = panell->child("mc"); in && in->currentLabel() == "a2")
      engine::withChild(in, "cluemov", [](Clip& c) { c.setVisible(false); });
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  owned().on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
             "newBghintFun", [this](const Event&) { newBghintFun(); });
}

void Rgamecontainer1::tutolistenernoskip() {
  if (!tutorialClip()) return;
  guidedBanner();
  playsound("arrowsnd");
  allowGuidedHint();
}

}  // namespace qm::ep1
