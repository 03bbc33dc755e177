#pragma once
// The whole game on the headless host at the title, with a stand-in for the online services that
// plays rewarded videos on demand and a stand-in episode in the game page's container.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "economy/economy.h"
#include "runtime/services/links.h"
#include "shell/episode_container.h"
#include "tests/shell/shell_fixture.h"

#if QM_HAVE_RENDER
#include "runtime/render/renderer.h"
#endif

namespace qm::testing {

// The online services as the economy sees them: videos finish, close early or fail on demand.
class FakeOnline : public shell::OnlineSeam {
 public:
  void displayIncentivizedAd(shell::AppShell&) override { ++videoRequests; }
  void CheckNetBeforeSave(shell::AppShell&) override { ++cloudChecks; }
  void logHintcoinUsedEvent(shell::AppShell&, const std::string& t) override {
    events.emplace_back("HINT_CASH", t);
  }
  void logPlayerTypeEvent(shell::AppShell&, const std::string& t) override {
    events.emplace_back("PLAYER_TYPE", t);
  }
  void logDailyRewardAdEvent(shell::AppShell&, const std::string& t) override {
    events.emplace_back("Daily_RewardAd", t);
  }
  void logDailyRewardFreeClose(shell::AppShell&, const std::string& t) override {
    events.emplace_back("DailyRewardFreeClose", t);
  }
  enum class Video { Finish, CloseEarly, Fail };
  // The video last asked for ends so; only a finished one sends its reward.
  void play(shell::AppShell& sh, Video how) {
    if (how == Video::Finish) sh.economy().doWatchVideoAction(sh);
  }
  int videoRequests = 0, cloudChecks = 0;
  std::vector<std::pair<std::string, std::string>> events;
};

class FakeFlow : public shell::FlowSeam {
 public:
  void openLockedEpisode(shell::AppShell&, int episode) override { opened.push_back(episode); }
  std::vector<int> opened;
};

// An episode in play: scenes, the in-game bar with its spent-coins float, the hint picture.
class StandInEpisode : public engine::EpisodeContainer {
 public:
  void getAccess(shell::AppShell&, const std::string&, int) override {}
  void resets() override {}
  void removel() override {}
  void SupFun() override { calls.push_back("SupFun"); }
  void funActionTaskCompleted() override {}
  void gamesound() override { calls.push_back("gamesound"); }
  void playsound(const std::string& n) override { calls.push_back("playsound " + n); }
  void updateCoins() override {}
  void enabletrue() override { calls.push_back("enabletrue"); }
  void timerfun() override {}
  ClipPtr gameMc() const override { return scene; }
  bool offersBeginnerHelp() const override { return beginnerHelp; }
  bool beginnerHelp = false;
  ClipPtr scene, floatText;
  std::vector<std::string> calls;
  int count(const std::string& c) const {
    int n = 0;
    for (const auto& x : calls) n += x == c;
    return n;
  }
};

struct EconomyFixture {
  ShellFixture f;
  FakeOnline* online = nullptr;
  FakeFlow* flow = nullptr;
  ClipPtr episodeRoot;
  std::shared_ptr<StandInEpisode> gc;
  std::vector<int> answers;  // 1 true, 0 false, in order

  // A returning player at the title: language chosen, player type as given.
  void start(bool chooseType = true, std::vector<std::string> overrides = {}) {
    f.launch(std::move(overrides));
    if (!f.until(shell::kPreloader)) throw std::runtime_error("no preloader");
    sh().LangPanelSaw = true;
    sh().playertype = chooseType;
    auto o = std::make_unique<FakeOnline>();
    online = o.get();
    sh().setOnline(std::move(o));
    auto fl = std::make_unique<FakeFlow>();
    flow = fl.get();
    sh().setFlow(std::move(fl));
    if (!f.until(shell::kTitle)) throw std::runtime_error("no Title");
  }
  shell::AppShell& sh() { return f.shell(); }
  economy::Economy& eco() { return dynamic_cast<economy::Economy&>(sh().economy()); }
  services::FakeLinks& links() { return dynamic_cast<services::FakeLinks&>(f.host->links()); }
  shell::HelpResultCallback callback() {
    return [this](bool v) { answers.push_back(v ? 1 : 0); };
  }

  // Episode `n` in play at scene `label`.
  void enterEpisode(int n, const std::string& label) {
    DisplayContext* ctx = &f.host->player().context();
    sh().ssst = n;
    sh().walkNO = n;
    episodeRoot = Clip::make(ctx);
    gc = std::make_shared<StandInEpisode>();
    gc->beginnerHelp = n == 1;  // as the shipped episodes: the first alone offers it
    ClipPtr look = Clip::make(ctx);
    gc->initFromClass(ctx, look->module(), &look->definition(), {});
    gc->setName("gamecontainer");
    episodeRoot->addChild(gc);
    gc->scene = Clip::make(ctx, 12,
                           {"add", "start", "inst", "empty", "main1", "main2", "main3", "zoom3",
                            "zoom51", "zoom52", "cong", "game"});
    gc->scene->setName("gameMc");
    gc->addChild(gc->scene);
    ClipPtr pic = Clip::make(ctx, 3), but = Clip::make(ctx);
    pic->setName("mcHintContainer");
    but->setName("but");
    pic->addChild(but);
    gc->scene->addChild(pic);
    ClipPtr bar = Clip::make(ctx), num = Clip::make(ctx);
    bar->setName("mcGamePlayUI");
    num->setName("num_text");
    gc->floatText = Clip::make(ctx);
    gc->floatText->setName("txt");
    num->addChild(gc->floatText);
    bar->addChild(num);
    gc->addChild(bar);
    gc->scene->gotoAndStop(std::string_view(label));
    sh().panel("MC1")->addChild(episodeRoot);
    sh().MainRefMc = episodeRoot;
  }
  void at(const std::string& label) { gc->scene->gotoAndStop(std::string_view(label)); }
  // The episode is left: its module's clips are gone.
  void leaveEpisode() {
    sh().panel("MC1")->removeChild(episodeRoot.get());
    sh().MainRefMc.reset();
    gc->dispose();
    gc.reset();
    episodeRoot.reset();
  }

  ClipPtr hosted(const char* host) { return sh().panel(host)->childAt(0); }
  ClipPtr inner(const char* host, const char* name) { return hosted(host)->child(name); }
  ClipPtr earn() { return sh().find("Emc1.mcEarnCoins"); }
  ClipPtr earnPanel() { return sh().find("Emc1.mcEarnCoins.mcEarnCoins"); }
  void tapOn(const ClipPtr& c) {
    if (!c) throw std::runtime_error("tap on a missing clip");
    auto p = c->stageBounds().centre();
    f.host->player().stage().pointerDown(p);
    f.host->player().stage().pointerUp(p);
  }
  void tapPath(std::string_view path) {
    ClipPtr c = sh().find(path);
    if (!c) throw std::runtime_error("no clip " + std::string(path));
    tapOn(c);
  }
  double spent(int episode) { return (*sh().SpentCount)[static_cast<size_t>(episode)].toNumber(); }
  bool listed(const ArrayRef& a, const std::string& key) {
    for (const auto& v : *a)
      if (v.toText() == key) return true;
    return false;
  }
  // A picture for a person to look at, when QM_ECONOMY_SHOTS names a folder.
  void shot(const std::string& name) {
#if QM_HAVE_RENDER
    if (const char* dir = std::getenv("QM_ECONOMY_SHOTS")) {
      f.wait(50);
      Stage& stage = f.host->player().stage();
      (void)saveScreenshot(stage, std::string(dir) + "/" + name + ".png",
                           f.host->settings().str("font.path"), static_cast<int>(stage.width()),
                           static_cast<int>(stage.height()));
    }
#else
    (void)name;
#endif
  }
};

}  // namespace qm::testing
