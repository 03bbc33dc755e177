#pragma once
// Everything one running game needs, wired once for both front ends: settings, app storage, the
// player (clock, display tree, timers, tweens), sound, HTTP and the module loader. The window
// feeds it the real clock and SDL input; the headless runner feeds it virtual time and a script.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/modules/module_loader.h"
#include "runtime/net/http.h"
#include "runtime/player/player.h"
#include "runtime/services/analytics.h"
#include "runtime/services/blob_store.h"
#include "runtime/services/links.h"
#include "runtime/services/platform.h"
#include "runtime/settings/settings.h"
#include "runtime/sound/sound_service.h"
#include "runtime/storage/app_storage.h"
#include "runtime/time/clock.h"
#include "runtime/value/value.h"

namespace qm {

struct HostOptions {
  std::string dataDir;       // packaged packs and signing.pub; default: the build's pack folder
  std::string settingsFile;  // the defaults; default: the source tree's content/settings.json
  std::string storageDir;    // the player's private folder
  std::vector<std::string> overrides;  // "key=value"
  // Recording sound, links and analytics instead of real ones; the network reaches only loopback
  // hosts, the rest is scripted.
  bool headless = false;
  std::string game = "quillmere";  // which game installer runs (see GameHost::registerGame)
  // Headless, each step ends with the saves it made on disk and their failures reported, so a
  // script or a test that reads files after a step finds them, whatever the writer's speed.
  // Off, saves land whenever the writer gets to them, as in the window.
  bool headlessSavesInStep = true;
  // Test seam for the storage (a hook inside its atomic write).
  AppStorage::Options storage;
};

class GameHost;
class HeadlessHttp;
// Sets up a game on the host: registers its C++ classes, loads its first packs, shows its root.
using GameInstaller = std::function<Status(GameHost&)>;

class GameHost {
 public:
  explicit GameHost(HostOptions options);
  ~GameHost();

  static void registerGame(const std::string& name, GameInstaller installer);

  // Reads the settings, opens storage, makes the services and runs the game's installer.
  Status start();

  const HostOptions& options() const { return options_; }
  Player& player() { return *player_; }
  Settings& settings() { return settings_; }
  AppStorage& storage() { return *storage_; }
  sound::SoundService& sound() { return *sound_; }
  Http& http() { return *http_; }
  ModuleLoader& modules() { return *modules_; }
  WallClock& wallClock() { return *wallClock_; }
  services::LinkOpener& links() { return *links_; }
  services::ShareService& share() { return *share_; }
  services::ReviewService& review() { return *review_; }
  services::UpdateService& update() { return *update_; }
  services::Analytics& analytics() { return *analytics_; }

  // The path of a packaged pack ("<dataDir>/<module>.qpk").
  std::string packagedPack(const std::string& module) const;

  // The game's root clip: script paths start here.
  const ClipPtr& mainClip() const { return main_; }
  void setMainClip(ClipPtr c);
  // Resolves a dotted path from the main clip; the game may map a first name (e.g. "episode").
  ClipPtr resolve(std::string_view path) const;
  std::function<ClipPtr(std::string_view first)> aliasResolver;
  // The game's save records, for the runner's expect-record / expect-episode.
  std::function<Value()> rootRecord;
  std::function<Value()> episodeRecord;

  // One main-loop step: network, then game time up to `t`. Headless, loopback transfers in flight
  // are waited for first (up to kSettleMs of real time), so their answers arrive at this step.
  static constexpr int64_t kSettleMs = 10000;
  void step(TimeUs t);
  void requestQuit() { quit_ = true; }
  // Waits until every save made so far is on disk and reports the ones that failed. The window
  // calls it before it closes; the shell before the app goes to the background.
  void flushSaves();
  bool quitRequested() const { return quit_; }

  // Diagnostics: the runtime's warnings go here (stderr unless replaced).
  std::function<void(const std::string&)> log;

 private:
  HostOptions options_;
  Settings settings_;
  std::unique_ptr<AppStorage> storage_;
  std::unique_ptr<WallClock> wallClock_;
  std::unique_ptr<sound::SoundService> sound_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<Http> http_;
  std::unique_ptr<ModuleLoader> modules_;
  std::unique_ptr<services::LinkOpener> links_;
  std::unique_ptr<services::ShareService> share_;
  std::unique_ptr<services::ReviewService> review_;
  std::unique_ptr<services::UpdateService> update_;
  std::unique_ptr<services::BlobStore> analyticsStore_;
  std::unique_ptr<services::Analytics> analytics_;
  HeadlessHttp* headlessHttp_ = nullptr;  // http_ itself, when headless
  ClipPtr main_;
  bool quit_ = false;

  void reportSaveFailures();
};

}  // namespace qm
