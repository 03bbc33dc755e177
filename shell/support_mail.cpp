#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::ContactDetails() {}

}  // namespace qm::shell
