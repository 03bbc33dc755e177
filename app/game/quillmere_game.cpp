/*
 * Registers the installer that builds the full game on a host. It bundles the host's services for
 * the shell, makes the online services, registers the C++ classes, loads the Main pack and builds
 * the shell clip, then gives the shell its flow, online and economy parts before starting it.
 * Classes must be registered before the pack that binds them loads. The wiring sits in one static
 * bundle that each run of the installer refills, so it serves one host at a time.
 */
#include "app/game/quillmere_game.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/common/game_host.h"
#include "economy/economy.h"
#include "engine/ui/ui_clips.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "episodes/ep3/rgamecontainer3.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "episodes/flow/episode_flow.h"
#include "online/advert_overlay.h"
#include "online/online_services.h"
#include "runtime/display/scroll_bar.h"
#include "runtime/services/blob_store.h"
#include "shell/app_shell.h"
#include "shell/text_clips.h"

namespace qm {

namespace {
// The platform as the shell sees it, kept alive with the host.
struct ShellWiring {
  // The AppShell factory keeps a raw pointer to this object, so it must stay alive as long as a
  // shell can be built or used.
  std::unique_ptr<shell::ShellServices> services;
  // The online services' outside services (analytics is the host's): desktop forms in the window,
  // fakes headless (no account, no network beyond loopback), the adverts drawn in the game's own
  // window in both.
  std::unique_ptr<online::AdvertOverlay> overlay;
  std::unique_ptr<services::AdvertService> adverts;
  std::unique_ptr<services::BlobStore> gameStore;
  std::unique_ptr<services::GameService> games;
  std::unique_ptr<services::PushService> push;
  std::unique_ptr<services::Reachability> reachability;

  // Users go before what they use: adverts holds a raw pointer to overlay, and games a reference
  // to gameStore. services is left out because the installer has just filled it when this runs.
  void reset() {
    adverts.reset();
    overlay.reset();
    games.reset();
    gameStore.reset();
    push.reset();
    reachability.reset();
  }
};
ShellWiring& wiring() {
  static ShellWiring w;
  return w;
}
// The desktop keeps the signed-in player's cloud saves in a folder of its own, beside app storage
// and not inside it, as an account's saves would be.
std::filesystem::path gameServiceFolder(const GameHost& host) {
  // The cast is there only because settings() has no const form; nothing is changed through it.
  const std::string set = const_cast<GameHost&>(host).settings().str("game_service.dir");
  if (!set.empty()) return set;
  std::filesystem::path storage = std::filesystem::absolute(host.options().storageDir);
  // A path ending in a slash has no filename, so "/data/quill/" is first cut to "/data/quill" and
  // the result is "/data/quill.gameservice". Without this step it would be
  // "/data/quill/.gameservice", inside app storage.
  if (!storage.has_filename()) storage = storage.parent_path();
  return storage.parent_path() / (storage.filename().string() + ".gameservice");
}

void makeOnlineServices(GameHost& host, ShellWiring& w) {
  // Clears the old set in its own order. Assigning over it member by member would destroy the old
  // overlay while the old adverts still pointed at it.
  w.reset();
  Player& player = host.player();
  EventQueue& q = player.events();
  // Delays are the player's timers, so they follow game time, which is virtual in a headless run.
  services::Schedule schedule = [&player](int ms, std::function<void()> fn) {
    player.after(ms, std::move(fn));
  };
  // The shell is looked up at each call, because no main clip is set yet when the overlay is made.
  // Until there is one, the cast gets null and the class lookup answers nullptr.
  w.overlay = std::make_unique<online::AdvertOverlay>(
      player,
      [&host]() -> ClipPtr {
        if (auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get()))
          return s->getClass("AdvertOverlay");
        return nullptr;
      },
      [&host] { return host.mainClip(); },
      static_cast<int>(host.settings().integer("adverts.desktop_video_seconds")),
      host.options().headless
          ? static_cast<int>(host.settings().integer("adverts.headless_close_ms"))
          : 0);
  services::DesktopAdvertSettings ads;
  ads.appId = host.settings().str("adverts.app_id");
  ads.loadDelayMs = static_cast<int>(host.settings().integer("adverts.desktop_load_ms"));
  ads.consent = services::ConsentStatus::NotRequired;
  w.adverts = std::make_unique<services::DesktopAdverts>(q, schedule, w.overlay.get(), ads);
  // Headless stops here with all three fakes made; gameStore stays null, as no folder is used.
  if (host.options().headless) {
    w.games = std::make_unique<services::FakeGameService>(q, schedule);
    w.push = std::make_unique<services::FakePush>(q, schedule);
    w.reachability = std::make_unique<services::FakeReachability>(q);
    return;
  }
  // Made before the game service, which keeps using it by reference.
  w.gameStore = std::make_unique<services::DirectoryBlobStore>(gameServiceFolder(host));
  w.games = std::make_unique<services::DesktopGameService>(
      q, *w.gameStore, services::PlayerProfile{"desktop-player", "Player"});
  w.push = std::make_unique<services::DesktopPush>(q);
  Http& http = host.http();
  // Only the outcome counts: a completed request reports true whatever the response holds, and an
  // error reports false.
  services::HttpProbe probe = [&http](const std::string& url, std::function<void(bool)> done) {
    Handlers h;
    h.onComplete = [done](const Response&) { done(true); };
    h.onError = [done](const std::string&) { done(false); };
    http.get(url, Request{}, std::move(h));
  };
  w.reachability = std::make_unique<services::PollingReachability>(
      q, schedule, probe, static_cast<int>(host.settings().integer("reachability.interval_ms")));
}
std::vector<void (*)(BehaviourRegistry&)>& episodeBehaviours() {
  static std::vector<void (*)(BehaviourRegistry&)> v;
  return v;
}
}  // namespace

// The same function is kept once, however often it is added. The installer reads the list while
// the host starts, so a function added later has no effect on that host.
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
        [&host] {
          host.flushSaves();  // nothing saved is left behind when the app closes
          host.requestQuit();
        }});
    makeOnlineServices(host, w);
    // Captured by the factory below; valid until the installer next replaces the bundle.
    shell::ShellServices* svc = w.services.get();
    host.player().registry().add(shell::AppShell::kBehaviour,
                                 [svc] { return std::make_shared<shell::AppShell>(*svc); });
    shell::registerTextClips(host.player().registry());
    engine::registerUiBehaviours(host.player().registry());
    host.player().registry().add<ep1::Rgamecontainer1>(ep1::Rgamecontainer1::kBehaviour);
    host.player().registry().add<ep2::Rgamecontainer2>(ep2::Rgamecontainer2::kBehaviour);
    host.player().registry().add<ep3::Rgamecontainer3>(ep3::Rgamecontainer3::kBehaviour);
    host.player().registry().add<ep4::Rgamecontainer4>(ep4::Rgamecontainer4::kBehaviour);
    // Platform controls the UI module's classes bind.
    host.player().registry().add<ScrollBar>(ScrollBar::kBehaviour);
    for (auto add : episodeBehaviours()) add(host.player().registry());
    // Asked at each use, so a language change in the shell shows at once. "english" covers the
    // time before the shell is the main clip, which includes loading the pack and building the
    // shell below.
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
    // If the class built is not an AppShell, the parts are skipped and the clip is still shown.
    if (auto* sh = dynamic_cast<shell::AppShell*>(shellClip->get())) {
      sh->setFlow(std::make_unique<flow::EpisodeFlow>());
      // The dependencies are taken from the bundle by dereference, so makeOnlineServices() must
      // have filled it in either mode.
      sh->setOnline(std::make_unique<online::OnlineServices>(
          online::OnlineDeps{*w.adverts, *w.games, host.analytics(), *w.push, *w.reachability}));
      sh->setEconomy(std::make_unique<economy::Economy>());
    }
    // Set before start(), so code that runs from there already finds the shell through mainClip().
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
      // Null sends resolve() on to the main clip's children. That happens for other names, and for
      // "episode" itself while none is loaded.
      if (first != "episode" || !s || !s->episodeLoaded()) return nullptr;
      return s->MainRefMc;
    };
    host.episodeRecord = [&host]() -> Value {
      auto* s = dynamic_cast<shell::AppShell*>(host.mainClip().get());
      if (!s) return Value();
      // find() adds no entry when the key has no record yet; the caller gets an empty Value.
      auto it = s->Game.find(s->ssst);
      return it == s->Game.end() ? Value() : Value(it->second);
    };
    return okStatus();
  });
}

}  // namespace qm
