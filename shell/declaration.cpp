#include "shell/app_shell.h"

namespace qm::shell {

// Screen 2. (Stand-in until the save files land: marks the start and moves on.)
void AppShell::declarationSetup() {
  stop();
  GameEnterOnce = true;
  sharedobj3->set("GameEnterOnce", Value(true));
  MainStorage();
  after(1, [this] { goTo("purchase"); });
}

}  // namespace qm::shell
