#pragma once
// The game on the headless host with the test data folder: the shipped packs and the test
// episode packs QL_1 (packaged) and QL_9 (to be copied into storage as a downloaded one).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "episodes/flow/episode_flow.h"
#include "tests/fixtures/episode/fixture_episode.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

inline std::string testPackDir() {
  return QM_TEST_PACK_DIR;
}

// The online services as the flow sees them: the events it sends, and a network that can be
// switched off.
struct RecordingOnline : shell::OnlineSeam {
  std::vector<std::string> events;
  bool offline = false;
  bool isNetworkFailed(shell::AppShell&) override { return offline; }
  void logGameVexoserver(shell::AppShell&, const std::string& l) override {
    events.push_back("Vexo_GAME_SERVER " + l);
  }
  void logGameCLOUDserver(shell::AppShell&, const std::string& l) override {
    events.push_back("CLOUD_SERVER " + l);
  }
  void logLeveldownload(shell::AppShell&, const std::string& t) override {
    events.push_back("LEVEL_DOWNLOAD " + t);
  }
  void logLevelbulkdownload(shell::AppShell&, const std::string& t) override {
    events.push_back("LEVEL_BULK_DOWNLOAD " + t);
  }
  void logLevelEndEvent(shell::AppShell&, const std::string& l) override {
    events.push_back("LEVEL_END " + l);
  }
  void logSpendCoinsEvent(shell::AppShell&, const std::string& c, const std::string& l) override {
    events.push_back("COINS_SPENT " + c + "_in_L" + l);
  }
  void logLanguageEvent(shell::AppShell&, const std::string& k) override {
    events.push_back("LANGUAGE " + k);
  }
  void submitScore(shell::AppShell&) override { events.push_back("submitScore"); }
};

struct FlowFixture : ShellFixture {
  std::vector<std::string> warnings;
  RecordingOnline* online = nullptr;

  FlowFixture() {
    dataDir = testPackDir();
    addEpisodeBehaviours(FixtureEpisode::registerWith);
    FixtureEpisode::journal().clear();
  }
  // A fresh start through the language panel to the title.
  void toTitle(std::vector<std::string> overrides = {}) {
    launch(std::move(overrides));
    host->log = [this](const std::string& m) { warnings.push_back(m); };
    auto rec = std::make_unique<RecordingOnline>();
    online = rec.get();
    shell().setOnline(std::move(rec));
    if (!until(shell::kLangBg)) throw std::runtime_error("never reached LangBg");
    tapPath("Lmc.languagepanel_mc1.Titlecontinue");
    if (shell().screen() != shell::kTitle) throw std::runtime_error("never reached Title");
    tapPath("playerpopup.p1");  // the first start asks the player type over the title
  }
  void toSelection(std::vector<std::string> overrides = {}) {
    toTitle(std::move(overrides));
    tapPath("start_mc");
  }
  flow::EpisodeFlow& flow() { return dynamic_cast<flow::EpisodeFlow&>(shell().flow()); }
  ClipPtr at(const std::string& path) { return host->resolve(path); }
  ClipPtr page() { return at("mMc2.levePanel.levels.lpan"); }
  void tapPath(const std::string& path) {
    ClipPtr c = at(path);
    if (!c) throw std::runtime_error("no clip " + path);
    auto p = c->stageBounds().centre();
    host->player().stage().pointerDown(p);
    host->player().stage().pointerUp(p);
  }
  // The scene shown by the loaded episode, "" when none is loaded.
  std::string scene() {
    auto* gc = shell().gamecontainer();
    return gc && gc->gameMc() ? gc->gameMc()->currentLabel() : "";
  }
  int journalCount(const std::string& entry) const {
    int n = 0;
    for (const auto& e : FixtureEpisode::journal()) n += e == entry;
    return n;
  }
  // Copies the test pack of episode 9 into storage as a downloaded one, optionally damaged.
  void storeEpisode9(bool damaged = false) {
    std::ifstream in(testPackDir() + "/QL_9.qpk", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (damaged) bytes[bytes.size() / 2] ^= 0x5a;
    if (!host->storage().write("QL_9.qpk", bytes)) throw std::runtime_error("cannot store QL_9");
  }
  void openEpisode(int n) {
    auto& sh = shell();
    sh.LevelOpenedArr2->push_back(Value(n));
    sh.ssst = n;
    flow().GameLoadfun1(sh);
  }
  // Copies a pack the test episode host serves into storage, as a downloaded episode.
  void storeServed(int n) {
    std::ifstream in(
        std::string(QM_TEST_SERVED_DIR) + "/android_assets1/QL_" + std::to_string(n) + ".qpk",
        std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    AppStorage files(dir.path.string());
    if (!files.write(shell::AppShell::storedModuleName(n), bytes))
      throw std::runtime_error("cannot store episode " + std::to_string(n));
  }
  bool stored(int n) { return host->storage().exists(shell::AppShell::storedModuleName(n)); }
  // Game time in small steps until `done`, or fails after `limitMs`.
  bool waitFor(const std::function<bool()>& done, int limitMs = 20000) {
    for (int t = 0; t < limitMs; t += 10) {
      if (done()) return true;
      wait(10);
    }
    return done();
  }
  bool shown(const char* name) {
    ClipPtr c = shell().panel(name);
    return c && c->visible();
  }
  std::string rangeFile() {
    auto t = host->storage().readText("File1to10.conf");
    return t ? *t : "";
  }
};

}  // namespace qm::testing
