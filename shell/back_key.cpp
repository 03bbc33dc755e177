#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::bindBackKey() {}

}  // namespace qm::shell
