// Pause, deactivation and resume: the display, the episode's clock and input, the saves and the
// pop-ups with their promotion cards.
#include <gtest/gtest.h>

#include "runtime/services/links.h"
#include "tests/shell/pause_fake_episode.h"

namespace qm::testing {
namespace {

// Drives the shell through pausing, stage deactivation, activation and resuming, and checks what
// each does to the frame rate, the episode's tick count, the sound log, the save file and the
// pop-ups. Each test starts its own shell, and those about play go to the game page and load a
// fake episode at a label, because that label decides how much a pause touches. A pause shows
// popupMc1 and a deactivation shows popupMc, while both record the running advert view in one set
// of flags. The sound log has to be cleared just before the action under test, since it also holds
// what the start-up played.
double fps(ShellFixture& f) {
  return f.host->player().stage().frameRate();
}

// Searches the whole log since its last clear, so a match may be older than the last action. An
// empty channel matches a play on any channel.
bool played(ShellFixture& f, const std::string& cls, const std::string& channel = "") {
  for (const auto& e : f.sound().entries())
    if (e.kind == sound::SoundEntry::Kind::Play && e.className == cls &&
        (channel.empty() || e.channel == channel))
      return true;
  return false;
}

TEST(Pause, AtAPlayLabelFreezesSavesAndOneContinueRestartsASingleClock) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  sh.goTo("game page");
  auto ep = loadFakeEpisode(f, "main1");
  // With ssst set to 1 below, this count must come back as entry 1 of the saved PROGRESS_COUNT,
  // hence the 40 checked there.
  ep.gc->pcount = 40;
  ep.gc->pauseMenu->gotoAndStop(2);
  sh.ssst = 1;
  (void)f.host->storage().remove("quillmere.conf");

  // The save file was removed just above, so finding it afterwards proves that the pause itself
  // wrote it.
  sh.pauseGame();
  auto pop = sh.panel("popupMc1");
  EXPECT_TRUE(pop->visible());
  EXPECT_EQ(pop->child("txt")->label(), "english");
  EXPECT_DOUBLE_EQ(fps(f), 0.01);
  EXPECT_TRUE(ep.gc->pausevar);
  EXPECT_EQ(ep.gc->count("removel"), 1);
  EXPECT_EQ(ep.gc->pauseMenu->state(), 1);
  // The saved progress is a copy: later changes of the table do not leak into the record.
  const Value saved = sh.sharedobj3->get("PROGRESS_COUNT");
  ASSERT_TRUE(saved.isArray());
  // This compares the array references, not their contents: equal contents in two separate arrays
  // are what is wanted.
  EXPECT_NE(saved.array(), sh.PROGRESS_COUNT);
  EXPECT_EQ((*saved.array())[1].toInt(), 40);
  EXPECT_TRUE(f.host->storage().exists("quillmere.conf"));
  f.wait(3000);
  EXPECT_EQ(ep.gc->ticks, 0) << "the clock runs on behind the pop-up";

  // Neither a press on the card nor on the pop-up resumes; only its continue button does.
  tap(f, pop->child("promo_mc"));
  EXPECT_TRUE(pop->visible());
  f.sound().clear();
  tap(f, pop->child("continu"));
  // An advert closing resumes as well: the second resume must not leave two clocks.
  sh.continueFun();
  EXPECT_FALSE(pop->visible());
  EXPECT_DOUBLE_EQ(fps(f), 24);
  EXPECT_FALSE(ep.gc->pausevar);
  // At least one, because both resumes above may ask for the scene's sound.
  EXPECT_GE(ep.gc->count("gamesound"), 1);
  EXPECT_TRUE(played(f, "arrowsnd"));
  f.wait(3000);
  // One clock gives 3 ticks in a wait of 3000; a second clock left by the extra resume would give
  // 6.
  EXPECT_EQ(ep.gc->ticks, 3);
}

TEST(Pause, DeactivationReplacesThePausePopUpAndActivationAloneResumesNothing) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  sh.goTo("game page");
  auto ep = loadFakeEpisode(f, "main2");
  auto& stage = f.host->player().stage();
  sh.pauseGame();
  stage.deactivate();
  stage.deactivate();  // an advert opening and the platform's own event
  EXPECT_FALSE(sh.panel("popupMc1")->visible());
  EXPECT_TRUE(sh.panel("popupMc")->visible());
  stage.activate();
  // The display gets its rate back on activation although the episode stays paused. Without it the
  // pop-up would sit on a stage running at 0.01 frames a second.
  EXPECT_DOUBLE_EQ(fps(f), 24);
  EXPECT_TRUE(sh.panel("popupMc")->visible());
  EXPECT_TRUE(ep.gc->pausevar);
  f.wait(2000);
  EXPECT_EQ(ep.gc->ticks, 0);
  EXPECT_EQ(ep.gc->count("gamesound"), 0);
  // One press anywhere on the deactivation pop-up resumes.
  tap(f, sh.panel("popupMc")->child("pause_text"));
  EXPECT_FALSE(sh.panel("popupMc")->visible());
  EXPECT_FALSE(ep.gc->pausevar);
  f.wait(2000);
  // Two deactivations came before the single press, and still only one clock runs: 2 ticks in
  // 2000, not 4.
  EXPECT_EQ(ep.gc->ticks, 2);
}

TEST(Pause, OutsidePlayTheClockAndInputStayAndTheMusicFollowsTheScene) {
  // sceneMusic expects one gamesound call on the episode at resume; congMusic expects congg_1 on
  // the music channel instead.
  struct Case {
    const char* label;
    bool effects;
    bool sceneMusic;
    bool congMusic;
  };
  // Music is switched on in every case, so the two "cong" rows show that the congratulation music
  // follows the effects switch: on plays congg_1, off leaves the channel silent.
  const Case cases[] = {{"start", true, false, false}, {"inst", true, false, false},
                        {"add", true, true, false},    {"empty", true, true, false},
                        {"cong", true, false, true},   {"cong", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.effects ? " effects on" : " effects off"));
    ShellFixture f;
    startToMenus(f);
    auto& sh = f.shell();
    sh.goTo("game page");
    auto ep = loadFakeEpisode(f, c.label);
    sh.effctsound = c.effects;
    sh.bgsoundon = true;
    sh.pauseGame();
    EXPECT_TRUE(ep.gc->pausevar);
    EXPECT_DOUBLE_EQ(fps(f), 0.01);
    // At a play label the pause calls removel once; at these labels it must leave the episode's
    // input alone.
    EXPECT_EQ(ep.gc->count("removel"), 0);
    f.sound().clear();
    sh.continueFun();
    EXPECT_TRUE(ep.gc->pausevar) << "the engine clears it itself when play starts";
    EXPECT_EQ(ep.gc->count("gamesound"), c.sceneMusic ? 1 : 0);
    EXPECT_EQ(played(f, "congg_1", std::string(sound::kMusicChannel)), c.congMusic);
    if (!c.effects) {
      EXPECT_FALSE(f.sound().playing(std::string(sound::kMusicChannel)));
    }
  }
}

TEST(Pause, DeactivationOnTheMenusShowsThePopUpAndItsPressRestartsTheTitleMusic) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music);
    ShellFixture f;
    startToMenus(f);
    auto& sh = f.shell();
    sh.bgsoundon = music;
    (void)f.host->storage().remove("quillmere.conf");
    f.host->player().stage().deactivate();
    EXPECT_TRUE(sh.panel("popupMc")->visible());
    EXPECT_DOUBLE_EQ(fps(f), 24) << "no episode: the display is not frozen";
    EXPECT_TRUE(f.host->storage().exists("quillmere.conf"));
    EXPECT_EQ(sh.sharedobj3->get("bgsoundon").toBool(), music);
    // Drops the title music logged during the start, which would otherwise pass for a restart when
    // music is true.
    f.sound().clear();
    tap(f, sh.panel("popupMc"));
    EXPECT_FALSE(sh.panel("popupMc")->visible());
    EXPECT_EQ(played(f, "bgSnd"), music);
  }
}

TEST(Pause, DeactivationDuringTheStartUpChainShowsNothingAndTheChainGoesOn) {
  ShellFixture f;
  f.launch();
  auto& sh = f.shell();
  // Steps by 1 so as to stop on the first screen at or past kPurchase instead of running beyond
  // the chain. The bound ends the loop if that screen never comes, and the next check then fails.
  for (int t = 0; t < 20000 && sh.screen() < shell::kPurchase; ++t) f.wait(1);
  ASSERT_GE(sh.screen(), shell::kPurchase);
  ASSERT_LT(sh.screen(), shell::kPreloader);
  (void)f.host->storage().remove("quillmere.conf");
  f.host->player().stage().deactivate();
  // The deactivation still saves, even on a screen where it shows no pop-up.
  EXPECT_TRUE(f.host->storage().exists("quillmere.conf"));
  f.host->player().stage().activate();
  ASSERT_TRUE(f.until(shell::kMaintitle));
  EXPECT_FALSE(sh.panel("popupMc")->visible());
  EXPECT_FALSE(sh.panel("popupMc1")->visible());
}

// ---- promotion cards ----

struct PromoFixture {
  ShellFixture f;
  // Shared with the shell through exitPromoLoader. Being declared after f, this handle is released
  // before the host whose context the clip was made with.
  ClipPtr view;
  PromoFixture() {
    startToMenus(f);
    view = Clip::make(&f.host->player().context(), 1, {}, 488, 308);
    view->setName("promoView");
    f.shell().exitPromoLoader = view;
    // Both the view and this flag are set, as after a finished load; the tests without this
    // fixture get the offline card.
    f.shell().promoLoaded = true;
  }
  ClipPtr card(const char* holder) { return f.shell().panel(holder)->child("promo_mc"); }
  // State 2 is the card with the live view, state 1 the offline one. A clip has a single parent,
  // so this can hold for only one pop-up at a time.
  bool shownIn(const char* holder) {
    auto c = card(holder);
    return c->state() == 2 && view->parent() == c->child("exit_promo").get();
  }
};

TEST(PausePromo, TheModuleViewMovesToThePopUpThatShowsItLastAndSetsItsFlag) {
  PromoFixture p;
  auto& sh = p.f.shell();
  sh.goTo("game page");
  loadFakeEpisode(p.f, "main1");
  // Set beforehand so that the pause has a flag to clear: at most one of the four may be true,
  // naming the place that shows the view.
  sh.Exit_promo = true;
  sh.pauseGame();
  EXPECT_TRUE(p.shownIn("popupMc1"));
  // The 488 by 308 view is fitted to the card at half size, 244 by 154.
  EXPECT_DOUBLE_EQ(p.view->width(), 244);
  EXPECT_DOUBLE_EQ(p.view->height(), 154);
  EXPECT_TRUE(sh.pause_promo);
  EXPECT_FALSE(sh.Exit_promo || sh.deactivate_promo || sh.congrate_promo);
  p.f.host->player().stage().deactivate();
  EXPECT_TRUE(p.shownIn("popupMc"));
  EXPECT_TRUE(sh.deactivate_promo);
  EXPECT_FALSE(sh.pause_promo || sh.Exit_promo || sh.congrate_promo);
}

TEST(PausePromo, TheOfflineCardStandsInWhereTheViewIsShownElsewhere) {
  {
    SCOPED_TRACE("exit panel open");
    PromoFixture p;
    auto& sh = p.f.shell();
    p.f.host->player().stage().backKey();
    ASSERT_TRUE(sh.panel("exit_panel")->visible());
    ASSERT_TRUE(sh.Exit_promo);
    p.f.host->player().stage().deactivate();
    EXPECT_EQ(p.card("popupMc")->state(), 1);
    EXPECT_TRUE(sh.Exit_promo) << "an offline card changes no flag";
    EXPECT_FALSE(sh.deactivate_promo);
  }
  {
    SCOPED_TRACE("congratulation scene");
    PromoFixture p;
    auto& sh = p.f.shell();
    sh.goTo("game page");
    loadFakeEpisode(p.f, "cong");
    sh.pauseGame();
    // The view is loaded and no other panel was opened, so it is the "cong" label alone that
    // brings the offline card here.
    EXPECT_EQ(p.card("popupMc1")->state(), 1);
    EXPECT_FALSE(sh.pause_promo);
  }
}

TEST(PausePromo, OfflineCardOpensTheFixedTitleAndInTheDeactivationPopUpAlsoResumes) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  // Casting to a reference throws if the host was built with other links, so the test cannot go on
  // with a null.
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  sh.goTo("game page");
  loadFakeEpisode(f, "main1");
  sh.pauseGame();
  auto pauseCard = sh.panel("popupMc1")->child("promo_mc");
  ASSERT_EQ(pauseCard->state(), 1);
  EXPECT_EQ(pauseCard->child("catagory_text")->label(), "english");
  tap(f, pauseCard->child("Gplay_btn"));
  ASSERT_EQ(links.opened().size(), 1u);
  EXPECT_EQ(links.opened()[0].url, sh.setting("offline_promo.store_url"));
  EXPECT_TRUE(sh.panel("popupMc1")->visible()) << "the pause card's presses only open links";

  f.host->player().stage().deactivate();
  tap(f, sh.panel("popupMc")->child("promo_mc")->child("Gplay_btn"));
  // The log is not cleared between the presses: one link from the pause card and one from this
  // card make 2.
  EXPECT_EQ(links.opened().size(), 2u);
  EXPECT_FALSE(sh.panel("popupMc")->visible());
}

}  // namespace
}  // namespace qm::testing
