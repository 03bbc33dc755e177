// Episode 2's busiest scenes, its pack handed over in the real shell and stepped one frame per
// iteration, drawn to an off-screen surface as the window draws: the path puzzle while its ball
// rolls (the tiles and the puzzle bar over the whole screen), and the cold room with the strip
// filled while the eye opens. Reports only.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/common/game_host.h"
#include "app/game/quillmere_game.h"
#include "engine/ui/common_code.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "runtime/render/renderer.h"
#include "shell/app_shell.h"

namespace qm {
namespace {

struct Episode2 {
  std::filesystem::path dir;
  std::unique_ptr<GameHost> host;
  std::shared_ptr<ClassDomain> domain;
  std::shared_ptr<ep2::Rgamecontainer2> gc;
  bool ok = false;

  Episode2(const std::string& label, const std::vector<std::pair<const char*, int>>& values) {
    dir = std::filesystem::temp_directory_path() /
          ("qm_bench2_" + std::to_string(std::random_device{}()));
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
    if (ClipPtr lang = sh.child("Lmc")) lang->setVisible(false);
    auto& player = host->player();
    auto bytes = ModuleLoader::readFile(host->packagedPack("QL_2"));
    if (!bytes) return;
    domain = ClassDomain::make("QL_2", player.mainDomain(), player.context(), player.registry());
    if (!host->modules().loadNow(*bytes, "QL_2", domain)) return;
    auto root = domain->createOrNull("QL_2");
    if (!root) return;
    gc = std::dynamic_pointer_cast<ep2::Rgamecontainer2>(root->child("gamecontainer"));
    if (!gc) return;
    sh.panel("MC1")->addChild(root);
    sh.MainRefMc = root;
    sh.ssst = sh.walkNO = 2;
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value(label));
    for (const auto& [k, v] : values) rec->set(k, Value(v));
    sh.Game[2] = rec;
    auto bridge = engine::CommonCode::getInstance(&player.context());
    bridge->rootAccess = &sh;
    gc->getAccess(sh, sh.Language, 2);
    gc->gameMc()->gotoAndStop(std::string_view("game"));
    ok = gc->sceneLabel() == label;
  }
  ~Episode2() {
    gc.reset();
    host.reset();
    std::filesystem::remove_all(dir);
  }
  shell::AppShell& shell() { return dynamic_cast<shell::AppShell&>(*host->mainClip()); }
};

// Steps and draws one frame per iteration; `restart` runs whenever the animation has ended, so
// every measured frame has something moving. Argument 0: step only; 1: step and draw; 2: full
// draw.
void frames(benchmark::State& state, Episode2& ep, const std::function<bool()>& moving,
            const std::function<void()>& restart) {
  if (!ep.ok) {
    state.SkipWithError("episode 2 did not start where asked");
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sr) {
    state.SkipWithError("no software renderer");
    return;
  }
  const int64_t how = state.range(0);
  {
    Renderer renderer(sr, ep.host->settings().str("font.path"), surface);
    auto& player = ep.host->player();
    auto& stage = player.stage();
    renderer.draw(stage);
    for (auto _ : state) {
      if (!moving()) restart();
      player.advanceTo(player.nextFrameAt());
      if (how > 0) {
        if (how == 2) renderer.invalidate();
        renderer.draw(stage);
        SDL_RenderFlush(sr);
      }
    }
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  state.SetLabel(how == 2 ? "step and full draw" : how == 1 ? "step and draw" : "step only");
}

const std::vector<std::pair<const char*, int>> kRoom1Done = {
    {"puzzle20", 1}, {"panel1", 1},   {"task1", 1},   {"puzzle1", 2}, {"puzzle2", 3},
    {"puzzle3", 1},  {"puzzle4", 3},  {"puzzle5", 3}, {"puzzle6", 2}, {"puzzle7", 2},
    {"puzzle31", 1}, {"puzzle32", 2}, {"tasvar1", 2}, {"panel2", 1}};

// The path puzzle: the stage-1 ball rolls along the path again and again.
void BM_PathPuzzleRoll(benchmark::State& state) {
  Episode2 ep("main1", kRoom1Done);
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
BENCHMARK(BM_PathPuzzleRoll)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The cold room with the strip filled: the eye's animation played again and again.
void BM_ColdRoomEye(benchmark::State& state) {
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
  Episode2 ep("main2", record);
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
BENCHMARK(BM_ColdRoomEye)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
