#pragma once
// A small episode for the help layer: one room with two close-ups, a strip of 34 slots with four
// windows, the hint layers, the task panel, the message clip, a tutorial clip and its final
// panel, all made by code the way an episode pack lays them out. Its hint table has one row of
// each kind, and the economy and the shell's task step are recorded.
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace qm::testing {

class HelpEpisode : public engine::RoomEngine {
 public:
  // The step each row waits for.
  int itemTaken = 0, lockOpen = 0, useItem = 0, dragItem = 0, clueSeen = 0;
  std::vector<int> picturesClosed;
  int refreshes = 0, skipBinds = 0;

  static const engine::EpisodeTables& t() {
    static const engine::EpisodeTables tab = [] {
      engine::EpisodeTables x;
      x.episode = 1;
      x.fullVolumeScenes = {"main1", "main2"};
      x.intKeys = {"tasvar3"};
      return x;
    }();
    return tab;
  }

 protected:
  const engine::EpisodeTables& tables() const override { return t(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override {
    for (const char* s : {"main1", "main2", "zoom3"})
      h[s] = [this, label = std::string(s)] { recordScene(label); };
  }
  const std::vector<HintRule>& hintRules() const override {
    using A = HintAction;
    auto self = [](const RoomEngine& e) -> const HelpEpisode& {
      return static_cast<const HelpEpisode&>(e);
    };
    static const std::vector<HintRule> rules = {
        // The room: the item first, then the lock's close-up, then items to use.
        {"main1", [=](const RoomEngine& e) { return self(e).itemTaken < 1; },
         A::sceneGlow("main1", 1)},
        {"main1", [=](const RoomEngine& e) { return self(e).lockOpen < 1; },
         A::sceneGlow("main1", 3)},
        {"main1", [=](const RoomEngine& e) { return self(e).useItem < 1; }, A::item(6)},
        {"main1", [=](const RoomEngine& e) { return self(e).dragItem < 1; }, A::item(7, 11)},
        // Close-up "a1": point at the object, then the way out.
        {"a1", [=](const RoomEngine& e) { return self(e).itemTaken < 1; }, A::hand(1)},
        {"a1", nullptr, A::leave()},
        // Close-up "a2": a glow in the room.
        {"a2", nullptr, A::sceneGlow("main1", 4)},
        // Close-up "a3": the lock's clue picture.
        {"a3", [=](const RoomEngine& e) { return self(e).clueSeen < 1; }, A::picture(1, 801)},
        {"a3", nullptr, A::nothing()},
    };
    return rules;
  }
  void updatecheckFun() override { ++refreshes; }
  void bindTutorialSkip() override { ++skipBinds; }
  void hintPictureClosed(int id) override { picturesClosed.push_back(id); }
};

// What the economy was asked, and the answers it kept for the test to give.
struct HintEconomy : shell::EconomySeam {
  std::vector<std::string> calls;
  std::vector<std::function<void(bool)>> answers;
  void deductHintPuzzleCoins(shell::AppShell&, std::function<void(bool)> answer, int episode,
                             int hint, int kind) override {
    calls.push_back("hint " + std::to_string(episode) + " " + std::to_string(hint) + " " +
                    std::to_string(kind));
    answers.push_back(std::move(answer));
  }
  void deductnewHintPuzzleCoins(shell::AppShell&, std::function<void(bool)> answer, int episode,
                                int kind) override {
    calls.push_back("special " + std::to_string(episode) + " " + std::to_string(kind));
    answers.push_back(std::move(answer));
  }
};

// The flow's completion, recording what the engine held when it was called.
struct CompletionFlow : shell::FlowSeam {
  std::vector<std::string> calls;
  std::function<void()> atSharedObject;
  void ClearShar(shell::AppShell&) override { calls.push_back("ClearShar"); }
  void shared_object(shell::AppShell&, int episode, int score) override {
    calls.push_back("shared_object " + std::to_string(episode) + " " + std::to_string(score));
    if (atSharedObject) atSharedObject();
  }
};

// The shell's task step: counted, answered at once as when no interstitial is due.
struct TaskOnline : shell::OnlineSeam {
  int taskCompleted = 0;
  bool answer = true;
  void TaskcompletedFun(shell::AppShell& sh) override {
    ++taskCompleted;
    if (answer) shell::OnlineSeam::TaskcompletedFun(sh);
  }
};

struct HelpRun : EngineRun<HelpEpisode> {
  HintEconomy* economy = nullptr;
  CompletionFlow* flow = nullptr;
  TaskOnline* online = nullptr;

  static ClipPtr add(const ClipPtr& parent, const std::string& name, int states = 1, double x = 0,
                     double y = 0, double w = 0, double h = 0) {
    ClipPtr c = Clip::make(parent->context(), states, {}, w, h);
    c->setName(name);
    c->setPosition(x, y);
    parent->addChild(c);
    return c;
  }

  // A clip in the place of the fixture's holder of that name, at its position.
  static ClipPtr replace(const ClipPtr& parent, const std::string& name, ClipPtr c) {
    ClipPtr old = parent->child(name);
    c->setName(name);
    if (old) {
      c->setPosition(old->x(), old->y());
      old->removeFromParent();
    }
    parent->addChild(c);
    return c;
  }

  // The play screen's parts the help layer reads, on top of the engine fixture's holders.
  void start(RecordRef record = nullptr) {
    build();
    ClipPtr scene = gc->gameMc();
    DisplayContext* ctx = scene->context();
    // Close-ups "a1" and "a3"; the fixture's plain holders give way to clips with states.
    ClipPtr panell = replace(scene, "panell", Clip::make(ctx, 4, {"", "a1", "a2", "a3"}));
    panell->setPosition(0, 52);
    panell->setVisible(false);
    for (const char* n : {"congUI", "taskalpha", "tp"}) add(scene, n);
    // Hint layers, each with its holders.
    for (const char* n : {"BGHintpath_mc", "FreeZoomHintpath_mc", "DownHintpath_mc"}) {
      ClipPtr l = add(scene, n, 22);
      add(l, "mcHintVis", 1, 300, 200);
    }
    ClipPtr inv = add(scene, "InvenHintpath_mc", 14, 0, 392);
    add(inv, "mcHintVis", 1, 10, 0);
    add(inv, "mcHintVis1", 1, 760, 0);
    for (int w = 1; w <= 4; ++w)
      add(inv, "ImcHintVis" + std::to_string(w), 1, 53 + 90 * (w - 1), 40);
    // The strip: 34 slots in a row, four windows over the first four places.
    ClipPtr content = scene->child("mcContent");
    ClipPtr container = content->child("mcContainer");
    for (int k = 1; k <= 34; ++k) {
      ClipPtr s = add(container, "i" + std::to_string(k), 35, -37 + 90 * k, 20, 50, 60);
      s->gotoAndStop(35);
      add(s, "oc", 2);
      add(s, "mj");
    }
    for (int w = 1; w <= 4; ++w)
      add(content, "Hhit" + std::to_string(w), 1, 18 + 90 * (w - 1), 6, 70, 70);
    // Messages 2 to 20 with their localized text; the hint picture with its close button.
    ClipPtr m = replace(scene, "Mtxt", Clip::make(ctx, 20));
    add(m, "txt", 3);
    ClipPtr pic = replace(scene, "mcHintContainer", Clip::make(ctx, 4, {}, 300, 200));
    add(pic, "but", 1, 0, 0, 40, 40);
    add(pic, "txt", 3);
    // The task panel's text clips; the tutorial's pages and the final panel.
    ClipPtr task = scene->child("taskcompl");
    ClipPtr ttxt = add(task, "txt", 2);
    add(ttxt, "txt", 3);
    ClipPtr tut = replace(scene, "tutorial", Clip::make(ctx, 8, {}, 300, 200));
    add(tut, "btnclose", 1, 0, 0, 60, 30);
    add(tut, "txt", 3);
    add(add(add(tut, "skip", 1, 100, 0, 60, 30), "txt"), "txt", 3);
    ClipPtr fin = add(scene, "FinalTut", 1, 150, 100, 300, 200);
    add(fin, "btclose", 1, 0, 0, 60, 30);
    add(fin, "btcnotclose", 1, 100, 0, 60, 30);
    fin->setVisible(false);

    auto eco = std::make_unique<HintEconomy>();
    economy = eco.get();
    shell().setEconomy(std::move(eco));
    auto fl = std::make_unique<CompletionFlow>();
    flow = fl.get();
    shell().setFlow(std::move(fl));
    auto on = std::make_unique<TaskOnline>();
    online = on.get();
    shell().setOnline(std::move(on));
    if (!record) {
      record = makeRecord();
      record->set("saved", Value("saved"));
      record->set("labelname", Value("main1"));
      record->set("task1", Value(1));
    }
    shell().Game[1] = record;
    handOver();
    tut->setVisible(false);  // the tutorial shows only when a test starts it
  }
  HelpEpisode& e() { return *gc; }
  ClipPtr at(std::string_view path) const { return gc->gameMc()->find(path); }
  // Puts item `item` into slot `n`.
  void give(int n, int item) {
    ClipPtr s = at("mcContent.mcContainer.i" + std::to_string(n));
    s->gotoAndStop(item);
    s->setVisible(true);
  }
  int plays(std::string_view cue) { return f.sound().plays(cue); }
};

}  // namespace qm::testing
