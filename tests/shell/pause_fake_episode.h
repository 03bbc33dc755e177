#pragma once
// A stand-in episode placed in the game page's container the way a loaded module is: a root clip
// in MC1 whose child "gamecontainer" is the engine, with a scene clip, the in-game bar's progress
// text and the pause menu. It records what the shell asks of it.
#include <string>
#include <vector>

#include "shell/episode_container.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

class FakeEpisode : public engine::EpisodeContainer {
 public:
  void getAccess(shell::AppShell&, const std::string&, int) override {}
  void resets() override {}
  void removel() override { calls.push_back("removel"); }
  void SupFun() override {}
  void funActionTaskCompleted() override {}
  void gamesound() override { calls.push_back("gamesound"); }
  void playsound(const std::string&) override {}
  void updateCoins() override {}
  void enabletrue() override {}
  void timerfun() override { ++ticks; }
  ClipPtr gameMc() const override { return scene; }

  ClipPtr scene, progressText, pauseMenu;
  std::vector<std::string> calls;
  int ticks = 0;
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

struct LoadedEpisode {
  ClipPtr root;
  std::shared_ptr<FakeEpisode> gc;
  void at(const std::string& label) { gc->scene->gotoAndStop(std::string_view(label)); }
  void progress(const std::string& text) { gc->progressText->setText(text); }
};

// Puts a fake episode at `label` into MC1, with its clock running as the engine would start it.
inline LoadedEpisode loadFakeEpisode(ShellFixture& f, const std::string& label) {
  auto& sh = f.shell();
  // On the game page the flow loads the real episode; once it is in, the stand-in replaces it
  // and its module is unloaded with all it made.
  if (sh.screen() == shell::kGamePage) {
    f.wait(20);
    if (ClipPtr mc1 = sh.panel("MC1"))
      while (ClipPtr c = mc1->childAt(0)) {
        mc1->removeChild(c.get());
        if (auto d = c->domain()) d->unload();
      }
  }
  DisplayContext* ctx = &f.host->player().context();
  LoadedEpisode e;
  e.root = Clip::make(ctx);
  e.root->setName("episode");
  e.gc = std::make_shared<FakeEpisode>();
  ClipPtr look = Clip::make(ctx);
  e.gc->initFromClass(ctx, look->module(), &look->definition(), {});
  e.gc->setName("gamecontainer");
  e.root->addChild(e.gc);
  e.gc->scene = Clip::make(ctx, 7, {"add", "start", "inst", "main1", "main2", "cong", "empty"});
  e.gc->scene->setName("gameMc");
  e.gc->addChild(e.gc->scene);
  ClipPtr bar = Clip::make(ctx), progressbar = Clip::make(ctx);
  bar->setName("mcGamePlayUI");
  progressbar->setName("progressbar");
  e.gc->progressText = Clip::make(ctx);
  e.gc->progressText->setName("Txt");
  progressbar->addChild(e.gc->progressText);
  bar->addChild(progressbar);
  e.gc->addChild(bar);
  e.gc->pauseMenu = Clip::make(ctx, 3);
  e.gc->pauseMenu->setName("pauseMc");
  e.gc->addChild(e.gc->pauseMenu);
  e.at(label);
  e.gc->id = f.host->player().every(
      1000, [gc = e.gc.get()] { gc->timerfun(); }, e.gc->handle());
  sh.panel("MC1")->addChild(e.root);
  sh.MainRefMc = e.root;
  return e;
}

inline void tap(ShellFixture& f, const ClipPtr& c) {
  auto p = c->stageBounds().centre();
  f.host->player().stage().pointerDown(p);
  f.host->player().stage().pointerUp(p);
}

// Fresh start to the language panel: screens from "preloader" on.
inline void startToMenus(ShellFixture& f) {
  f.launch();
  if (!f.until(shell::kLangBg)) throw std::runtime_error("the shell never reached LangBg");
}

}  // namespace qm::testing
