// The back key and its exit panel: the message for where the player is, the toggle, the quit
// and stay buttons, the promotion card; and the leave-app confirmation before a store link.
#include <gtest/gtest.h>

#include "runtime/services/links.h"
#include "tests/shell/pause_fake_episode.h"

namespace qm::testing {
namespace {

// Looks through everything recorded since the last clear(), so a test that cares about one tap has
// to clear the sound log just before it.
bool played(ShellFixture& f, const std::string& cls) {
  for (const auto& e : f.sound().entries())
    if (e.kind == sound::SoundEntry::Kind::Play && e.className == cls) return true;
  return false;
}

// The key goes in at the stage, so the shell's own handling decides what it does.
void backKey(ShellFixture& f) {
  f.host->player().stage().backKey();
}

TEST(BackKey, TheMessageNamesWhatIsLeftOnlyBetweenOneAndSeventyPercent) {
  struct Case {
    const char* label;
    const char* progress;
    int state;
    const char* shown;  // progress_text in state 3
  };
  // State 3 shows what is left, 100 minus the progress: 30 gives "70" and 99 gives "1". It needs
  // main1 or main2 and a progress from 30 to 99. At 29, 0, 100 or text that is no number, and at
  // the other labels, the panel shows state 2, which has no figure to check.
  const Case cases[] = {
      {"main1", "30", 3, "70"}, {"main1", "29", 2, ""}, {"main1", "99", 3, "1"},
      {"main1", "100", 2, ""},  {"main1", "0", 2, ""},  {"main1", "lots", 2, ""},
      {"main2", "50", 3, "50"}, {"cong", "50", 2, ""},  {"start", "50", 2, ""},
      {"inst", "50", 2, ""},    {"add", "50", 2, ""},   {"empty", "50", 2, ""},
  };
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  sh.goTo("game page");
  auto ep = loadFakeEpisode(f, "main1");
  auto exit = sh.panel("exit_panel");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " at " + c.progress + "%");
    ep.at(c.label);
    ep.progress(c.progress);
    backKey(f);
    ASSERT_TRUE(exit->visible());
    auto mc = exit->find("mv2.mc");
    EXPECT_EQ(mc->state(), c.state);
    EXPECT_EQ(mc->child("mc")->label(), "english");
    if (c.state == 3) {
      EXPECT_EQ(mc->find("mc.progress_text")->text(), c.shown);
    }
    // The second press closes the panel. All cases share one shell, so without it the next case's
    // press would close the panel and not open it.
    backKey(f);
    EXPECT_FALSE(exit->visible());
  }
}

TEST(BackKey, WithoutAnEpisodeItAsksAboutLeavingTheGameAndQuitClosesTheApp) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  sh.goTo("game page");  // a module still loading: nothing in MC1 yet
  // Set before the press, so the panel has to come up with its message and both button texts in
  // this language.
  sh.Language = "french";
  backKey(f);
  auto exit = sh.panel("exit_panel");
  ASSERT_TRUE(exit->visible());
  EXPECT_EQ(exit->find("mv2.mc")->state(), 1);
  EXPECT_EQ(exit->find("mv2.mc.mc")->label(), "french");
  EXPECT_EQ(exit->find("mv2.yes.txt")->label(), "french");
  EXPECT_EQ(exit->find("mv2.CbtnClose.txt")->label(), "french");
  // Opening the panel must not quit by itself; only the tap on its button does.
  EXPECT_FALSE(f.host->quitRequested());
  tap(f, exit->find("mv2.exit_btn"));
  EXPECT_TRUE(f.host->quitRequested());
}

TEST(BackKey, BeforeThePreloaderItDoesNothing) {
  ShellFixture f;
  f.launch();
  // The panel can already be looked up right after launch, so the first press is ignored because
  // it is too early and not because the panel is missing.
  backKey(f);
  EXPECT_FALSE(f.shell().panel("exit_panel")->visible());
  ASSERT_TRUE(f.until(shell::kLangBg));
  backKey(f);
  EXPECT_TRUE(f.shell().panel("exit_panel")->visible());
}

TEST(BackKey, StayClosesThePanelWithAClickAndTheEpisodeRunsOnBehindIt) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  sh.goTo("game page");
  auto ep = loadFakeEpisode(f, "main1");
  backKey(f);
  // The panel is open for the whole wait, so both ticks have to come from an episode running
  // behind it.
  f.wait(2000);
  EXPECT_EQ(ep.gc->ticks, 2) << "opening the panel does not pause the episode";
  // Drops the sounds made so far, so that the click found below belongs to the tap.
  f.sound().clear();
  tap(f, sh.panel("exit_panel")->find("mv2.enter_inside"));
  EXPECT_FALSE(sh.panel("exit_panel")->visible());
  EXPECT_TRUE(played(f, "arrowsnd"));
  // A language change redraws the panel through its state 2: its buttons still answer.
  sh.panel("exit_panel")->gotoAndStop(2);
  // State 2 is only passed through: the panel goes back to state 1 by itself.
  EXPECT_EQ(sh.panel("exit_panel")->state(), 1);
  backKey(f);
  // The button is looked up again after the redraw, not kept from before it.
  tap(f, sh.panel("exit_panel")->find("mv2.enter_inside"));
  EXPECT_FALSE(sh.panel("exit_panel")->visible());
}

// Takes the place of the shell's flow, counts the calls and moves on to the menu screen, so the
// test can see that quitting passes through here before it reaches the title.
struct CountingFlow : shell::FlowSeam {
  int mainMenu = 0;
  void MainMenu(shell::AppShell& sh) override {
    ++mainMenu;
    sh.goTo("selectionLevel");
  }
};
struct CountingOnline : shell::OnlineSeam {
  int newGamePromotions = 0;
  void newGamePromotion(shell::AppShell&) override { ++newGamePromotions; }
};

TEST(BackKey, QuitFromAnEpisodeLeavesThroughTheMenuToTheTitleWithThePopUpsHidden) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  auto flow = std::make_unique<CountingFlow>();
  auto online = std::make_unique<CountingOnline>();
  // The shell takes ownership in the two calls below, so the plain pointers for reading the
  // counters must be taken before the move. They are good only while the shell keeps these
  // objects.
  auto* flowSeen = flow.get();
  auto* onlineSeen = online.get();
  sh.setFlow(std::move(flow));
  sh.setOnline(std::move(online));
  sh.goTo("game page");
  auto ep = loadFakeEpisode(f, "main1");
  // All five are shown by hand, so that finding them hidden at the end proves that quitting did
  // it.
  for (const char* p : {"popupMc", "cantUse_Panel", "SYNC_POP", "RT_POP", "loginpopup"})
    sh.panel(p)->setVisible(true);
  sh.effctsound = false;
  backKey(f);
  tap(f, sh.panel("exit_panel")->find("mv2.exit_btn"));
  // The same button that closes the app when no episode is loaded only leaves the episode here.
  EXPECT_FALSE(f.host->quitRequested());
  // MainMenu went to "selectionLevel", so the shell must have gone on from there to the title.
  EXPECT_EQ(sh.screen(), shell::kTitle);
  EXPECT_EQ(flowSeen->mainMenu, 1);
  EXPECT_EQ(onlineSeen->newGamePromotions, 1);
  EXPECT_TRUE(ep.gc->pausevar);
  EXPECT_FALSE(sh.sharedobj3->get("effctsound").toBool());
  EXPECT_FALSE(sh.panel("exit_panel")->visible());
  for (const char* p : {"popupMc", "cantUse_Panel", "SYNC_POP", "RT_POP", "loginpopup"})
    EXPECT_FALSE(sh.panel(p)->visible()) << p;
}

TEST(BackKey, ItClosesTheLeaveAppPanelWithoutOpeningItsLink) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  // A cast to a reference throws if the host holds another kind of links, so a wrong setup ends
  // the test at once.
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  sh.UrlGet = sh.setting("maker.developer_page");
  sh.askFun();
  ASSERT_TRUE(sh.panel("askpanel")->visible());
  backKey(f);
  EXPECT_FALSE(sh.panel("askpanel")->visible());
  // One press does both: it closes the question and opens the exit panel.
  EXPECT_TRUE(sh.panel("exit_panel")->visible());
  EXPECT_TRUE(links.opened().empty());
}

TEST(ExitPromo, TheModuleViewShowsHereUnlessAPopUpOrTheCongratulationHoldsIt) {
  struct Case {
    const char* name;
    const char* label;  // "" = no episode
    const char* popup;  // shown before the back key, or ""
    // Whether the module's view is expected on the card, rather than the offline one.
    bool online;
  };
  const Case cases[] = {{"menus", "", "", true},
                        {"play", "main1", "", true},
                        {"congratulation", "cong", "", false},
                        {"pause pop-up", "main1", "popupMc1", false},
                        {"deactivation pop-up", "", "popupMc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new shell, because the press moves the view and changes the promotion
    // flags.
    ShellFixture f;
    startToMenus(f);
    auto& sh = f.shell();
    // Made at 600 by 378 and expected at 300 by 189, so the card must scale it to exactly half.
    auto view = Clip::make(&f.host->player().context(), 1, {}, 600, 378);
    // The view and the two flags together put the shell in the state where the module is loaded
    // and the pause screen has its promotion.
    sh.exitPromoLoader = view;
    sh.promoLoaded = true;
    sh.pause_promo = true;
    if (*c.label) {
      sh.goTo("game page");
      loadFakeEpisode(f, c.label);
    }
    // Must be shown before the press, since the card is chosen when the panel opens.
    if (*c.popup) sh.panel(c.popup)->setVisible(true);
    backKey(f);
    auto card = sh.panel("exit_panel")->child("promo_mc");
    EXPECT_EQ(card->state(), c.online ? 2 : 1);
    EXPECT_EQ(sh.Exit_promo, c.online);
    // The two flags trade places: when the exit card takes the view, pause_promo is cleared, and
    // when something holds the view back, it stays set.
    EXPECT_EQ(sh.pause_promo, !c.online);
    if (c.online) {
      EXPECT_EQ(view->parent(), card->child("exit_promo").get());
      EXPECT_DOUBLE_EQ(view->width(), 300);
      EXPECT_DOUBLE_EQ(view->height(), 189);
    }
  }
}

TEST(ExitPromo, WithoutTheModuleTheOfflineCardOpensTheFixedTitle) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  backKey(f);
  auto card = sh.panel("exit_panel")->child("promo_mc");
  // No view was handed to the shell in this test, so the card stays in its offline state.
  ASSERT_EQ(card->state(), 1);
  tap(f, card->child("Gplay_btn"));
  ASSERT_EQ(links.opened().size(), 1u);
  EXPECT_EQ(links.opened()[0].kind, services::LinkKind::Store);
  EXPECT_EQ(links.opened()[0].url, sh.setting("offline_promo.store_url"));
  // Opening the store link does not close the exit panel.
  EXPECT_TRUE(sh.panel("exit_panel")->visible());
}

// ---- the leave-app confirmation ----

TEST(LeaveApp, ConfirmOpensThePendingLinkOnceAndClearsIt) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  auto ask = sh.panel("askpanel");
  const std::string page = sh.setting("maker.developer_page");
  sh.UrlGet = page;
  sh.Language = "german";
  sh.askFun();
  // If each call added another handler to the button, the single tap below would open the link
  // twice.
  sh.askFun();  // a second press of the caller binds nothing new
  ASSERT_TRUE(ask->visible());
  EXPECT_EQ(ask->find("txt1.txt1")->label(), "german");
  EXPECT_EQ(ask->find("yes1.txt")->label(), "german");
  EXPECT_EQ(ask->find("EbtnClose.txt")->label(), "german");
  tap(f, ask->child("yes"));
  EXPECT_FALSE(ask->visible());
  ASSERT_EQ(links.opened().size(), 1u);
  EXPECT_EQ(links.opened()[0].url, page);
  // Confirming uses the link up, so a later confirmation cannot open it again.
  EXPECT_TRUE(sh.UrlGet.empty());

  // No link pending: the panel still closes with a click, and nothing opens.
  sh.askFun();
  f.sound().clear();
  tap(f, ask->child("yes"));
  EXPECT_FALSE(ask->visible());
  EXPECT_TRUE(played(f, "arrowsnd"));
  // Still the one link from the first confirmation.
  EXPECT_EQ(links.opened().size(), 1u);
}

TEST(LeaveApp, CancelOnlyClosesAndKeepsTheLink) {
  ShellFixture f;
  startToMenus(f);
  auto& sh = f.shell();
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  sh.UrlGet = sh.setting("maker.developer_page");
  sh.askFun();
  // Cleared here so that the click checked below can only come from the "no" button.
  f.sound().clear();
  tap(f, sh.panel("askpanel")->child("no"));
  EXPECT_FALSE(sh.panel("askpanel")->visible());
  EXPECT_TRUE(played(f, "arrowsnd"));
  EXPECT_TRUE(links.opened().empty());
  // Unlike confirming, cancelling leaves the pending link in place.
  EXPECT_EQ(sh.UrlGet, sh.setting("maker.developer_page"));
}

}  // namespace
}  // namespace qm::testing
