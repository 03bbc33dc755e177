// The leave-app confirmation: asked before the game sends the player out to a store page.
#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::askFun() {
  ClipPtr ask = panel("askpanel");
  if (!ask) return;
  ask->setVisible(true);
  bringToFront(ask.get());
  if (auto msg = ask->child("txt1")) {
    msg->gotoAndStop(1);
    if (auto t = msg->child("txt1")) t->gotoAndStop(std::string_view(Language));
  }
  if (auto yes = ask->child("yes"))
    yes->on(EventType::Press, "onclickyes", [this](const Event&) { onclickyes(); });
  // The panel's own cancel: only closes; the pending link stays for the next caller to replace.
  if (auto no = ask->child("no"))
    no->on(EventType::Press, "cancel", [this](const Event&) {
      ClickSound();
      if (auto a = panel("askpanel")) a->setVisible(false);
    });
  for (const char* label : {"yes1.txt", "EbtnClose.txt"})
    if (auto t = ask->find(label)) t->gotoAndStop(std::string_view(Language));
  localizeTexts(*ask);
}

void AppShell::onclickyes() {
  if (auto ask = panel("askpanel")) ask->setVisible(false);
  if (!UrlGet.empty()) (void)svc.links.openUrl(UrlGet);
  UrlGet.clear();
  ClickSound();
}

}  // namespace qm::shell
