// The back key: it never leaves the game by itself; it opens or closes the exit panel, and takes
// the language panel opened over an episode back to the game.
#include <cmath>

#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::bindBackKey() {
  svc.player.stage().on(EventType::BackKey, "buttonPressed",
                        [this](const Event&) { buttonPressed(); });
  ClipPtr exit = panel("exit_panel");
  if (!exit) return;
  // The panel's state 1 binds its buttons; its state 2 rebuilds it there, so every rebuild
  // finds its buttons bound again.
  auto bindButtons = [this] {
    ClipPtr p = panel("exit_panel");
    if (!p) return;
    p->stop();
    if (auto quit = p->find("mv2.exit_btn"))
      quit->on(EventType::Press, "quitFun", [this](const Event&) { quitFun(); });
    if (auto stay = p->find("mv2.enter_inside"))
      stay->on(EventType::Press, "Enter_in", [this](const Event&) { Enter_in(); });
  };
  exit->bindScript(1, bindButtons);
  bindButtons();
  exit->setVisible(false);
  if (auto mc = exit->find("mv2.mc")) mc->gotoAndStop(1);
}

AppShell::ExitMessage AppShell::exitMessage() const {
  if (!episodeLoaded()) return {1, 0};
  auto* gc = gamecontainer();
  auto scene = gc ? gc->gameMc() : nullptr;
  if (!scene || !engine::isPlayLabel(scene->currentLabel())) return {2, 0};
  // The engine's progress text, a whole percentage done.
  ClipPtr progress = gc->find("mcGamePlayUI.progressbar.Txt");
  if (!progress) progress = scene->find("gamebtn.mcGamePlayUI.progressbar.Txt");
  if (!progress) return {2, 0};
  const double done = parseNumber(progress->text());
  if (!std::isfinite(done)) return {2, 0};
  const long rest = std::lround(100 - done);
  if (rest >= 1 && rest <= 70) return {3, static_cast<int>(rest)};
  return {2, 0};
}

void AppShell::buttonPressed() {
  // Over an episode the language panel is a step inside the game: back leaves it for the game.
  if (langBackFun()) return;
  if (auto ask = panel("askpanel")) ask->setVisible(false);
  ClickSound();
  ClipPtr exit = panel("exit_panel");
  if (!exit) return;
  if (exit->visible()) {
    exit->setVisible(false);
    return;
  }
  const ExitMessage m = exitMessage();
  if (auto mc = exit->find("mv2.mc")) {
    mc->gotoAndStop(m.state);
    if (auto text = mc->child("mc")) {
      text->gotoAndStop(std::string_view(Language));
      if (m.state == 3)
        if (auto figure = text->child("progress_text")) figure->setText(std::to_string(m.rest));
    }
  }
  exit->setVisible(true);
  bringToFront(exit.get());
  exit_promo_init();
  for (const char* label : {"mv2.yes.txt", "mv2.CbtnClose.txt"})
    if (auto t = exit->find(label)) t->gotoAndStop(std::string_view(Language));
  localizeTexts(*exit);
}

}  // namespace qm::shell
