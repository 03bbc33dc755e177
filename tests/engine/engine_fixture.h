#pragma once
// A room engine run inside the real shell on virtual time: the engine and its scene clip made by
// code the way an episode pack lays them out, put into the game page's container and handed
// over as the episode flow does.
#include <string>
#include <tuple>
#include <vector>

#include "engine/room_engine.h"
#include "engine/ui/common_code.h"
#include "tests/shell/pause_fake_episode.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

// The scene labels every episode has, then episode 1's scenes.
inline std::vector<std::string> fixtureSceneLabels() {
  return {"add",   "empty", "start", "inst",  "game",   "reset",  "main1", "main2",
          "main3", "zoom1", "zoom2", "zoom3", "zoom51", "zoom52", "cong",  "zoom12"};
}

template <typename Engine>
struct EngineRun {
  ShellFixture f;
  ClipPtr root;
  std::shared_ptr<Engine> gc;

  // Builds the engine with a scene clip of `labels` (a clip with no label on a state gets "").
  void build(std::vector<std::string> labels = fixtureSceneLabels()) {
    startToMenus(f);
    DisplayContext* ctx = &f.host->player().context();
    root = Clip::make(ctx);
    root->setName("QL_1");
    gc = std::make_shared<Engine>();
    ClipPtr look = Clip::make(ctx);
    gc->initFromClass(ctx, look->module(), &look->definition(), {});
    gc->setName("gamecontainer");
    root->addChild(gc);
    const int n = static_cast<int>(labels.size());
    ClipPtr scene = Clip::make(ctx, n, std::move(labels));
    scene->setName("gameMc");
    // The holders the engine fills, as an episode's scene clip lays them out.
    // The holders the engine fills, as an episode's scene clip lays them out (the menu on top).
    const std::vector<std::tuple<const char*, double, double>> holders = {
        {"titilebtn", 150, 90},
        {"sharebtn", 200, 150},
        {"playbt", 0, 0},
        {"btnCon", 0, 0},
        {"imc", 100, 60},
        {"mcContent", 0, 392},
        {"mcContent.mcContainer", 0, 0},
        {"mcContent.mcContainer.inventoryUI", 0, 0},
        {"gamebtn", 0, 0},
        {"puzzlebtn", 0, 0},
        {"pausebtn", 0, 0},
        {"taskcompl", 220, 60},
        {"taskcompl.mpan", 0, 0},
        {"zoomUI2", 0, 52},
        {"level_comp", 250, 200},
        {"Mtxt", 200, 300},
        {"panell", 0, 52},
        {"mcHintContainer", 100, 60},
        {"tutorial", 0, 0},
        {"S_mc", 200, 90}};
    for (const auto& [path, x, y] : holders) {
      std::string p(path);
      auto dot = p.rfind('.');
      ClipPtr parent = dot == std::string::npos ? scene : scene->find(p.substr(0, dot));
      ClipPtr h = Clip::make(ctx);
      h->setName(dot == std::string::npos ? p : p.substr(dot + 1));
      h->setPosition(x, y);
      parent->addChild(h);
    }
    scene->find("panell")->setVisible(false);
    gc->addChild(scene);
    gc->init();
    auto& sh = f.shell();
    sh.panel("MC1")->addChild(root);
    sh.MainRefMc = root;
  }
  shell::AppShell& shell() { return f.shell(); }
  // The flow's side of the hand-over, in its order.
  void handOver(int episode = 1) {
    auto& sh = shell();
    auto bridge = engine::CommonCode::getInstance(&f.host->player().context());
    bridge->rootAccess = &sh;
    bridge->Language = sh.Language;
    gc->objCommon = bridge;
    sh.ssst = episode;
    sh.walkNO = episode;
    if (!sh.Game[episode]) sh.Game[episode] = makeRecord();
    gc->getAccess(sh, sh.Language, episode);
    gc->bgsoundon = sh.bgsoundon;
    gc->effctsound = sh.effctsound;
    sh.svc.sound.stopAll();
    gc->gameMc()->gotoAndStop(std::string_view("start"));
    if (!gc->sharedobj.data->has("saved")) {
      gc->resets();
      gc->sharedobj.clear();
    }
    gc->gameMc()->gotoAndStop(std::string_view("game"));
  }
  std::string scene() const { return gc->sceneLabel(); }
};

}  // namespace qm::testing
