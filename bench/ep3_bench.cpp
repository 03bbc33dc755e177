// Episode 3's busiest scene, its pack handed over in the real shell and stepped one frame per
// iteration, drawn off screen as the window draws: the tile puzzle while two tiles swap places
// (their slide and the pick's glow over the whole puzzle screen). Reports only.
#include <benchmark/benchmark.h>

#include "bench/running_episode.h"

namespace qm {
namespace {

// The tile puzzle: the first two tiles swapped, then swapped back, one pair of taps as soon as
// the last swap has settled, so every measured frame shows a slide or a glow. Argument 0: step
// only; 1: step and draw; 2: full draw.
void BM_Ep3TileSwaps(benchmark::State& state) {
  bench::RunningEpisode3 ep("zoom51", {{"zoom3", Value(9)},
                                       {"panel1", Value(1)},
                                       {"task1", Value(1)},
                                       {"puzzle7", Value(3)},
                                       {"puzzle8", Value(2)},
                                       {"tasvar1", Value(2)},
                                       {"puzzle15", Value(5)},
                                       {"puzzle16", Value(3)},
                                       {"puzzle30", Value(2)}});
  ClipPtr a, b;
  if (ep.ok) {
    if (ClipPtr lang = ep.shell().child("Lmc")) lang->setVisible(false);
    ep.host->player().advanceTo(ep.host->player().now() + msToUs(500));
    a = ep.gc->gameMc()->find("zm53.n1");
    b = ep.gc->gameMc()->find("zm53.n2");
    ep.ok = a && b;
  }
  int frame = 0;
  bench::frameLoop(state, ep, [&] {
    // A swap slides for half a second and is checked a fifth of one later: 24 frames a pair.
    if (frame++ % 24 == 0) {
      ep.tap(a);
      ep.tap(b);
    }
  });
}
BENCHMARK(BM_Ep3TileSwaps)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
