#pragma once
// An episode's pack loaded and handed over in the real shell on the headless host, resumed from a
// record, and a frame loop that steps it (and draws it off screen) once per iteration.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/common/game_host.h"
#include "app/game/quillmere_game.h"
#include "engine/ui/common_code.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "episodes/ep3/rgamecontainer3.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "runtime/render/renderer.h"
#include "shell/app_shell.h"

namespace qm::bench {

// Episode `N`, whose class is `Engine`, in its pack "QL_<N>".
template <class Engine, int N>
struct RunningEpisodeOf {
  std::filesystem::path dir;
  std::unique_ptr<GameHost> host;
  std::shared_ptr<ClassDomain> domain;
  std::shared_ptr<Engine> gc;
  bool ok = false;

  // Resumed at `label` from a record that also holds `values`.
  RunningEpisodeOf(const std::string& label,
                   const std::vector<std::pair<const char*, Value>>& values) {
    dir = std::filesystem::temp_directory_path() /
          ("qm_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    registerQuillmereGame();
    HostOptions o;
    o.storageDir = dir.string();
    o.headless = true;
    host = std::make_unique<GameHost>(o);
    host->log = [](const std::string&) {};
    if (!host->start()) return;
    auto& sh = shell();
    for (int t = 0; t < 20000 && sh.screen() != shell::kLangBg; t += 5)
      host->step(host->player().now() + msToUs(5));
    auto& player = host->player();
    const std::string module = "QL_" + std::to_string(N);
    auto bytes = ModuleLoader::readFile(host->packagedPack(module));
    if (!bytes) return;
    domain = ClassDomain::make(module, player.mainDomain(), player.context(), player.registry());
    if (!host->modules().loadNow(*bytes, module, domain)) return;
    auto root = domain->createOrNull(module);
    if (!root) return;
    gc = std::dynamic_pointer_cast<Engine>(root->child("gamecontainer"));
    if (!gc) return;
    sh.panel("MC1")->addChild(root);
    sh.MainRefMc = root;
    sh.ssst = sh.walkNO = N;
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value(label));
    for (const auto& [k, v] : values) rec->set(k, v);
    sh.Game[N] = rec;
    auto bridge = engine::CommonCode::getInstance(&player.context());
    bridge->rootAccess = &sh;
    gc->getAccess(sh, sh.Language, N);
    gc->gameMc()->gotoAndStop(std::string_view("game"));
    ok = gc->sceneLabel() == label;
  }
  ~RunningEpisodeOf() {
    gc.reset();
    host.reset();
    std::filesystem::remove_all(dir);
  }
  shell::AppShell& shell() { return dynamic_cast<shell::AppShell&>(*host->mainClip()); }
  // A tap on a clip's centre, as the player gives it.
  void tap(const ClipPtr& c) {
    if (!c) return;
    auto p = c->stageBounds().centre();
    host->player().stage().pointerDown(p);
    host->player().stage().pointerUp(p);
  }
};
using RunningEpisode = RunningEpisodeOf<ep1::Rgamecontainer1, 1>;
using RunningEpisode2 = RunningEpisodeOf<ep2::Rgamecontainer2, 2>;
using RunningEpisode3 = RunningEpisodeOf<ep3::Rgamecontainer3, 3>;
using RunningEpisode4 = RunningEpisodeOf<ep4::Rgamecontainer4, 4>;

// Steps one frame per iteration, running `drive` (the player's part) before each, and draws it
// as the window does (an unchanged frame is skipped by the renderer) or, with `full`, anew, on
// an output of w x h pixels.
template <class Episode>
void steppedFrames(benchmark::State& state, Episode& ep, const std::function<void()>& drive,
                   bool draw, bool full, int w = 800, int h = 480) {
  if (!ep.ok) {
    state.SkipWithError("the episode did not start where asked");
    return;
  }
  auto& stage = ep.host->player().stage();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sr) {
    state.SkipWithError("no software renderer");
    return;
  }
  int drawn = 0;
  size_t texts = 0;
  double pixels = 0;
  {
    Renderer renderer(sr, ep.host->settings().str("font.path"), surface);
    // As the window scales the stage over its output.
    Scale2D scale = fillScale(w, h, stage);
    SDL_RenderSetScale(sr, static_cast<float>(scale.x), static_cast<float>(scale.y));
    auto& player = ep.host->player();
    if (draw) renderer.draw(stage);  // the first frame is drawn in full in any case
    for (auto _ : state) {
      if (drive) drive();
      player.advanceTo(player.nextFrameAt());
      if (draw) {
        if (full) renderer.invalidate();
        drawn += renderer.draw(stage);
        pixels += static_cast<double>(renderer.lastDrawnPixels());
        SDL_RenderFlush(sr);
      }
    }
    texts = renderer.cachedTexts();
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  // The share of frames drawn.
  if (draw) {
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["texts"] = static_cast<double>(texts);  // text textures cached at the end
    // The share of the output drawn a frame: 1 is every frame whole.
    state.counters["area"] = benchmark::Counter(pixels / (static_cast<double>(w) * h),
                                                benchmark::Counter::kAvgIterations);
  }
}

// The argument: 0 step only; 1 step and draw (an unchanged frame is skipped by the renderer, as
// in the window); 2 step and a full draw every frame.
template <class Episode>
void frameLoop(benchmark::State& state, Episode& ep, const std::function<void()>& drive = {}) {
  steppedFrames(state, ep, drive, state.range(0) != 0, state.range(0) == 2);
  state.SetLabel(state.range(0) == 2   ? "step and full draw"
                 : state.range(0) == 1 ? "step and draw"
                                       : "step only");
}

}  // namespace qm::bench
