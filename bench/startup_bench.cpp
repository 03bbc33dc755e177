// Start-up and the entry into each episode as a player meets them, from the built packs: the game
// started on the headless host up to the title's first drawn frame (the argument is the output's
// scale: 1 the design size, 2 a maximised window, which takes the pictures' double size), and a
// tap on an episode's tile up to the first frame it shows. The title is drawn with a fresh
// renderer, so every picture on screen is decoded within the measured time; an episode's first
// frame with the renderer that drew the page tapped on, so every picture of the episode is.
// Reports only; nothing here fails on time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "bench/render_bench.h"
#include "bench/running_episode.h"
#include "episodes/flow/episode_flow.h"
#include "runtime/sound/mixer_sound.h"
#include "runtime/time/local_zone.h"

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

// What the window's mixer costs the main thread when the title first plays its sounds (the
// intro's three cues and the title music), on SDL's dummy driver with the device already open:
// each is opened there and decoded by the mixer's worker as it plays, off this thread.
void BM_TitleSoundsFirstPlay(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  registerQuillmereGame();
  HeadlessGame g;
  g.until("LangBg");
  g.tap("Lmc.languagepanel_mc1.Titlecontinue");
  g.until("Title");
  std::shared_ptr<ClassDomain> domain = g.host().player().mainDomain();
  sound::SoundResolver resolver = [domain](const std::string& name) {
    bool defined = false;
    const SharedBytes* bytes = domain->soundOf(name, &defined);
    return defined
               ? std::optional(sound::SoundAsset{bytes ? bytes->copy() : std::vector<uint8_t>{}})
               : std::nullopt;
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto mixer = std::make_unique<sound::MixerSound>();
    mixer->setResolver(resolver);
    mixer->play("no such sound", "warm-up", 1, false);  // opens the device
    state.ResumeTiming();
    int n = 0;
    for (const char* cue : {"thunder", "flash", "swoosh"})
      mixer->play(cue, "fx" + std::to_string(++n), 1, false);
    mixer->play("bgSnd", std::string(sound::kMusicChannel), 1, true);
    state.PauseTiming();
    if (!mixer->isPlaying(std::string(sound::kMusicChannel)))
      state.SkipWithError("the title music does not play");
    mixer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TitleSoundsFirstPlay)->Unit(benchmark::kMillisecond);

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Entering episode N as a tap on its tile does, from the selection page of a game started
// fresh (the start is not timed): its pack read, checked once and opened, its root built and
// handed over, and the first frame it shows drawn (its pictures decoded).
void enterEpisode(benchmark::State& state, int n) {
  registerQuillmereGame();
  double load = 0, handOver = 0, draw = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<HeadlessGame>();
    g->until("LangBg");
    g->tap("Lmc.languagepanel_mc1.Titlecontinue");
    g->until("Title");
    g->tap("playerpopup.p1");
    g->tap("start_mc");
    auto& sh = dynamic_cast<shell::AppShell&>(*g->host().mainClip());
    auto& flow = dynamic_cast<flow::EpisodeFlow&>(sh.flow());
    sh.LevelOpenedArr2->push_back(Value(n));
    sh.ssst = n;
    // The renderer that drew the page tapped on, as in the window: its fonts are open and the
    // shell's pictures on that page decoded.
    OffscreenTarget target(800, 480, g->host().settings().str("font.path"));
    g->frame();
    target.draw(g->stage());
    state.ResumeTiming();
    const double t0 = threadCpuMs();
    flow.GameLoadfun1(sh);
    const double t1 = threadCpuMs();
    for (int t = 0; t < 2000 && !(sh.gamecontainer() && sh.gamecontainer()->gameMc()); t += 5)
      g->wait(5);
    g->frame();
    const double t2 = threadCpuMs();
    target.draw(g->stage());
    const double t3 = threadCpuMs();
    state.PauseTiming();
    load += t1 - t0;
    handOver += t2 - t1;
    draw += t3 - t2;
    if (!sh.gamecontainer()) state.SkipWithError("the episode was not entered");
    g.reset();
    state.ResumeTiming();
  }
  // Where the time goes, CPU ms an entry: the pack loaded, the root built and handed over, the
  // first frame drawn.
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / runs;
  state.counters["handover_ms"] = handOver / runs;
  state.counters["draw_ms"] = draw / runs;
}
void BM_Ep1Enter(benchmark::State& state) {
  enterEpisode(state, 1);
}
void BM_Ep2Enter(benchmark::State& state) {
  enterEpisode(state, 2);
}
void BM_Ep3Enter(benchmark::State& state) {
  enterEpisode(state, 3);
}
void BM_Ep4Enter(benchmark::State& state) {
  enterEpisode(state, 4);
}
BENCHMARK(BM_Ep1Enter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ep2Enter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ep3Enter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ep4Enter)->Unit(benchmark::kMillisecond);

// The part of entering that is the pack's own: episode N's file read, checked (signature,
// layout, every entry's hash) and opened, as the loader does it once a load.
void BM_PackOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  registerQuillmereGame();
  HeadlessGame g;
  const std::string module = "QL_" + std::to_string(n);
  const std::string path = g.host().packagedPack(module);
  for (auto _ : state) {
    auto bytes = ModuleLoader::readFile(path);
    auto pack = bytes ? pack::openPack(*bytes, module, g.host().modules().key())
                      : Result<pack::LoadedPack>::fail(bytes.error());
    if (!pack) {
      state.SkipWithError(pack.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(pack->assets.size());
  }
}
BENCHMARK(BM_PackOpen)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm::bench

// As the game's front ends start.
int main(int argc, char** argv) {
  qm::pinLocalTimeZone();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
