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

struct FlowFixture : ShellFixture {
  std::vector<std::string> warnings;

  FlowFixture() {
    dataDir = testPackDir();
    addEpisodeBehaviours(FixtureEpisode::registerWith);
    FixtureEpisode::journal().clear();
  }
  // A fresh start through the language panel to the title.
  void toTitle(std::vector<std::string> overrides = {}) {
    launch(std::move(overrides));
    host->log = [this](const std::string& m) { warnings.push_back(m); };
    if (!until(shell::kLangBg)) throw std::runtime_error("never reached LangBg");
    tapPath("Lmc.languagepanel_mc1.Titlecontinue");
    if (shell().screen() != shell::kTitle) throw std::runtime_error("never reached Title");
    tapPath("playerpopup.p1");  // the first start asks the player type over the title
  }
  void toSelection() {
    toTitle();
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
  std::string rangeFile() {
    auto t = host->storage().readText("File1to10.conf");
    return t ? *t : "";
  }
};

}  // namespace qm::testing
