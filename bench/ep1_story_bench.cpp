// Episode 1's busiest scenes, played as a person plays them, one frame stepped (and drawn off
// screen) per iteration: the duel under fire and the dialogue's replies; and its room as the game
// clock ticks, at the design size and in a 1280 x 768 window. Reports only.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>

#include "bench/render_bench.h"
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
    if (ep.gc->inputOn() && m2 && m2->state() == 1 && !m2->playing() && ep.gc->duel.countt2 > 3)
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

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The dialogue's frames on which a new line shows (step and draw): the renderer forgets every
// text (laid out, shaped, drawn) each time the dialogue starts again, so every line is one it
// has never seen, while its pictures stay decoded; each such frame's thread CPU time is kept and
// the slowest and the 99th percentile reported. Argument: the language (0 English, 1 Arabic,
// 2 Hindi, 3 Japanese).
void BM_Ep1DialogueNewLine(benchmark::State& state) {
  static const char* kLanguages[] = {"english", "arabic", "hindi", "japanese"};
  const char* language = kLanguages[state.range(0)];
  bench::RunningEpisode ep("zoom2", {});
  if (!ep.ok) {
    state.SkipWithError("the episode did not start where asked");
    return;
  }
  ep.shell().Language = language;
  ep.gc->getAccess(ep.shell(), ep.shell().Language, 1);
  ep.gc->setNum("puzzle12", 0);
  ep.gc->gotoScene("zoom2");
  auto& player = ep.host->player();
  bench::OffscreenTarget target(800, 480, ep.host->settings().str("font.path"));
  target.draw(player.stage());
  std::vector<double> newLine;
  for (auto _ : state) {
    if (ep.gc->sceneLabel() != "zoom2") {
      // Entered afresh: its first frame (every text of the scene at once) is not a line's.
      state.PauseTiming();
      ep.gc->setNum("puzzle12", 0);
      ep.gc->gotoScene("zoom2");
      target.draw(player.stage());
      target.renderer().dropTexts();
      player.advanceTo(player.nextFrameAt());
      target.draw(player.stage());
      state.ResumeTiming();
    }
    if (ClipPtr zm2 = ep.gc->gameMc()->child("zm2"); zm2 && !zm2->playing())
      for (int k = 1; k <= 9; ++k)
        if (ClipPtr t = zm2->child("t" + std::to_string(k)); t && t->visibleOnStage()) {
          ep.tap(t);
          break;
        }
    const size_t texts = target.renderer().cachedTexts();
    const double t0 = threadMs();
    player.advanceTo(player.nextFrameAt());
    target.draw(player.stage());
    const double ms = threadMs() - t0;
    if (ep.gc->sceneLabel() == "zoom2" && target.renderer().cachedTexts() > texts)
      newLine.push_back(ms);
  }
  std::sort(newLine.begin(), newLine.end());
  if (!newLine.empty()) {
    state.counters["new_lines"] = static_cast<double>(newLine.size());
    state.counters["max_ms"] = newLine.back();
    state.counters["p99_ms"] = newLine[std::min(newLine.size() - 1, newLine.size() * 99 / 100)];
  }
  state.SetLabel(std::string("step and draw, ") + language);
}
BENCHMARK(BM_Ep1DialogueNewLine)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Laying out a long text (a catalogue's slip): linear in its length, so the time per letter is
// the same at 6,000 and 20,000 letters. A new text each iteration, never one cached.
void BM_TextLayoutLong(benchmark::State& state) {
  bench::OffscreenTarget target(800, 480);
  const std::string word = "مخبرنا اختفى ";
  std::string text;
  while (static_cast<int64_t>(text.size()) / 2 < state.range(0)) text += word;
  content::TextStyle style;
  style.size = 16;
  style.shrink = 1;
  int n = 0;
  for (auto _ : state) {
    auto l =
        target.renderer().layoutText(text + std::to_string(n++), style, 400, 100000, "arabic", 0);
    benchmark::DoNotOptimize(l.lines.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("letters");
}
BENCHMARK(BM_TextLayoutLong)->Arg(6000)->Arg(20000)->Unit(benchmark::kMillisecond);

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
