// The desktop's advert: drawn over the game's window with a close control; a rewarded video counts
// down, and only a video watched to the end pays.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/online_services.h"
#include "runtime/render/renderer.h"
#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

// The game as the host wires it (the desktop adverts and their overlay), at the title.
struct DesktopAdvertsFixture : ShellFixture {
  int paid = 0;
  // Launches, then swaps in the counting economy before an advert can run, so each reward asked
  // for raises `paid`. With 0 an advert stays up until its close control is tapped; 3000 lets it
  // go by itself after about three seconds.
  void toTitle(int autoCloseMs = 0) {
    launch({"adverts.headless_close_ms=" + std::to_string(autoCloseMs)});
    shell().setEconomy(std::make_unique<CountingEconomy>(paid));
    if (!until(shell::kLangBg)) throw std::runtime_error("no menus");
    shell().goTo("Title");
    wait(2000);  // the adverts have loaded
  }
  // Looked up afresh by name at each call, so null means that no advert is up; the tests read a
  // close from that.
  ClipPtr overlay() { return shell().child("advertOverlay"); }
  void screenshot(const std::string& name) {
    const char* dir = std::getenv("QM_BUILD_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/" + name;
    auto s = saveScreenshot(host->player().stage(), path, host->settings().str("font.path"));
    EXPECT_TRUE(s) << s.error();
  }
};

TEST(AdvertOverlay, ARewardedVideoCountsDownAndPaysOnlyWhenWatched) {
  DesktopAdvertsFixture f;
  f.toTitle();
  auto& sh = f.shell();
  sh.online().displayIncentivizedAd(sh);
  f.wait(100);
  ClipPtr ad = f.overlay();
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->visible());
  // The seconds left are rounded up: 100 ms in, 4.9 s remain and it reads 5; at 2100 ms, 2.9 s
  // remain and it reads 3; at 5200 ms the five seconds are over.
  EXPECT_EQ(ad->child("countdown")->text(), "Reward in 5 s");
  EXPECT_TRUE(sh.panel("popupMc")->visible()) << "the deactivation pop-up waits behind it";
  f.wait(2000);
  EXPECT_EQ(ad->child("countdown")->text(), "Reward in 3 s");
  f.screenshot("online_rewarded_video.png");
  f.wait(3100);
  EXPECT_EQ(ad->child("countdown")->text(), "Reward earned: close the video");
  tap(f, ad->child("close"));
  f.wait(10);
  EXPECT_EQ(f.overlay(), nullptr);
  EXPECT_EQ(f.paid, 1);
  EXPECT_FALSE(sh.panel("popupMc")->visible());
  // Closed early: nothing paid.
  f.wait(2000);
  // `paid` is still 1 from the first video, so an unchanged 1 after this one, closed 1000 ms into
  // its 5 s, proves that nothing more was paid.
  sh.online().displayIncentivizedAd(sh);
  f.wait(1000);
  ASSERT_NE(f.overlay(), nullptr);
  tap(f, f.overlay()->child("close"));
  f.wait(10);
  EXPECT_EQ(f.overlay(), nullptr);
  EXPECT_EQ(f.paid, 1);
}

TEST(AdvertOverlay, AnInterstitialAtATaskShowsAndClosesAndTheEpisodeGoesOn) {
  DesktopAdvertsFixture f;
  f.toTitle();
  auto& sh = f.shell();
  DisplayContext* ctx = &f.host->player().context();
  ClipPtr root = Clip::make(ctx);
  auto ep = std::make_shared<CountingEpisode>();
  ClipPtr look = Clip::make(ctx);
  // The episode borrows the module and definition of an empty clip, since it has no symbol of its
  // own to be built from.
  ep->initFromClass(ctx, look->module(), &look->definition(), {});
  ep->setName("gamecontainer");
  ep->scene = Clip::make(ctx, 2, {"start", "main1"});
  ep->scene->gotoAndStop(2);
  ep->addChild(ep->scene);
  root->addChild(ep);
  sh.panel("MC1")->addChild(root);
  sh.MainRefMc = root;
  // Half a second after the task the loading view is still up; by 2100 ms the interstitial has
  // replaced it.
  sh.online().TaskcompletedFun(sh);
  f.wait(500);
  f.screenshot("online_advert_loading.png");
  f.wait(1600);
  ClipPtr ad = f.overlay();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->child("countdown")->visible());
  f.screenshot("online_interstitial.png");
  // The episode is held while the advert is open and goes on exactly once, after the close.
  EXPECT_EQ(ep->continued, 0);
  tap(f, ad->child("close"));
  f.wait(10);
  EXPECT_EQ(ep->continued, 1);
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST(PromotionView, TheNewGamePanelFromItsPackOverTheTitle) {
  DesktopAdvertsFixture f;
  f.toTitle();
  std::filesystem::copy_file(f.host->packagedPack("newGamepromotionsize3new"),
                             f.dir.path / "newGamepromotionsize3new.qpk");
  auto& online = dynamic_cast<online::OnlineServices&>(f.shell().online());
  // A second launch would show no panel, so the count is set to the third.
  f.shell().SessionNumber = 3;
  online.newGameXMLProcess(online::OnlineServices::PromoCheck::Later,
                           "<o><NewGameLaunch id=\"YES\"/><NewGameName id=\"Tide\"/></o>");
  f.wait(700);
  ASSERT_NE(online.NewGameMC, nullptr);
  EXPECT_TRUE(online.NewGameMC->onStage());
  f.screenshot("online_new_game_panel.png");
}

TEST(AdvertOverlay, HeadlessAnAdvertClosesByItselfAsAPlayerWould) {
  DesktopAdvertsFixture f;
  f.toTitle(3000);
  auto& sh = f.shell();
  sh.online().displayIncentivizedAd(sh);
  f.wait(100);
  ASSERT_NE(f.overlay(), nullptr);
  // At 4100 ms the 3000 ms close time has passed but the 5 s countdown has not; by 5300 ms both
  // have, so the video is gone and has paid.
  f.wait(4000);
  ASSERT_NE(f.overlay(), nullptr) << "a video stays until its countdown has run out";
  f.wait(1200);
  EXPECT_EQ(f.overlay(), nullptr);
  EXPECT_EQ(f.paid, 1);
}

}  // namespace
}  // namespace qm::testing
