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
#include "app/headless/sweep.h"
#include "runtime/time/local_zone.h"

namespace fs = std::filesystem;

// Reads the whole script before anything starts, then takes one of two ways: a sweep, which
// repeats the script as its start script, or a single run on one host. The exit status tells
// callers what happened: 0 when all passed, 1 when a command or a sweep failed, 2 when the script
// could not be read, the temporary folder could not be made or the host did not start.
int main(int argc, char** argv) {
  qm::pinLocalTimeZone();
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
  // An option bound to a vector would otherwise take every value after it; with extra arguments
  // off, `--set a=1 run.txt` leaves run.txt to be the script.
  app.add_option("--set", options.overrides, "override a setting: key=value (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--game", options.game, "the game to run")->capture_default_str();
  // The sweep: the script is the start script, run again before every action.
  qm::headless::SweepOptions sweep;
  bool sweeping = false;
  app.add_flag("--sweep", sweeping, "walk every control from the screen the script reaches");
  std::vector<std::string> seeds;
  std::vector<double> scales;
  app.add_option("--seed", seeds,
                 "sweep: storage folder or state file each run starts from (repeatable: a sweep "
                 "from each)")
      ->allow_extra_args(false);
  app.add_option("--depth", sweep.depth, "sweep: actions from the first screen")
      ->capture_default_str();
  app.add_option("--budget", sweep.budget, "sweep: actions in all")->capture_default_str();
  app.add_option("--breadth", sweep.breadth,
                 "sweep: taps from each state, spread over its controls (0: all)")
      ->capture_default_str();
  app.add_option("--wait", sweep.waitMs, "sweep: virtual ms after each action")
      ->capture_default_str();
  app.add_option("--scale", scales,
                 "sweep: output drawn at this multiple of the design size (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--known", sweep.knownFile, "sweep: file of known findings");
  app.add_option("--out", sweep.outDir, "sweep: folder for the report and the failure scripts");
  // The callback records that a seed was given at all, which the number alone cannot tell: a seed
  // equal to the default still asks for a random run.
  app.add_option("--random", sweep.randomSeed, "sweep: random controls and waits from this seed")
      ->each([&](const std::string&) { sweep.random = true; });
  app.add_option("--random-ms", sweep.randomMs, "sweep: virtual time of a random run")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::string text;
  std::string name = scriptPath;
  if (scriptPath.empty() || scriptPath == "-") {
    name = "stdin";
    std::stringstream ss;
    ss << std::cin.rdbuf();
    text = ss.str();
  } else {
    // Binary mode hands the bytes over unchanged; a carriage return left at a line's end is
    // trimmed as a blank by the script parser.
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
      std::cerr << "quillmere-headless: cannot read script \"" << scriptPath << "\"\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }

  if (sweeping) {
    qm::registerDemoGame();
    qm::registerQuillmereGame();
    sweep.host = options;
    sweep.startScript = text;
    sweep.startName = name;
    // An empty seed stands for a first start, so the loop below runs at least once.
    if (seeds.empty()) seeds.push_back("");
    // Replaces the default scales rather than adding to them.
    if (!scales.empty()) sweep.scales = scales;
    int failures = 0;
    // The loop overwrites sweep.outDir, so the base folder is kept apart. With base `r` and seeds
    // a.json and b.json the folders are r/a and r/b; without the copy the second would be r/a/b.
    const std::string out = sweep.outDir;
    for (const auto& seed : seeds) {
      sweep.seed = seed;
      std::string tag = seed.empty() ? "first-start" : fs::path(seed).stem().string();
      if (!out.empty()) sweep.outDir = (fs::path(out) / tag).string();
      std::cout << "sweep from " << tag << "\n";
      failures += qm::headless::runSweep(sweep, std::cout).failures();
    }
    std::cout << failures << (failures == 1 ? " failure\n" : " failures\n");
    return failures == 0 ? 0 : 1;
  }

  std::string tempDir;
  // tempDir stays empty when the user names a folder, and that is what keeps the clean-up at the
  // end from deleting it.
  if (options.storageDir.empty()) {
    tempDir = qm::headless::makeTempDir("quillmere-headless");
    if (tempDir.empty()) {
      std::cerr << "quillmere-headless: cannot make a temporary storage folder\n";
      return 2;
    }
    options.storageDir = tempDir;
  }

  // Declared outside the block so the result outlives the host, which is destroyed at the block's
  // end, before its storage folder is removed.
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
      // The error_code form does not throw, so a folder that cannot be removed leaves the script's
      // result as it was.
      std::error_code ec;
      fs::remove_all(tempDir, ec);
    }
  }
  return rc;
}
