#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::updateCoins() {
  sharedobj3->set("tcoin", Value(totalCoins));
  sharedobj3->set("TotalHintCount", Value(TotalHintCount));
  sharedobj3->set("TotalEnergyCount", Value(TotalEnergyCount));
  sharedobj3->set("NewTotalKeyCount", Value(NewTotalKeyCount));
  MainStorage();
}

}  // namespace qm::shell
