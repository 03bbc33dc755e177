// The credits roll: it loops until closed and holds while a finger rests on it.
#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::credit_btnFun() {
  ClickSound();
  if (auto page = panel("creditpage")) {
    page->gotoAndPlay(2);
    showOnTop(page);
  }
}

void AppShell::hold_btnFun() {
  if (auto page = panel("creditpage")) page->stop();
}

void AppShell::hold_btnFun11() {
  if (auto page = panel("creditpage")) page->play();
}

void AppShell::closecredit() {
  if (auto page = panel("creditpage")) {
    page->setVisible(false);
    page->gotoAndStop(1);
  }
}

}  // namespace qm::shell
