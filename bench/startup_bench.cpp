// Start-up and the entry into episode 1 as a player meets them, from the built packs: the game
// started on the headless host up to the title's first drawn frame, and episode 1 loaded, handed
// over, resumed in its room and the room's first frame drawn. Each iteration draws with a fresh
// renderer, so every picture on screen is decoded within the measured time. The argument is the
// output's scale (1: the design size; 2: a maximised window, which takes the pictures' double
// size). Reports only; nothing here fails on time.
#include <benchmark/benchmark.h>

#include "bench/render_bench.h"
#include "bench/running_episode.h"

namespace qm::bench {
namespace {

void BM_StartToTitle(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  registerQuillmereGame();
  for (auto _ : state) {
    HeadlessGame g;
    g.until("LangBg");
    g.tap("Lmc.languagepanel_mc1.Titlecontinue");
    g.until("Title");
    OffscreenTarget target(800 * scale, 480 * scale);
    target.draw(g.stage());
  }
}
BENCHMARK(BM_StartToTitle)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_EnterEpisode1(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RunningEpisode ep("main1", {{"puzzle12", Value(9)}});  // resumed in its room
    if (!ep.ok) {
      state.SkipWithError("episode 1 did not start in its room");
      return;
    }
    auto& player = ep.host->player();
    player.advanceTo(player.nextFrameAt());
    OffscreenTarget target(800 * scale, 480 * scale, ep.host->settings().str("font.path"));
    target.draw(player.stage());
  }
}
BENCHMARK(BM_EnterEpisode1)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench

BENCHMARK_MAIN();
