// Episode 1's busiest scenes, played as a person plays them, one frame stepped (and drawn off
// screen) per iteration: the duel under fire and the dialogue's replies; and its room as the game
// clock ticks, at the design size and in a 1280 x 768 window. Reports only.
#include <benchmark/benchmark.h>

#include "bench/running_episode.h"

namespace qm {
namespace {

// The record of a game at the duel: the room done, the cutscene and the instructions seen.
const std::vector<std::pair<const char*, Value>> kAtTheDuel = {
    {"puzzle12", Value(9)},  {"task1", Value(1)},    {"tasvar1", Value(2)},
    {"cutscene1", Value(1)}, {"textshow", Value(1)}, {"toturial4", Value(true)}};

// The duel never ends: the player fires three times as soon as each shot is over, then lets
// the opponent wear the bar down and restarts from the loss panel. Both sides animate, the shield
// cracks and breaks, the bars move.
void BM_DuelFrame(benchmark::State& state) {
  bench::RunningEpisode ep("zoom1", kAtTheDuel);
  auto zm1 = [&](std::string_view path) { return ep.gc->gameMc()->find(path); };
  bench::frameLoop(state, ep, [&] {
    if (ClipPtr reset = zm1("zm1.reset"); reset && reset->visible()) {
      ep.tap(reset->child("rsst"));
      return;
    }
    ClipPtr m2 = zm1("zm1.m2");
    if (ep.gc->inputOn && m2 && m2->state() == 1 && !m2->playing() && ep.gc->duel.countt2 > 3)
      ep.tap(zm1("zm1.attack"));
  });
}
BENCHMARK(BM_DuelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The opening dialogue from its start: each text's continue button is tapped once it shows, so
// the replies between them play back to back; at its end the dialogue is entered afresh.
void BM_DialogueFrame(benchmark::State& state) {
  bench::RunningEpisode ep("zoom2", {});
  bench::frameLoop(state, ep, [&] {
    if (ep.gc->sceneLabel() != "zoom2") {
      ep.gc->setNum("puzzle12", 0);
      ep.gc->gotoScene("zoom2");
      return;
    }
    ClipPtr zm2 = ep.gc->gameMc()->child("zm2");
    if (!zm2 || zm2->playing()) return;
    for (int k = 1; k <= 9; ++k)
      if (ClipPtr t = zm2->child("t" + std::to_string(k)); t && t->visibleOnStage()) {
        ep.tap(t);
        return;
      }
  });
}
BENCHMARK(BM_DialogueFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The room after the tutorial, the game clock ticking every frame, drawn on an output of the
// argument's width (800 x 480, or 1280 x 768: pictures between their two sizes).
void BM_Ep1RoomClockTick(benchmark::State& state) {
  bench::RunningEpisode ep("main1", {{"puzzle12", Value(9)},
                                     {"panel1", Value(1)},
                                     {"toturial1", Value(true)},
                                     {"toturial2", Value(true)}});
  if (ep.ok) {
    if (ClipPtr lang = ep.shell().child("Lmc")) lang->setVisible(false);
    ep.host->player().advanceTo(ep.host->player().now() + msToUs(2000));
  }
  const int w = static_cast<int>(state.range(0));
  bench::steppedFrames(
      state, ep, [&] { ep.gc->timerfun(); }, true, false, w, w * 480 / 800);
  state.SetLabel("step and draw, " + std::to_string(w) + " x " + std::to_string(w * 480 / 800));
}
BENCHMARK(BM_Ep1RoomClockTick)->Arg(800)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
