#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::titleSetup() {
  stop();
}

}  // namespace qm::shell
