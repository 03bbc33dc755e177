// Episode 2's busiest scenes, its pack handed over in the real shell and stepped one frame per
// iteration, drawn to an off-screen surface as the window draws: the path puzzle while its ball
// rolls (the tiles and the puzzle bar over the whole screen), and the cold room with the strip
// filled while the eye opens. Reports only.
#include <benchmark/benchmark.h>

#include "bench/running_episode.h"

namespace qm {
namespace {

using bench::RunningEpisode2;

// Steps and draws one frame per iteration; `restart` runs whenever the animation has ended, so
// every measured frame has something moving. Argument 0: step only; 1: step and draw; 2: full
// draw.
void frames(benchmark::State& state, RunningEpisode2& ep, const std::function<bool()>& moving,
            const std::function<void()>& restart) {
  // The language panel of the first start stays off the measured frames.
  if (ep.ok)
    if (ClipPtr lang = ep.shell().child("Lmc")) lang->setVisible(false);
  bench::frameLoop(state, ep, [&] {
    if (!moving()) restart();
  });
}

// A record's progress fields, as the harness takes them.
std::vector<std::pair<const char*, Value>> values(
    const std::vector<std::pair<const char*, int>>& v) {
  std::vector<std::pair<const char*, Value>> out;
  for (const auto& [k, n] : v) out.emplace_back(k, Value(n));
  return out;
}

const std::vector<std::pair<const char*, int>> kRoom1Done = {
    {"puzzle20", 1}, {"panel1", 1},   {"task1", 1},   {"puzzle1", 2}, {"puzzle2", 3},
    {"puzzle3", 1},  {"puzzle4", 3},  {"puzzle5", 3}, {"puzzle6", 2}, {"puzzle7", 2},
    {"puzzle31", 1}, {"puzzle32", 2}, {"tasvar1", 2}, {"panel2", 1}};

// The path puzzle: the stage-1 ball rolls along the path again and again.
void BM_Ep2PathPuzzleRoll(benchmark::State& state) {
  RunningEpisode2 ep("main1", values(kRoom1Done));
  ClipPtr ball;
  if (ep.ok) {
    ep.gc->gotoScene("zoom51");
    ep.host->player().advanceTo(ep.host->player().now() + msToUs(500));
    ClipPtr board = ep.gc->gameMc()->child("puz51");
    ball = board ? board->child("ball") : nullptr;
    ep.ok = ball != nullptr;
  }
  frames(
      state, ep, [&] { return ball->playing(); },
      [&] {
        ball->gotoAndStop(1);
        ball->play();
      });
}
BENCHMARK(BM_Ep2PathPuzzleRoll)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The cold room with the strip filled: the eye's animation played again and again.
void BM_Ep2ColdRoomEye(benchmark::State& state) {
  std::vector<std::pair<const char*, int>> record = kRoom1Done;
  for (const auto& kv : std::vector<std::pair<const char*, int>>{{"puzzle7", 4},
                                                                 {"tasvar2", 2},
                                                                 {"panel4", 1},
                                                                 {"puzzle8", 2},
                                                                 {"puzzle9", 3},
                                                                 {"puzzle10", 1},
                                                                 {"puzzle11", 2},
                                                                 {"puzzle12", 3},
                                                                 {"puzzle13", 4},
                                                                 {"puzzle14", 1},
                                                                 {"puzzle15", 2},
                                                                 {"puzzle34", 2}})
    record.push_back(kv);
  RunningEpisode2 ep("main2", values(record));
  ClipPtr eye;
  if (ep.ok) {
    for (int k = 1; k <= 34; ++k) ep.gc->visibletrue(1 + (k - 1) % 5);
    ep.host->player().advanceTo(ep.host->player().now() + msToUs(500));
    eye = ep.gc->gameMc()->child("eye");
    ep.ok = eye && eye->visible();
  }
  frames(
      state, ep, [&] { return eye->playing(); },
      [&] {
        eye->gotoAndStop(1);
        eye->play();
      });
}
BENCHMARK(BM_Ep2ColdRoomEye)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
