// Each episode's whole test play (the headless runner's scripts from a tile to "cong"), every
// frame drawn off screen as the window draws it; one iteration is one play. Reported: the
// thread CPU time of drawing a changed frame, its median, 90th percentile and worst, and how
// many frames changed (a frame's step adds microseconds: see the step-only cases). Reports only.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/common/game_host.h"
#include "app/game/quillmere_game.h"
#include "app/headless/script.h"
#include "bench/render_bench.h"

namespace qm::bench {
namespace {

namespace fs = std::filesystem;

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// `script` from tests/app/headless/scripts, its storage seeded from tests/app/headless/saves.
void wholePlay(benchmark::State& state, const char* script, const char* seed) {
  const fs::path source = QM_BENCH_SOURCE_DIR;
  std::ifstream in(source / "tests/app/headless/scripts" / script);
  std::stringstream text;
  text << in.rdbuf();
  registerQuillmereGame();
  std::vector<double> costs;
  for (auto _ : state) {
    const fs::path dir =
        fs::temp_directory_path() / ("qm_bench_play_" + std::to_string(std::random_device{}()));
    fs::copy(source / "tests/app/headless/saves" / seed, dir, fs::copy_options::recursive);
    {
      HostOptions o;
      o.storageDir = dir.string();
      o.headless = true;
      GameHost host(o);
      host.log = [](const std::string&) {};
      if (!host.start()) {
        state.SkipWithError("the game did not start");
        break;
      }
      OffscreenTarget target(800, 480, host.settings().str("font.path"));
      host.player().onFrame = [&] {
        const double t0 = threadMs();
        if (target.draw(host.player().stage())) costs.push_back(threadMs() - t0);
      };
      std::ostringstream out;
      headless::ScriptRunner runner(host, out, script);
      // The plays' screenshots land in the play's own folder, not where the benchmark runs.
      const fs::path was = fs::current_path();
      fs::current_path(dir);
      const bool passed = runner.run(text.str());
      fs::current_path(was);
      host.player().onFrame = nullptr;
      if (!passed) state.SkipWithError(("the play failed: " + out.str()).c_str());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  if (costs.empty()) return;
  std::sort(costs.begin(), costs.end());
  auto at = [&](double q) { return costs[static_cast<size_t>(q * (costs.size() - 1))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p90_ms"] = at(0.9);
  state.counters["worst_ms"] = costs.back();
  state.counters["changed"] = static_cast<double>(costs.size());
  state.SetLabel("draw of a changed frame");
}

void BM_Ep2WholePlay(benchmark::State& state) {
  wholePlay(state, "ep2_whole_play.qms", "ep2_new");
}
void BM_Ep3WholePlay(benchmark::State& state) {
  wholePlay(state, "ep3_play_flow.qms", "ep3_start");
}
void BM_Ep4WholePlay(benchmark::State& state) {
  wholePlay(state, "ep4_play_flow.qms", "ep4_start");
}
BENCHMARK(BM_Ep2WholePlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ep3WholePlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ep4WholePlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench

BENCHMARK_MAIN();
