// Whole frames of the shell's busiest screens, built from the real packs: the game logic of one
// frame and its render by the software renderer to an 800 x 480 off-screen surface, as on a phone
// without a GPU. Reports only; nothing here fails on time.
#include <benchmark/benchmark.h>

#include "app/game/quillmere_game.h"
#include "bench/render_bench.h"

namespace qm::bench {
namespace {

constexpr int kW = 800, kH = 480;

// The title with the settings panel open, reached as a first-time player does.
std::unique_ptr<HeadlessGame> titleWithSettings() {
  registerQuillmereGame();
  auto g = std::make_unique<HeadlessGame>();
  g->until("LangBg");
  g->tap("Lmc.languagepanel_mc1.Titlecontinue");
  g->until("Title");
  g->wait(500);
  // A first start asks the player type over the title, dimming it; answered, the title takes taps.
  g->tap("playerpopup.p1");
  g->wait(500);
  g->tap("setting_mc1");
  g->wait(1000);  // the panel's opening slide
  ClipPtr panel = g->host().resolve("settingPanels");
  if (!panel || !panel->visibleOnStage())
    throw std::runtime_error("the settings panel did not open");
  return g;
}

// The language panel: the screen with the most text.
std::unique_ptr<HeadlessGame> languagePanel() {
  registerQuillmereGame();
  auto g = std::make_unique<HeadlessGame>();
  g->until("LangBg");
  g->wait(500);
  return g;
}

// Game logic and a full redraw each frame, as when something on screen moves.
void shellFrame(benchmark::State& state, std::unique_ptr<HeadlessGame> (*build)()) {
  auto g = build();
  OffscreenTarget target(kW, kH);
  for (auto _ : state) {
    g->frame();
    target.renderer().invalidate();
    target.draw(g->stage());
  }
}

// Game logic with the renderer's change check: a screen at rest draws nothing.
void shellFrameAtRest(benchmark::State& state, std::unique_ptr<HeadlessGame> (*build)()) {
  auto g = build();
  OffscreenTarget target(kW, kH);
  int drawn = 0;
  for (auto _ : state) {
    g->frame();
    drawn += target.draw(g->stage());
  }
  state.counters["drawn"] =
      benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);  // share of frames drawn
}

// Game logic alone, for comparison.
void shellLogic(benchmark::State& state, std::unique_ptr<HeadlessGame> (*build)()) {
  auto g = build();
  for (auto _ : state) g->frame();
}

BENCHMARK_CAPTURE(shellFrame, TitleSettings, titleWithSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shellFrameAtRest, TitleSettings, titleWithSettings)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shellLogic, TitleSettings, titleWithSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shellFrame, LanguagePanel, languagePanel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shellFrameAtRest, LanguagePanel, languagePanel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm::bench

BENCHMARK_MAIN();
