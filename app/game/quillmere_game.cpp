#include "app/game/quillmere_game.h"

#include <algorithm>
#include <vector>

#include "app/common/game_host.h"
#include "economy/economy.h"
#include "engine/ui/ui_clips.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "episodes/flow/episode_flow.h"
#include "runtime/display/scroll_bar.h"
#include "shell/app_shell.h"
#include "shell/text_clips.h"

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
std::vector<void (*)(BehaviourRegistry&)>& episodeBehaviours() {
  static std::vector<void (*)(BehaviourRegistry&)> v;
  return v;
}
}  // namespace

void addEpisodeBehaviours(void (*add)(BehaviourRegistry&)) {
  auto& v = episodeBehaviours();
  if (std::find(v.begin(), v.end(), add) == v.end()) v.push_back(add);
}

void registerQuillmereGame() {
  GameHost::registerGame("quillmere", [](GameHost& host) -> Status {
    auto& w = wiring();
    w.services.reset(new shell::ShellServices{
        host.player(), host.storage(), host.sound(), host.settings(), host.modules(), host.http(),
        host.wallClock(), host.links(), host.share(), host.review(), host.update(),
        [&host](const std::string& m) { return host.packagedPack(m); },
        [&host] { host.requestQuit(); }});
    shell::ShellServices* svc = w.services.get();
    host.player().registry().add(shell::AppShell::kBehaviour,
                                 [svc] { return std::make_shared<shell::AppShell>(*svc); });
    shell::registerTextClips(host.player().registry());
    engine::registerUiBehaviours(host.player().registry());
    host.player().registry().add<ep1::Rgamecontainer1>(ep1::Rgamecontainer1::kBehaviour);
    // Platform controls the UI module's classes bind.
    host.player().registry().add<ScrollBar>(ScrollBar::kBehaviour);
    for (auto add : episodeBehaviours()) add(host.player().registry());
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
    if (auto* sh = dynamic_cast<shell::AppShell*>(shellClip->get())) {
      sh->setFlow(std::make_unique<flow::EpisodeFlow>());
      sh->setEconomy(std::make_unique<economy::Economy>());
    }
    host.setMainClip(*shellClip);
    (*shellClip)->start();
    host.rootRecord = [&host]() -> Value {
      if (auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get()))
        return Value(s->sharedobj3);
      return Value();
    };
    // Scripts reach the loaded episode as "episode" and its record (Game<ssst>) by key.
    host.aliasResolver = [&host](std::string_view first) -> ClipPtr {
      auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get());
      if (first != "episode" || !s || !s->episodeLoaded()) return nullptr;
      return s->MainRefMc;
    };
    host.episodeRecord = [&host]() -> Value {
      auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get());
      if (!s) return Value();
      auto it = s->Game.find(s->ssst);
      return it == s->Game.end() ? Value() : Value(it->second);
    };
    return okStatus();
  });
}

}  // namespace qm
