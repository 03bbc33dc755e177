// A running episode's frame: episode 1's pack handed over in the real shell, one frame stepped
// and drawn to an off-screen surface per iteration. Reports only.
#include <benchmark/benchmark.h>

#include "bench/running_episode.h"
#include "online/advert_overlay.h"

namespace qm {
namespace {

// The whole in-game interface built and shown (bar, menu, puzzle bar, hint layers, the 34-slot
// strip filled), with the story text up on its first entry.
void BM_EpisodeFrame(benchmark::State& state) {
  bench::RunningEpisode ep("main1", {{"puzzle12", Value(9)}});
  if (ep.ok) {
    // The whole interface on screen: every slot holding an item, the hint layers shown.
    for (int k = 1; k <= 34; ++k)
      if (ClipPtr s = ep.gc->gameMc()->find("mcContent.mcContainer.i" + std::to_string(k))) {
        s->gotoAndStop(1 + (k - 1) % 8);
        s->setVisible(true);
      }
    for (const char* l : {"BGHintpath_mc", "InvenHintpath_mc", "FreeZoomHintpath_mc",
                          "DownHintpath_mc", "mcHintContainer"})
      if (ClipPtr c = ep.gc->gameMc()->find(l)) c->setVisible(true);
  }
  bench::frameLoop(state, ep);
}
BENCHMARK(BM_EpisodeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The scenes a player spends most time in, each measured four ways (the argument): 0 nothing
// changes (the frames between clock ticks), 1 the game clock ticks in the frame, 2 one object
// changes (the hint button dims or comes back, as opening and closing a close-up does), 3 the
// whole frame is drawn anew.
const std::vector<std::pair<const char*, Value>> kTutorialDone = {{"puzzle12", Value(9)},
                                                                  {"panel1", Value(1)},
                                                                  {"toturial1", Value(true)},
                                                                  {"toturial2", Value(true)}};

enum class Scene { Room, CloseUp, Story, Advert };

void sceneFrame(benchmark::State& state, Scene scene) {
  bench::RunningEpisode ep("main1",
                           scene == Scene::Story
                               ? std::vector<std::pair<const char*, Value>>{{"puzzle12", Value(9)}}
                               : kTutorialDone);
  std::unique_ptr<online::AdvertOverlay> overlay;
  if (ep.ok) {
    auto& player = ep.host->player();
    // The language screen the helper starts from lies under the episode, its pointer playing; in
    // play it is gone.
    if (ClipPtr lang = ep.shell().child("Lmc")) lang->setVisible(false);
    if (scene == Scene::CloseUp) ep.gc->phitfun("mov3");
    if (scene == Scene::Advert) {
      overlay = std::make_unique<online::AdvertOverlay>(
          player, [&ep] { return ep.shell().getClass("AdvertOverlay"); },
          [&ep] { return ep.host->mainClip(); }, 3600);
      overlay->present(services::AdFormat::RewardedVideo, [](bool) {});
    }
    player.advanceTo(player.now() + msToUs(2000));  // openings and slides come to rest
    bool shown = scene != Scene::Story || ep.gc->gameMc()->child("stxt")->visibleOnStage();
    if (scene == Scene::CloseUp)
      shown = ep.gc->gameMc()->child("panell")->visibleOnStage() &&
              ep.gc->gameMc()->child("panell")->state() == 3;
    if (!shown) ep.ok = false;
  }
  ClipPtr hint = ep.ok ? ep.gc->mcGamePlayUI->child("s_hint") : nullptr;
  const int64_t how = state.range(0);
  bench::steppedFrames(
      state, ep,
      [&] {
        if (how == 1) ep.gc->timerfun();
        if (how == 2 && hint) hint->setAlpha(hint->alpha() < 1 ? 1 : 0.5);
      },
      true, how == 3);
  state.SetLabel(how == 0   ? "unchanged"
                 : how == 1 ? "clock tick"
                 : how == 2 ? "one object"
                            : "full draw");
}
BENCHMARK_CAPTURE(sceneFrame, Room, Scene::Room)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sceneFrame, CloseUp3, Scene::CloseUp)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sceneFrame, StoryText, Scene::Story)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sceneFrame, AdvertOverlay, Scene::Advert)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
