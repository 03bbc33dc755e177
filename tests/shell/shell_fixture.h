#pragma once
// The whole game on the headless host, on virtual time, with a fresh storage folder.
#include <filesystem>
#include <random>

#include "app/common/game_host.h"
#include "app/game/quillmere_game.h"
#include "runtime/sound/recording_sound.h"
#include "shell/app_shell.h"

namespace qm::testing {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("qm_shell_" + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

struct ShellFixture {
  TempDir dir;
  std::unique_ptr<GameHost> host;
  std::string dataDir;  // the packaged packs; the build's pack folder when empty
  std::function<void(HostOptions&)> configure;  // changes to the host's options, if any

  // Starts a game; the same storage folder may be started again (a later launch).
  void launch(std::vector<std::string> overrides = {}) {
    registerQuillmereGame();
    host.reset();
    HostOptions o;
    o.storageDir = dir.path.string();
    o.headless = true;
    o.game = "quillmere";
    o.dataDir = dataDir;
    o.overrides = std::move(overrides);
    if (configure) configure(o);
    host = std::make_unique<GameHost>(o);
    host->log = [](const std::string& m) {
      if (getenv("QM_TEST_LOG")) fprintf(stderr, "%s\n", m.c_str());
    };
    auto s = host->start();
    if (!s) throw std::runtime_error(s.error());
  }
  shell::AppShell& shell() { return dynamic_cast<shell::AppShell&>(*host->mainClip()); }
  void wait(int ms) { host->step(host->player().now() + msToUs(ms)); }
  // Advances until the shell shows `screen`, or fails after `limitMs`.
  bool until(int screen, int limitMs = 20000) {
    for (int t = 0; t < limitMs; t += 5) {
      if (shell().screen() == screen) return true;
      wait(5);
    }
    return shell().screen() == screen;
  }
  sound::RecordingSound& sound() { return dynamic_cast<sound::RecordingSound&>(host->sound()); }
};

}  // namespace qm::testing
