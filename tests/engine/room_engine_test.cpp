// The engine itself, with a minimal episode: label binding, the clock, the scene moves and the
// teardown of what it bound.
#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace qm::testing {
namespace {

// An episode with one room and nothing else of its own.
class MiniEpisode : public engine::RoomEngine {
 public:
  std::vector<std::string> ran;
  static const engine::EpisodeTables& t() {
    static const engine::EpisodeTables tab = [] {
      engine::EpisodeTables x;
      x.episode = 7;
      x.music = {{"main1", "MsoundBg7"}};
      x.fullVolumeScenes = {"main1"};
      return x;
    }();
    return tab;
  }

 protected:
  const engine::EpisodeTables& tables() const override { return t(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override {
    h["main1"] = [this] {
      ran.push_back("main1");
      recordScene("main1");
      gamesound();
    };
    h["later"] = [this] { ran.push_back("later"); };
  }
};

using EngineT = EngineRun<MiniEpisode>;

// The sounds asked for since the last clear, whether or not a module defines them.
std::vector<sound::SoundEntry> plays(sound::RecordingSound& snd) {
  std::vector<sound::SoundEntry> out;
  for (const auto& e : snd.entries())
    if (e.kind == sound::SoundEntry::Kind::Play) out.push_back(e);
  return out;
}

TEST(ClockText, MinutesAndSecondsWithTwoDigitsAtLeast) {
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "00:00"}, {1, "00:01"}, {59, "00:59"}, {60, "01:00"}, {6000, "100:00"}, {3599, "59:59"}};
  for (auto [s, text] : cases) EXPECT_EQ(engine::clockText(s), text) << s;
}

TEST(LabelBinding, EachLabelRunsItsHandlerAndOthersAreSkipped) {
  EngineT run;
  run.build({"add", "empty", "start", "game", "main1", "nohandler", "cong"});
  const auto& bound = run.gc->boundLabels();
  EXPECT_TRUE(bound.count("main1"));
  EXPECT_TRUE(bound.count("start"));
  EXPECT_FALSE(bound.count("nohandler"));
  EXPECT_FALSE(bound.count("inst"));
  run.gc->gameMc()->gotoAndStop(std::string_view("main1"));
  run.gc->gameMc()->gotoAndStop(std::string_view("main1"));  // the label shown: nothing runs
  EXPECT_EQ(run.gc->ran, std::vector<std::string>{"main1"});
}

TEST(LabelBinding, TwoLabelsOnOneStateRunTheLaterOnesHandler) {
  EngineT run;
  run.build({"add"});
  // A scene clip from data whose state 2 carries two labels.
  auto module = std::make_shared<ModuleContent>();
  module->content.module = "TwoLabels";
  content::ClassDef scene;
  scene.name = "TwoLabelScene";
  scene.stateCount = 3;
  content::StateDef s2;
  s2.number = 2;
  s2.labels = {"main1", "later"};
  scene.states = {s2};
  module->content.classes.push_back(scene);
  auto& player = run.f.host->player();
  auto domain =
      ClassDomain::make("TwoLabels", player.mainDomain(), player.context(), player.registry());
  ASSERT_TRUE(domain->addModule(module));
  auto engine = std::make_shared<MiniEpisode>();
  ClipPtr look = Clip::make(&player.context());
  engine->initFromClass(&player.context(), look->module(), &look->definition(), {});
  ClipPtr sceneClip = domain->createOrNull("TwoLabelScene");
  ASSERT_TRUE(sceneClip);
  sceneClip->setName("gameMc");
  engine->addChild(sceneClip);
  engine->init();
  sceneClip->gotoAndStop(2);
  EXPECT_EQ(engine->ran, std::vector<std::string>{"later"});
}

TEST(LabelBinding, AMoveToAMissingLabelIsIgnored) {
  EngineT run;
  run.build();
  run.handOver();
  const std::string before = run.scene();
  run.gc->gotoScene("nosuchscene");
  EXPECT_EQ(run.scene(), before);
}

TEST(GameClock, ZeroUntilTheFirstTickThenCountsOutsideMenuPauseAndCong) {
  EngineT run;
  run.build();
  run.handOver();
  auto& e = *run.gc;
  ASSERT_EQ(run.scene(), "main1");
  const TimerId first = e.id;
  EXPECT_NE(first, 0u);
  run.f.wait(999);
  EXPECT_EQ(e.timeCount, 0);
  run.f.wait(1);
  EXPECT_EQ(e.timeCount, 1);
  EXPECT_EQ(e.sharedobj.data->get("timeCount").toInt(), 1);
  // Paused: nothing counts.
  e.pausevar = true;
  run.f.wait(3000);
  EXPECT_EQ(e.timeCount, 1);
  e.pausevar = false;
  // Starting twice leaves one clock.
  e.interaction();
  e.interaction();
  EXPECT_FALSE(run.f.host->player().scheduler().active(first));
  run.f.wait(1000);
  EXPECT_EQ(e.timeCount, 2);
  // On "cong" the clock no longer counts.
  e.gameMc()->gotoAndStop(std::string_view("cong"));
  run.f.wait(2000);
  EXPECT_EQ(e.timeCount, 2);
}

TEST(GameClock, RemovelStopsTheClockAndTheSceneHandlers) {
  EngineT run;
  run.build();
  run.handOver();
  auto& e = *run.gc;
  EXPECT_TRUE(e.gameMc()->handlerCount(EventType::Press) > 0);
  e.removel();
  EXPECT_EQ(e.id, 0u);
  EXPECT_EQ(e.gameMc()->handlerCount(EventType::Press), 0u);
  run.f.wait(3000);
  EXPECT_EQ(e.timeCount, 0);
}

TEST(GameClock, PauseAndResumeLeaveOneClockAndTheSceneHandlersBack) {
  EngineT run;
  run.build();
  run.handOver();
  auto& e = *run.gc;
  auto& sh = run.shell();
  sh.pauseGame();
  EXPECT_EQ(e.id, 0u);
  EXPECT_EQ(e.gameMc()->handlerCount(EventType::Press), 0u);
  run.f.wait(2000);
  EXPECT_EQ(e.timeCount, 0);
  sh.continueFun();
  EXPECT_EQ(e.gameMc()->handlerCount(EventType::Press), 1u);
  EXPECT_NE(e.id, 0u);
  run.f.wait(1000);
  EXPECT_EQ(e.timeCount, 1);
  // Starting play again clears the shell's clock before its own: still one tick a second.
  e.interaction();
  run.f.wait(1000);
  EXPECT_EQ(e.timeCount, 2);
}

TEST(Music, PerSceneFromTheTableAndOnlyWithMusicOn) {
  EngineT run;
  run.build();
  auto& snd = run.f.sound();
  snd.clear();
  run.handOver();
  auto p = plays(snd);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back().className, "MsoundBg7");
  EXPECT_EQ(p.back().channel, "music");
  EXPECT_TRUE(p.back().loop);
  snd.clear();
  run.gc->gameMc()->gotoAndStop(std::string_view("main2"));
  run.gc->gamesound();
  EXPECT_TRUE(plays(snd).empty());  // no music for that scene: the channel is stopped
  EXPECT_EQ(snd.entries().back().kind, sound::SoundEntry::Kind::Stop);
  run.shell().bgsoundon = false;
  run.gc->gameMc()->gotoAndStop(std::string_view("main1"));
  EXPECT_TRUE(plays(snd).empty());
}

TEST(Sounds, EpisodeCuesCarryTheEpisodeNumberAndShareOneChannel) {
  EngineT run;
  run.build();
  run.handOver();
  auto& snd = run.f.sound();
  snd.clear();
  run.gc->playsoundk("sound3");
  run.gc->playsoundk("sound4");
  auto p = plays(snd);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].className, "sound3_7");
  EXPECT_EQ(p[1].className, "sound4_7");
  EXPECT_EQ(p[0].channel, p[1].channel);
  snd.clear();
  // Interface cues each take a channel of their own, so they overlap.
  run.gc->playsound("Mglowsnd1");
  run.gc->playsound("Mglowsnd1");
  p = plays(snd);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NE(p[0].channel, p[1].channel);
  // Effects off: nothing is stopped and nothing starts.
  snd.clear();
  run.shell().effctsound = false;
  run.gc->playsoundk("sound5");
  run.gc->playsound("Marrowsnd");
  EXPECT_TRUE(snd.entries().empty());
}

}  // namespace
}  // namespace qm::testing
