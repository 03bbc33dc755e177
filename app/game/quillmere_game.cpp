#include "app/game/quillmere_game.h"

#include "app/common/game_host.h"
#include "economy/economy.h"
#include "shell/app_shell.h"

namespace qm {

namespace {
// The platform as the shell sees it, kept alive with the host.
struct ShellWiring {
  std::unique_ptr<shell::ShellServices> services;
};
ShellWiring& wiring() {
  static ShellWiring w;
  return w;
}
}  // namespace

void registerQuillmereGame() {
  GameHost::registerGame("quillmere", [](GameHost& host) -> Status {
    auto& w = wiring();
    w.services.reset(new shell::ShellServices{
        host.player(), host.storage(), host.sound(), host.settings(), host.modules(), host.http(),
        host.wallClock(), host.links(), host.share(), host.review(), host.update(),
        [&host](const std::string& m) { return host.packagedPack(m); },
        [&host] { host.requestQuit(); }});
    shell::ShellServices* svc = w.services.get();
    host.player().registry().add(shell::AppShell::kBehaviour, [svc] {
      auto sh = std::make_shared<shell::AppShell>(*svc);
      sh->setEconomy(std::make_unique<economy::Economy>());
      return sh;
    });
    host.player().context().language = [&host]() -> std::string {
      if (auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get())) return s->Language;
      return "english";
    };
    auto bytes = ModuleLoader::readFile(host.packagedPack("Main"));
    if (!bytes) return Status::fail(bytes.error());
    auto loaded = host.modules().loadNow(*bytes, "Main", host.player().mainDomain());
    if (!loaded) return Status::fail(loaded.error());
    // The shell's state 1 (the logo) runs as it is built.
    auto shellClip = host.player().mainDomain()->build("AppShell");
    if (!shellClip) return Status::fail(shellClip.error());
    host.setMainClip(*shellClip);
    (*shellClip)->start();
    host.rootRecord = [&host]() -> Value {
      if (auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get()))
        return Value(s->sharedobj3);
      return Value();
    };
    return okStatus();
  });
}

}  // namespace qm
