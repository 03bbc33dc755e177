#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::MainStorage() {
  sharedobj3->set("tcoin", Value(totalCoins));
  if (auto text = toJson(Value(sharedobj3))) (void)svc.storage.write("quillmere.conf", *text);
}

}  // namespace qm::shell
