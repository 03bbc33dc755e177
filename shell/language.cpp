#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::langBgSetup() {
  stop();
}

}  // namespace qm::shell
