// Episode 4's busiest scene, its pack handed over in the real shell and stepped one frame per
// iteration, drawn off screen as the window draws: the typewriter's close-up while its keys are
// struck (each key goes down and the attempt's sheet restarts). Reports only.
#include <benchmark/benchmark.h>

#include "bench/running_episode.h"

namespace qm {
namespace {

// Room 1 done and the papers read, in room 2 with the typewriter's close-up open; the first five
// keys of its sequence and then a wrong sixth are struck, one every three frames, so the sheet
// fills line by line, restarts, and never prints. Argument 0: step only; 1: step and draw; 2: full
// draw.
void BM_Ep4Typewriter(benchmark::State& state) {
  bench::RunningEpisode4 ep("main2", {{"panel1", Value(1)},
                                      {"task1", Value(1)},
                                      {"puzzle1", Value(3)},
                                      {"puzzle2", Value(4)},
                                      {"puzzle30", Value(2)},
                                      {"puzzle31", Value(2)},
                                      {"puzzle3", Value(3)},
                                      {"puzzle4", Value(3)},
                                      {"puzzle5", Value(3)},
                                      {"puzzle32", Value(2)},
                                      {"puzzle6", Value(1)},
                                      {"tasvar1", Value(2)},
                                      {"puzzle33", Value(2)},
                                      {"puzzle7", Value(7)},
                                      {"panel3", Value(2)},
                                      {"zpuzzlesolved1", Value(1)},
                                      {"puzzle8", Value(2)},
                                      {"puzzle9", Value(1)},
                                      {"procount", Value(60)}});
  ClipPtr typewriter;
  if (ep.ok) {
    if (ClipPtr lang = ep.shell().child("Lmc")) lang->setVisible(false);
    auto& player = ep.host->player();
    player.advanceTo(player.now() + msToUs(100));
    ep.tap(ep.gc->gameMc()->find("mov9"));
    player.advanceTo(player.now() + msToUs(1000));
    typewriter = ep.gc->gameMc()->find("panell.n9.mc9.mc9a");
    ep.ok = typewriter && typewriter->currentLabel() == "a2";
  }
  int frame = 0;
  const int keys[] = {11, 3, 8, 17, 27, 25};
  bench::frameLoop(state, ep, [&] {
    if (frame++ % 3 == 0) ep.tap(typewriter->child("q" + std::to_string(keys[(frame / 3) % 6])));
  });
}
BENCHMARK(BM_Ep4Typewriter)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
