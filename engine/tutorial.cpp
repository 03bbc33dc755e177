// The engine's side of a guided tutorial: turning the tutorial clip's pages, the guided step the
// game clock runs each second, and the final panel's two buttons.
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

void RoomEngine::tutolistener() {
  ClipPtr tut = gameMc_ ? gameMc_->child("tutorial") : nullptr;
  if (!tut || !shell()) return;
  const std::string& lang = shell()->Language;
  const int page = tut->state();
  if (page >= 2 && page <= 5) {
    tut->gotoAndStop(page + 1);
    if (page + 1 == 4 || page + 1 == 6)
      withChild(tut, "txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
    playsound("arrowsnd");
    owned_.on(tut->child("btnclose"), EventType::Press, "tutolistener",
              [this](const Event&) { tutolistener(); });
    return;
  }
  if (page != 6) return;
  // The last page leads into the guided mode.
  tut->gotoAndStop(kGuidedPage);
  setFlag("toturial1", true);
  withChild(tut, "skip.txt.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  bindTutorialSkip();
  hintnewvar = true;
  if (num("task1") < 1) {
    // The task comes first; its introduction lets the hints begin when it ends.
    hintnewvar = false;
    taskappearfun();
  }
}

void RoomEngine::guidedTick() {
  if (guidedMode() && sceneLabel() == "main1") guidedStep();
}

void RoomEngine::guidedStep() {
  if (!gameMc_) return;
  if (hintnewvar && num("task1") >= 1) {
    // A message the player's own action showed a moment ago stays (GlowVisFalseFun).
    tickHiding_ = true;
    runHintRules();  // free: beginner help is still on
    tickHiding_ = false;
    updatecheckFun();
    ClipPtr leave = gameMc_->child("DownHintpath_mc");
    if (!(leave && leave->visible())) closecheck = false;  // follow the hint inside first
  }
  if (inspectionDone()) {
    hintnewvar = true;
    closecheck = true;
  }
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(0.5); });
  if (ClipPtr tut = gameMc_->child("tutorial"); tut && tut->state() == kGuidedPage)
    bindTutorialSkip();
}

namespace {

void dismissFinalPanel(RoomEngine& e) {
  if (ClipPtr scene = e.gameMc())
    withChild(scene, "FinalTut", [](Clip& c) { c.setVisible(false); });
}

}  // namespace

void RoomEngine::tutolisteneryes11() {
  setFlag("FinalTutclose", true);
  dismissFinalPanel(*this);
  owned_.on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
            "newBghintFun", [this](const Event&) { newBghintFun(); });
  playsound("Marrowsnd");
}

void RoomEngine::Tutclosefun() {
  setFlag("toturial4", true);  // hints are charged from now on
  setFlag("FinalTutclose", true);
  dismissFinalPanel(*this);
  playsound("Marrowsnd");
  owned_.on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
            "newBghintFun", [this](const Event&) { newBghintFun(); });
}

}  // namespace qm::engine
