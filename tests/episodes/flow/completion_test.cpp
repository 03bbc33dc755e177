// An episode's completion and its congratulation screen, driven by the test episode reaching
// "cong" as the room engine does: stars by play time, the texts, the coin chest paid once, the
// star animation holding the buttons, the skipped play, and the next episode.
#include <gtest/gtest.h>

#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

// Plays an episode from the selection to its completion, then reads the congratulation screen by
// clip path. A test calls toSelection(), may then set coins, flags or records on the shell, and
// calls complete(), so that the completion finds them in place. claimChest() comes after that, and
// only where the chest is shown.
struct CongFixture : FlowFixture {
  // Episode n loaded and played for `seconds`, then completed.
  void complete(int n, int seconds) {
    auto& sh = shell();
    // Episodes above 4 do not come with the game, so their pack is stored first and opening them
    // needs no download.
    if (n > 4) storeServed(n);
    openEpisode(n);
    // Throws because a gtest ASSERT would leave only this helper, and the test would go on without
    // an episode.
    if (!waitFor([&] { return scene() == "main1"; })) throw std::runtime_error("not loaded");
    // Set after loading and right before the tap on the door, so the time spent loading does not
    // count towards the stars.
    sh.gamecontainer()->timeCount = seconds;
    tapPath("episode.gamecontainer.gameMc.room.door");
  }
  ClipPtr congClip() { return at("episode.gamecontainer.gameMc.congUI.mcGameCong"); }
  ClipPtr part(const std::string& path) {
    return at("episode.gamecontainer.gameMc.congUI.mcGameCong." + path);
  }
  std::string text(const std::string& path) {
    ClipPtr c = part(path);
    // A missing clip gives a text that no check expects, so the comparison fails instead of a null
    // clip being read.
    return c ? c->text() : "<none>";
  }
  bool paid(int n) { return shell().sharedobj.data->get("Rew" + std::to_string(n)).toBool(); }
  // The chest opened, claimed and its coins counted in.
  void claimChest() {
    ASSERT_TRUE(part("reward")->visible());
    ASSERT_TRUE(waitFor([&] { return part("reward.box")->state() == 33; }, 5000));
    tapPath("episode.gamecontainer.gameMc.congUI.mcGameCong.reward.box.claim");
    ASSERT_TRUE(waitFor([&] { return !part("reward")->visible(); }, 5000));
  }
};

TEST(FlowCompletion, StarsComeFromThePlayTimeAndTheTextsShowIt) {
  struct Case {
    int seconds, stars;
    const char* time;
  };
  // The limits are inclusive: 1200 seconds still earn five stars and 1201 earn four, 1800 still
  // earn four and 1801 earn three.
  const Case cases[] = {{1200, 5, "20:00"},
                        {1201, 4, "20:01"},
                        {1800, 4, "30:00"},
                        {1801, 3, "30:01"},
                        {0, 5, "00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    CongFixture f;
    f.toSelection();
    f.complete(1, c.seconds);
    auto& sh = f.shell();
    EXPECT_EQ(f.scene(), "cong");
    EXPECT_EQ(sh.starCount, c.stars);
    EXPECT_EQ((*sh.StarArray1)[1].toInt(), c.stars);
    EXPECT_EQ(f.text("timeText"), c.time);
    // starText shows the coin balance, not the stars: 25 here, because the chest has not been
    // claimed yet.
    EXPECT_EQ(f.text("starText"), "25");
    // Each second past 600 costs a point and each second under it adds one: 1200 seconds give 4000
    // - 600 = 3400, and 0 seconds give 4600.
    const int score = 4000 - (c.seconds - 600);
    EXPECT_EQ(f.text("scorepan.score1"),
              std::to_string(flow::EpisodeFlow::shownScore(c.stars, score)));
    // Recorded: completed, counted, progress 100, the next one open, the record emptied.
    EXPECT_TRUE(sh.sharedobj.data->get("Game1").toBool());
    EXPECT_EQ(sh.LearderValue, 1);
    EXPECT_EQ((*sh.PROGRESS_COUNT)[1].toInt(), 100);
    EXPECT_TRUE(shell::AppShell::arrayHolds(sh.LevelOpenedArr2, 2));
    EXPECT_TRUE(sh.Game[1]->empty());
    EXPECT_EQ(f.journalCount("shared_object 1"), 1);
    EXPECT_TRUE(sh.nextstop);
    EXPECT_EQ(f.online->events.front(), "LEVEL_END 1");
  }
}

TEST(FlowCompletion, TimeAndScoreTexts) {
  using F = flow::EpisodeFlow;
  // Minutes are not padded and never turn into hours: 3725 seconds are 62 * 60 + 5, so "62:05".
  // Zero and negative times both give "00:00", with two digits for the minutes.
  EXPECT_EQ(F::timeText(65), "1:05");
  EXPECT_EQ(F::timeText(600), "10:00");
  EXPECT_EQ(F::timeText(3725), "62:05");
  EXPECT_EQ(F::timeText(0), "00:00");
  EXPECT_EQ(F::timeText(-3), "00:00");
  // Below 5000 a bonus that depends on the stars is added, 346 for three stars: 4999 + 346 = 5345.
  // From 5000 on the score is shown as it is, so 5000 shows less than 4999 does.
  EXPECT_EQ(F::shownScore(3, 4999), 5345);
  EXPECT_EQ(F::shownScore(3, 5000), 5000);
  EXPECT_EQ(F::shownScore(4, 3500), 3500 + 4339);
  EXPECT_EQ(F::shownScore(5, 3500), 3500 + 6723);
}

TEST(FlowCompletion, TheChestPaysATenthOfTheCoinsSpentAtLeastFiveAndOnlyOnce) {
  struct Case {
    int spent, pays;
  };
  // The tenth is rounded down, so 123 pays 12. Nothing spent still pays the minimum of 5.
  for (const Case& c : {Case{0, 5}, Case{59, 5}, Case{123, 12}}) {
    SCOPED_TRACE(c.spent);
    CongFixture f;
    f.toSelection();
    auto& sh = f.shell();
    (*sh.SpentCount)[1] = Value(c.spent);  // what the help charges added up
    f.complete(1, 300);
    // The amount is reported right after LEVEL_END and the counter is then back at zero, so the
    // next play of the episode starts its own sum.
    EXPECT_EQ(f.online->events.at(1), "COINS_SPENT " + std::to_string(c.spent) + "_in_L1");
    EXPECT_EQ((*sh.SpentCount)[1].toInt(), 0);
    // The buttons wait while the chest is open.
    f.tapPath("episode.gamecontainer.gameMc.congUI.mcGameCong.mcNext");
    EXPECT_EQ(f.scene(), "cong");
    f.claimChest();
    EXPECT_EQ(f.text("reward.box.coinreward.txt"), std::to_string(c.pays));
    EXPECT_EQ(sh.TotalHintCount, 25 + c.pays);
    EXPECT_EQ(f.text("starText"), std::to_string(25 + c.pays));
    EXPECT_TRUE(f.paid(1));
    // The coins reached the file together with the chest's mark.
    auto saved = fromJson(*f.host->storage().readText("quillmere.conf"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->record()->get("TotalHintCount").toNumber(), 25 + c.pays);
    EXPECT_TRUE(saved->record()->get("completed").record()->get("Rew1").toBool());
    // A second tap pays nothing more.
    ASSERT_TRUE(f.waitFor([&] { return !sh.nextstop; }, 10000));
    EXPECT_EQ(sh.TotalHintCount, 25 + c.pays);
  }
}

TEST(FlowCompletion, ASecondCompletionShowsNoChestAndTheStarsAnimateAtOnce) {
  CongFixture f;
  f.toSelection();
  auto& sh = f.shell();
  // Marks the chest of episode 1 as already paid, so the stars need not wait for a claim.
  sh.sharedobj.data->set("Rew1", Value(true));
  sh.ratemeshowyes = true;
  f.complete(1, 300);
  EXPECT_FALSE(f.part("reward")->visible());
  f.wait(100);
  EXPECT_GT(f.part("star")->state(), 1);
  EXPECT_FALSE(sh.inputEnabled()) << "no tap reaches the game while the stars count";
  ASSERT_TRUE(f.waitFor([&] { return !sh.nextstop; }, 10000));
  EXPECT_EQ(sh.TotalHintCount, 25);
  EXPECT_TRUE(sh.inputEnabled());
}

TEST(FlowCompletion, TheStarsStopWhereTheirCountIsShownAndHoldTheButtonsMeanwhile) {
  struct Case {
    int seconds;
    const char* stopsOn;
    int lit;
  };
  // The stop labels do not follow the number of stars: three stop on s5, four on s7 and five on
  // s6.
  for (const Case& c : {Case{1801, "s5", 3}, Case{1500, "s7", 4}, Case{100, "s6", 5}}) {
    SCOPED_TRACE(c.stopsOn);
    CongFixture f;
    f.toSelection();
    auto& sh = f.shell();
    sh.sharedobj.data->set("Rew1", Value(true));
    f.complete(1, c.seconds);
    f.wait(200);
    // Next, home and replay while the stars run: nothing happens.
    for (const char* b : {"mcNext", "Home_btn", "playagnbtn1"}) {
      // The press goes straight to the button's handlers, because a tap would be stopped by the
      // disabled input. This way the buttons' own check of the running stars is what gets tested.
      f.flow().Nxtadd(sh);
      ClipPtr btn = f.part(b);
      Event e;
      e.type = EventType::Press;
      btn->handlers().dispatch(e);
    }
    EXPECT_EQ(f.scene(), "cong");
    EXPECT_EQ(sh.ssst, 1);
    ASSERT_TRUE(f.waitFor([&] { return !sh.nextstop; }, 10000));
    ClipPtr star = f.part("star");
    EXPECT_EQ(star->currentLabel(), c.stopsOn);
    f.wait(500);
    EXPECT_EQ(star->currentLabel(), c.stopsOn) << "it stays there";
    int lit = 0;
    // A star that is not lit has no clip on the frame where the animation stopped, so counting the
    // clips found counts the lit stars.
    for (int i = 1; i <= 5; ++i) lit += f.part("star.g" + std::to_string(i)) != nullptr;
    EXPECT_EQ(lit, c.lit);
  }
}

TEST(FlowCompletion, ASkippedPlayShowsTheBannerAndNoStarsOrChest) {
  CongFixture f;
  f.toSelection();
  auto& sh = f.shell();
  (*sh.SpentCount)[1] = Value(40);
  // The steps of complete() are written out because levelComplete has to be set between the
  // loading and the tap on the door.
  f.openEpisode(1);
  ASSERT_TRUE(f.waitFor([&] { return f.scene() == "main1"; }));
  sh.levelComplete = true;  // the paid level skip
  f.tapPath("episode.gamecontainer.gameMc.room.door");
  EXPECT_TRUE(f.part("winn")->visible());
  EXPECT_EQ(f.text("lnum.txt"), "1");
  EXPECT_EQ(f.part("star")->currentLabel(), "s2");
  EXPECT_EQ(f.text("scorepan.score1"), "0");
  EXPECT_FALSE(f.part("reward")->visible());
  // With no stars to count and no chest to claim, the buttons are free at once.
  EXPECT_FALSE(sh.nextstop);
  EXPECT_FALSE(f.paid(1));
  // The episode counts as completed, yet no stars are recorded for it, and the coins spent are
  // cleared without a chest.
  EXPECT_EQ((*sh.StarArray1)[1].toInt(), 0);
  EXPECT_TRUE(sh.sharedobj.data->get("Game1").toBool());
  EXPECT_EQ((*sh.SpentCount)[1].toInt(), 0);
  f.wait(1000);
  EXPECT_EQ(f.part("star")->currentLabel(), "s2");
}

TEST(FlowCompletion, NextOnEpisodeSixStoresItsProgressAndStartsSeven) {
  CongFixture f;
  f.toSelection();
  auto& sh = f.shell();
  f.storeServed(7);
  sh.sharedobj.data->set("Rew6", Value(true));
  // Episode 7 has a saved play that stopped at "zoom2". Next must resume it there, and completing
  // 6 must not write over it.
  RecordRef seven = makeRecord();
  seven->set("saved", Value("saved"));
  seven->set("labelname", Value("zoom2"));
  sh.Object1to10->set("Game7", Value(seven));
  f.complete(6, 300);
  ASSERT_TRUE(f.waitFor([&] { return !sh.nextstop; }, 10000));
  f.tapPath("episode.gamecontainer.gameMc.congUI.mcGameCong.mcNext");
  EXPECT_EQ((*sh.PROGRESS_COUNT)[6].toInt(), 100);
  EXPECT_EQ(sh.ssst, 7);
  EXPECT_EQ(sh.lastEntryNo, 7);
  ASSERT_TRUE(f.waitFor([&] { return sh.episodeLoaded() && f.scene() == "zoom2"; }));
  EXPECT_EQ(f.flow().AD->name(), "QL_7");
  EXPECT_EQ(sh.Game[7]->get("labelname").toText(), "zoom2") << "seven's own record untouched";
}

TEST(FlowCompletion, CompletingDeletesTheOtherCompletedEpisodesPacksWhenSwitchedOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    CongFixture f;
    f.toSelection();
    auto& sh = f.shell();
    f.storeServed(5);
    f.storeServed(9);
    for (int n : {5, 9}) {
      // Both episodes are entered as completed and as downloaded, as if played before. Completing
      // 12 adds it to DeleteCheckArray, but its own pack stays on disk even with the switch on.
      sh.DeleteCheckArray->push_back(Value(n));
      sh.download_completedArr->push_back(Value(n));
    }
    sh.completed_levels_delete = on;
    f.complete(12, 300);
    EXPECT_EQ(f.stored(5), !on);
    EXPECT_EQ(f.stored(9), !on);
    EXPECT_TRUE(f.stored(12));
    EXPECT_EQ(*toJson(Value(sh.DeleteCheckArray)), "[5,9,12]");
    EXPECT_EQ(sh.download_completedArr->empty(), on);
  }
}

TEST(FlowCompletion, TheLastEpisodeHasNoChestAndNoNextButton) {
  CongFixture f;
  f.toSelection();
  auto& sh = f.shell();
  f.complete(25, 300);
  EXPECT_FALSE(f.part("reward")->visible());
  EXPECT_FALSE(f.part("mcNext")->visible());
  EXPECT_TRUE(f.part("nmoreg")->visible());
  EXPECT_EQ(f.part("promo1a.promo1")->state(), 1);
  // The stars still run and free the buttons here, although there is no chest to claim first.
  ASSERT_TRUE(f.waitFor([&] { return !sh.nextstop; }, 10000));
  EXPECT_FALSE(f.paid(25));
  EXPECT_FALSE(f.shown("ratemepanel")) << "no prompts after the last episode's stars";
}

}  // namespace
}  // namespace qm::testing
