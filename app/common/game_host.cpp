/*
 * Wires one game's runtime together and drives it. Installers are stored by name beforehand;
 * start() reads settings, opens storage, makes the player, picks fake or desktop services, reads
 * the pack key and then runs the chosen installer. After that, step() moves the network and game
 * time forward and passes failed saves to the log. start() returns at the first failure, so
 * whatever it had not yet made stays null behind the reference accessors.
 */
#include "app/common/game_host.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/common/headless_http.h"
#include "runtime/net/http_client.h"
#include "runtime/sound/mixer_sound.h"
#include "runtime/sound/recording_sound.h"

#ifndef QM_DEFAULT_DATA_DIR
#define QM_DEFAULT_DATA_DIR "packs"
#endif
#ifndef QM_DEFAULT_SETTINGS
#define QM_DEFAULT_SETTINGS "content/settings.json"
#endif

namespace qm {

namespace {
// Built on the first call, so a game can register at any time, even during static initialisation.
std::map<std::string, GameInstaller>& installers() {
  static std::map<std::string, GameInstaller> m;
  return m;
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string: copying
// nothing sets the fail bit on ss, but str() ignores it.
Result<std::string> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::fail("cannot read \"" + path + "\"");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void GameHost::registerGame(const std::string& name, GameInstaller installer) {
  // Registering a name again replaces its earlier installer.
  installers()[name] = std::move(installer);
}

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
  // Only these two folders have a default. An empty storageDir is left alone here and refused by
  // start().
  if (options_.dataDir.empty()) options_.dataDir = QM_DEFAULT_DATA_DIR;
  if (options_.settingsFile.empty()) options_.settingsFile = QM_DEFAULT_SETTINGS;
  log = [](const std::string& m) { std::cerr << "quillmere: " << m << "\n"; };
}

// Saves are flushed while storage and the log still exist. The clip goes next, then the objects
// that were handed the player's event queue, and only then the player. analyticsStore_ is left to
// member destruction, after analytics_, which was given a reference to it.
GameHost::~GameHost() {
  if (storage_) flushSaves();
  main_.reset();
  analytics_.reset();
  update_.reset();
  review_.reset();
  share_.reset();
  links_.reset();
  modules_.reset();
  http_.reset();
  player_.reset();
  sound_.reset();
}

std::string GameHost::packagedPack(const std::string& module) const {
  return options_.dataDir + "/" + module + ".qpk";
}

Status GameHost::start() {
  auto defaults = slurp(options_.settingsFile);
  if (!defaults) return Status::fail(defaults.error());
  if (auto s = settings_.loadDefaults(*defaults); !s) return s;

  if (options_.storageDir.empty()) return Status::fail("no storage folder");
  storage_ = std::make_unique<AppStorage>(options_.storageDir, options_.storage);
  if (auto s = storage_->status(); !s) return s;
  // The player's own settings file in storage overrides the defaults; flags override both.
  if (storage_->exists("settings.json")) {
    constexpr size_t kMaxUserSettingsBytes = 1u << 20;  // a few kilobytes of keys at most
    if (auto user = storage_->readText("settings.json", kMaxUserSettingsBytes)) {
      // A bad player file costs only its own settings: it is logged and the start goes on. Bad
      // defaults or a bad flag end the start.
      if (auto s = settings_.overlayUser(*user); !s) log("settings.json ignored: " + s.error());
    } else {
      log("settings.json ignored: " + user.error());
    }
  }
  if (auto s = settings_.applyOverrides(options_.overrides); !s) return s;

  wallClock_ = std::make_unique<SystemWallClock>();
  // Made after all three layers of settings are in, so a flag can change the stage size.
  player_ = std::make_unique<Player>(static_cast<double>(settings_.integer("display.width")),
                                     static_cast<double>(settings_.integer("display.height")));
  // Looks log up at each warning, so a logger set later is used and an emptied one is skipped.
  player_->context().warn = [this](const std::string& m) {
    if (log) log(m);
  };

  EventQueue& q = player_->events();
  if (options_.headless) {
    sound_ = std::make_unique<sound::RecordingSound>();
    auto http = std::make_unique<HeadlessHttp>(q);
    // http_ owns the object; this typed pointer lets step() reach settle(). It stays null in the
    // window, where step() therefore never waits.
    headlessHttp_ = http.get();
    http_ = std::move(http);
    links_ = std::make_unique<services::FakeLinks>();
    share_ = std::make_unique<services::FakeShare>(q);
    review_ = std::make_unique<services::FakeReview>(q);
    update_ = std::make_unique<services::FakeUpdate>(q);
    analytics_ = std::make_unique<services::FakeAnalytics>(q);
  } else {
    sound_ = std::make_unique<sound::MixerSound>();
    http_ = std::make_unique<HttpClient>(q);
    links_ = std::make_unique<services::DesktopLinks>();
    share_ = std::make_unique<services::DesktopShare>(q);
    review_ = std::make_unique<services::DesktopReview>(q);
    update_ = std::make_unique<services::DesktopUpdate>(q);
    analyticsStore_ = std::make_unique<services::DirectoryBlobStore>(options_.storageDir);
    analytics_ = std::make_unique<services::DesktopAnalytics>(q, *analyticsStore_,
                                                              settings_.str("analytics.log_file"));
  }
  HttpLimits limits;
  // Each key is paired with the field it fills. For example, net.timeout_ms = 5000 sets timeoutMs
  // to 5000 and 0 is stored as given, while -1 is logged and leaves the default. A key that is not
  // an integer is passed over without a message.
  for (auto [key, field] : {std::pair{"net.connect_timeout_ms", &HttpLimits::connectTimeoutMs},
                            std::pair{"net.timeout_ms", &HttpLimits::timeoutMs}}) {
    if (settings_.type(key) != Settings::Type::Integer) continue;
    const int64_t ms = settings_.integer(key);
    if (ms >= 0) {
      limits.*field = ms;
    } else {
      log(std::string(key) + " must be 0 (no limit) or more; the default is used");
    }
  }
  http_->setLimits(limits);
  // Sound classes come from the loaded modules, the newest domain first.
  sound_->setResolver([this](const std::string& name) -> std::optional<sound::SoundAsset> {
    bool defined = false;
    // The domain whose code plays the sound first (an episode's own music and cues live in its
    // child domain), then the main one.
    const SharedBytes* bytes = nullptr;
    if (ClassDomain* current = player_->context().currentDomain)
      bytes = current->soundOf(name, &defined);
    // The main domain is asked only when the current one does not define the name, so an episode's
    // sound hides a main one with the same name.
    if (!defined) bytes = player_->mainDomain()->soundOf(name, &defined);
    if (!defined) return std::nullopt;
    // A sound that is defined but has no bytes becomes an empty asset; nullopt is kept for names
    // that neither domain defines.
    return sound::SoundAsset{bytes ? bytes->copy() : std::vector<uint8_t>{}};
  });

  // The key that packs must be signed with comes only from the app's own pack folder: no setting
  // (which the player's file or a flag could change) and nothing downloaded can replace it.
  auto key = pack::publicKeyFromFile(options_.dataDir + "/signing.pub");
  if (!key) return Status::fail("pack signing key: " + key.error());
  modules_ = std::make_unique<ModuleLoader>(player_->events(), *key);

  // Runs last because installers use the player, services and module loader made above.
  auto it = installers().find(options_.game);
  if (it == installers().end()) return Status::fail("no game called \"" + options_.game + "\"");
  return it->second(*this);
}

// Null just takes the old clip off the stage. The old clip leaves the root before the new one
// joins it, so the two are never there together.
void GameHost::setMainClip(ClipPtr c) {
  if (main_) main_->removeFromParent();
  main_ = std::move(c);
  if (main_) player_->stage().root()->addChild(main_);
}

// Splits at the first dot: "episode.door.knob" gives first = "episode" and rest = "door.knob",
// which find() follows from the start clip. With no dot the whole path is the first name and that
// clip is the answer.
ClipPtr GameHost::resolve(std::string_view path) const {
  if (!main_) return nullptr;
  if (path.empty() || path == ".") return main_;
  size_t dot = path.find('.');
  std::string_view first = path.substr(0, dot);
  std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  ClipPtr start;
  // The alias comes first, so it hides a child of the same name; a null answer falls back to the
  // children.
  if (aliasResolver) start = aliasResolver(first);
  if (!start) start = main_->child(first);
  if (!start) return nullptr;
  return rest.empty() ? start : start->find(rest);
}

// Needs a successful start(). The network is pumped before time advances, so answers that are in
// are queued ahead of the game's own work for this step.
void GameHost::step(TimeUs t) {
  if (headlessHttp_) headlessHttp_->settle(kSettleMs);
  http_->pump();
  player_->advanceTo(t);
  if (options_.headless && options_.headlessSavesInStep) storage_->flush();
  reportSaveFailures();
}

void GameHost::flushSaves() {
  if (!storage_) return;  // never started
  storage_->flush();
  reportSaveFailures();
}

void GameHost::reportSaveFailures() {
  // A failed save keeps its record in memory; the next save writes it.
  for (const auto& why : storage_->takeSaveFailures())
    if (log) log("save failed: " + why);
}

}  // namespace qm
