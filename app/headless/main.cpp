// quillmere-headless: the game without a window, on virtual time, driven by a script.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/game_host.h"
#include "app/demo/demo.h"
#include "app/game/quillmere_game.h"
#include "app/headless/script.h"

namespace fs = std::filesystem;

namespace {

// A fresh private folder under the system's temporary folder.
std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "quillmere-headless-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"quillmere-headless: the game without a window, driven by a script"};
  std::string scriptPath;
  bool keep = false;
  qm::HostOptions options;
  options.headless = true;
  app.add_option("script", scriptPath, "script file; standard input when absent or \"-\"");
  app.add_option("--storage", options.storageDir,
                 "app storage folder (default: a fresh temporary folder)");
  app.add_flag("--keep", keep, "keep the temporary storage folder after the run");
  app.add_option("--data", options.dataDir, "folder of the packaged packs and signing.pub");
  app.add_option("--settings", options.settingsFile, "settings defaults file");
  app.add_option("--set", options.overrides, "override a setting: key=value (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--game", options.game, "the game to run")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::string text;
  std::string name = scriptPath;
  if (scriptPath.empty() || scriptPath == "-") {
    name = "stdin";
    std::stringstream ss;
    ss << std::cin.rdbuf();
    text = ss.str();
  } else {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
      std::cerr << "quillmere-headless: cannot read script \"" << scriptPath << "\"\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }

  std::string tempDir;
  if (options.storageDir.empty()) {
    tempDir = makeTempDir();
    if (tempDir.empty()) {
      std::cerr << "quillmere-headless: cannot make a temporary storage folder\n";
      return 2;
    }
    options.storageDir = tempDir;
  }

  int rc = 0;
  {
    qm::registerDemoGame();
    qm::registerQuillmereGame();
    qm::GameHost host(options);
    if (auto s = host.start(); !s) {
      std::cerr << "quillmere-headless: " << s.error() << "\n";
      rc = 2;
    } else {
      qm::headless::ScriptRunner runner(host, std::cout, name);
      rc = runner.run(text) ? 0 : 1;
    }
  }

  if (!tempDir.empty()) {
    if (keep) {
      std::cerr << "quillmere-headless: storage kept in " << tempDir << "\n";
    } else {
      std::error_code ec;
      fs::remove_all(tempDir, ec);
    }
  }
  return rc;
}
