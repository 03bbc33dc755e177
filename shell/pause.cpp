#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::deActivate() {}
void AppShell::Activate() {}
void AppShell::continueFun() {}

}  // namespace qm::shell
