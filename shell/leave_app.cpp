#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::askFun() {}

}  // namespace qm::shell
