#pragma once
// The whole game on the headless host with the online services over scriptable fakes, and a
// stand-in episode that counts how often the shell lets it go on after a task.
#include <memory>
#include <string>
#include <vector>

#include "online/online_services.h"
#include "shell/episode_container.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

class CountingEpisode : public engine::EpisodeContainer {
 public:
  void getAccess(shell::AppShell&, const std::string&, int) override {}
  void resets() override {}
  void removel() override {}
  void SupFun() override {}
  void funActionTaskCompleted() override { ++continued; }
  void gamesound() override {}
  void playsound(const std::string&) override {}
  void updateCoins() override {}
  void enabletrue() override {}
  void timerfun() override {}
  ClipPtr gameMc() const override { return scene; }
  ClipPtr scene;
  int continued = 0;
};

// Counts the rewards the economy is asked to pay.
class CountingEconomy : public shell::EconomySeam {
 public:
  explicit CountingEconomy(int& paid) : paid_(paid) {}
  void doWatchVideoAction(shell::AppShell&) override { ++paid_; }

 private:
  int& paid_;
};

struct OnlineFixture : ShellFixture {
  std::unique_ptr<services::FakeAdverts> adverts;
  std::unique_ptr<services::FakeGameService> games;
  std::unique_ptr<services::FakeAnalytics> analytics;
  std::unique_ptr<services::FakePush> push;
  std::unique_ptr<services::FakeReachability> reach;
  online::OnlineServices* online = nullptr;
  int paid = 0;

  ~OnlineFixture() { host.reset(); }  // the shell goes before the fakes it uses

  // Launches with fakes in place of the game's own services; `configure` runs before the chain
  // reaches its online screens.
  void start(const std::function<void(OnlineFixture&)>& configure = {},
             std::vector<std::string> overrides = {}) {
    launch(std::move(overrides));
    EventQueue& q = host->player().events();
    Player& player = host->player();
    services::Schedule schedule = [&player](int ms, std::function<void()> fn) {
      player.after(ms, std::move(fn));
    };
    adverts = std::make_unique<services::FakeAdverts>(q, schedule);
    games = std::make_unique<services::FakeGameService>(q, schedule);
    analytics = std::make_unique<services::FakeAnalytics>(q, schedule);
    push = std::make_unique<services::FakePush>(q, schedule);
    reach = std::make_unique<services::FakeReachability>(q);
    auto o = std::make_unique<online::OnlineServices>(
        online::OnlineDeps{*adverts, *games, *analytics, *push, *reach});
    online = o.get();
    shell().setOnline(std::move(o));
    shell().setEconomy(std::make_unique<CountingEconomy>(paid));
    if (configure) configure(*this);
  }

  // A fresh start on to the title screen (the language panel seen before).
  void toTitle(const std::function<void(OnlineFixture&)>& configure = {}) {
    start(configure, {});
    if (!until(shell::kLangBg) && !until(shell::kTitle)) throw std::runtime_error("no menus");
    if (shell().screen() == shell::kLangBg) shell().goTo("Title");
    wait(10);
  }

  std::shared_ptr<CountingEpisode> episode;
  // Puts the stand-in episode into the game page's container.
  CountingEpisode& loadEpisode() {
    auto& sh = shell();
    DisplayContext* ctx = &host->player().context();
    ClipPtr root = Clip::make(ctx);
    root->setName("episode");
    episode = std::make_shared<CountingEpisode>();
    ClipPtr look = Clip::make(ctx);
    episode->initFromClass(ctx, look->module(), &look->definition(), {});
    episode->setName("gamecontainer");
    root->addChild(episode);
    episode->scene = Clip::make(ctx, 3, {"start", "main1", "cong"});
    episode->scene->setName("gameMc");
    episode->addChild(episode->scene);
    episode->scene->gotoAndStop(std::string_view("main1"));
    sh.panel("MC1")->addChild(root);
    sh.MainRefMc = root;
    return *episode;
  }

  std::vector<std::string> eventNames() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events()) out.push_back(e.name);
    return out;
  }
  int count(const std::vector<std::string>& calls, const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c == what;
    return n;
  }
};

inline void tap(ShellFixture& f, const ClipPtr& c) {
  if (!c) throw std::runtime_error("tap: no such clip");
  auto p = c->stageBounds().centre();
  f.host->player().stage().pointerDown(p);
  f.host->player().stage().pointerUp(p);
}

}  // namespace qm::testing
