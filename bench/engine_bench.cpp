// A running episode's frame: episode 1's pack handed over in the real shell, its whole in-game
// interface built (bar, menu, puzzle bar, hint layers, the 34-slot strip filled), one frame
// stepped and drawn to an off-screen surface per iteration. Reports only.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/common/game_host.h"
#include "app/game/quillmere_game.h"
#include "engine/ui/common_code.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "runtime/render/renderer.h"
#include "shell/app_shell.h"

namespace qm {
namespace {

struct RunningEpisode {
  std::filesystem::path dir;
  std::unique_ptr<GameHost> host;
  std::shared_ptr<ClassDomain> domain;
  std::shared_ptr<ep1::Rgamecontainer1> gc;
  bool ok = false;

  RunningEpisode() {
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
    auto& sh = dynamic_cast<shell::AppShell&>(*host->mainClip());
    for (int t = 0; t < 20000 && sh.screen() != shell::kLangBg; t += 5)
      host->step(host->player().now() + msToUs(5));
    auto& player = host->player();
    auto bytes = ModuleLoader::readFile(host->packagedPack("QL_1"));
    if (!bytes) return;
    domain = ClassDomain::make("QL_1", player.mainDomain(), player.context(), player.registry());
    if (!host->modules().loadNow(*bytes, "QL_1", domain)) return;
    auto root = domain->createOrNull("QL_1");
    if (!root) return;
    gc = std::dynamic_pointer_cast<ep1::Rgamecontainer1>(root->child("gamecontainer"));
    if (!gc) return;
    sh.panel("MC1")->addChild(root);
    sh.MainRefMc = root;
    sh.ssst = sh.walkNO = 1;
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    sh.Game[1] = rec;
    auto bridge = engine::CommonCode::getInstance(&player.context());
    bridge->rootAccess = &sh;
    gc->getAccess(sh, sh.Language, 1);
    gc->gameMc()->gotoAndStop(std::string_view("game"));
    // The whole interface on screen: every slot holding an item, the hint layers shown.
    for (int k = 1; k <= 34; ++k)
      if (ClipPtr s = gc->gameMc()->find("mcContent.mcContainer.i" + std::to_string(k))) {
        s->gotoAndStop(1 + (k - 1) % 8);
        s->setVisible(true);
      }
    for (const char* l : {"BGHintpath_mc", "InvenHintpath_mc", "FreeZoomHintpath_mc",
                          "DownHintpath_mc", "mcHintContainer"})
      if (ClipPtr c = gc->gameMc()->find(l)) c->setVisible(true);
    ok = gc->sceneLabel() == "main1";
  }
  ~RunningEpisode() {
    gc.reset();
    host.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_EpisodeFrame(benchmark::State& state) {
  RunningEpisode ep;
  if (!ep.ok) {
    state.SkipWithError("episode 1 did not start");
    return;
  }
  // 0: step only; 1: step and draw (an unchanged frame is skipped by the renderer, as in the
  // window); 2: step and a full draw every frame.
  const bool draw = state.range(0) != 0, full = state.range(0) == 2;
  auto& stage = ep.host->player().stage();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sr) {
    state.SkipWithError("no software renderer");
    return;
  }
  {
    Renderer renderer(sr, ep.host->settings().str("font.path"));
    auto& player = ep.host->player();
    for (auto _ : state) {
      player.advanceTo(player.nextFrameAt());
      if (draw) {
        if (full) renderer.invalidate();
        renderer.draw(stage);
        SDL_RenderFlush(sr);
      }
    }
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  state.SetLabel(full ? "step and full draw" : draw ? "step and draw" : "step only");
}
BENCHMARK(BM_EpisodeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
