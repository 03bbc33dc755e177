// A running episode's frame: episode 1's pack handed over in the real shell, its whole in-game
// interface built (bar, menu, puzzle bar, hint layers, the 34-slot strip filled), one frame
// stepped and drawn to an off-screen surface per iteration. Reports only.
#include <benchmark/benchmark.h>

#include "bench/running_episode.h"

namespace qm {
namespace {

void BM_EpisodeFrame(benchmark::State& state) {
  bench::RunningEpisode ep("main1", {{"puzzle12", Value(9)}});
  if (ep.ok) {
    // The whole interface on screen: every slot holding an item, the hint layers shown.
    for (int k = 1; k <= 34; ++k)
      if (ClipPtr s = ep.gc->gameMc()->find("mcContent.mcContainer.i" + std::to_string(k))) {
        s->gotoAndStop(1 + (k - 1) % 8);
        s->setVisible(true);
      }
    for (const char* l : {"BGHintpath_mc", "InvenHintpath_mc", "FreeZoomHintpath_mc",
                          "DownHintpath_mc", "mcHintContainer"})
      if (ClipPtr c = ep.gc->gameMc()->find(l)) c->setVisible(true);
  }
  bench::frameLoop(state, ep);
}
BENCHMARK(BM_EpisodeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
