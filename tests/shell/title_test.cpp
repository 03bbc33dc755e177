// The title screen, the news and rating panels, the credits roll and the wallet's displays.
#include <gtest/gtest.h>

#include "runtime/services/links.h"
#include "runtime/services/platform.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

using services::FakeLinks;
using services::LinkKind;

// Records what the shell reports to the analytics side.
struct RecordingOnline : shell::OnlineSeam {
  std::vector<std::string> events;
  void logMoreGameNewsEvent(shell::AppShell&, const std::string& t) override {
    events.push_back("news:" + t);
  }
  void logRatingYesEvent(shell::AppShell&, const std::string& t) override {
    events.push_back("yes:" + t);
  }
  void logRatingNoEvent(shell::AppShell&, const std::string& t) override {
    events.push_back("no:" + t);
  }
  void logRatingEvent(shell::AppShell&, const std::string& t) override {
    events.push_back("rate:" + t);
  }
};

struct TitleFixture : ShellFixture {
  RecordingOnline* online = nullptr;

  // A start that has seen the language panel before, on to the title.
  void toTitle() {
    launch();
    ASSERT_TRUE(until(shell::kMaintitle));
    shell().LangPanelSaw = true;
    auto rec = std::make_unique<RecordingOnline>();
    online = rec.get();
    shell().setOnline(std::move(rec));
    ASSERT_TRUE(until(shell::kTitle));
    wait(100);
  }
  // The title again, as from the selection page's home button.
  void reenterTitle() {
    shell().goTo("selectionLevel");
    shell().goTo("Title");
  }
  ClipPtr at(std::string_view path) { return shell().find(path); }
  Point centre(std::string_view path) {
    auto c = at(path);
    EXPECT_TRUE(c) << path;
    return c ? c->stageBounds().centre() : Point{};
  }
  void press(std::string_view path) { host->player().stage().pointerDown(centre(path)); }
  void release(std::string_view path) { host->player().stage().pointerUp(centre(path)); }
  void tap(std::string_view path) {
    Point p = centre(path);
    host->player().stage().pointerDown(p);
    host->player().stage().pointerUp(p);
  }
  RecordRef savedRoot() {
    auto text = host->storage().readText("quillmere.conf");
    if (!text) return nullptr;
    auto v = fromJson(*text);
    return v && v->isRecord() ? v->record() : nullptr;
  }
  FakeLinks& links() { return dynamic_cast<FakeLinks&>(host->links()); }
  std::vector<std::string> effects() {
    std::vector<std::string> out;
    for (const auto& e : sound().entries())
      if (e.kind == sound::SoundEntry::Kind::Play && e.channel.rfind("fx", 0) == 0)
        out.push_back(e.className);
    return out;
  }
};

TEST(TitleScreen, ShowsWalletLastEpisodeAndVersionAndSavesTheStarTable) {
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  EXPECT_EQ(f.at("coins_mc.txtCoins")->text(), "25");
  EXPECT_EQ(f.at("keys_mc.txtCoins")->text(), "0");
  EXPECT_EQ(f.at("ltxt.vTxt2")->text(), "1");
  EXPECT_EQ(f.at("vTxt")->text(), sh.ver_bit);
  EXPECT_TRUE(f.at("start_mc")->visible());
  EXPECT_FALSE(f.at("newsbtn")->visible());
  EXPECT_FALSE(f.at("exm")->visible());
  EXPECT_FALSE(f.at("creditpage")->visible());
  EXPECT_EQ(f.at("ptxt")->label(), "english");

  // The first entry creates the star table, 26 zeros, and writes it in the same set-up.
  auto root = f.savedRoot();
  ASSERT_TRUE(root);
  const Value& stars = root->get("StarArray1");
  ASSERT_TRUE(stars.isArray());
  EXPECT_EQ(stars.array()->size(), 26u);
  EXPECT_EQ(root->get("TotalHintCount").toNumber(), 25);

  // Level text: 0 shows the current episode; 26 and more show 25, held in memory only.
  sh.lastEntryNo = 0;
  sh.ssst = 4;
  f.reenterTitle();
  EXPECT_EQ(f.at("ltxt.vTxt2")->text(), "4");
  sh.lastEntryNo = 30;
  sh.sharedobj3->set("lastEntryNo", Value(30));
  sh.LevelVar = sh.MenuVar = true;
  f.reenterTitle();
  EXPECT_EQ(f.at("ltxt.vTxt2")->text(), "25");
  EXPECT_EQ(sh.lastEntryNo, 25);
  EXPECT_EQ(sh.sharedobj3->get("lastEntryNo").toInt(), 30);
  EXPECT_FALSE(sh.LevelVar || sh.MenuVar);
}

TEST(TitleScreen, StartAndLevelsLeadToTheSelectionWithAClick) {
  for (const char* button : {"start_mc", "levelbtn"}) {
    SCOPED_TRACE(button);
    TitleFixture f;
    f.toTitle();
    f.sound().clear();
    f.tap(button);
    EXPECT_EQ(f.shell().screen(), shell::kSelectionLevel);
    EXPECT_EQ(f.effects(), std::vector<std::string>{"arrowsnd"});
  }
}

TEST(TitleScreen, BadgeRule) {
  struct Row {
    int completed;
    const char* installed;
    const char* announced;
    bool newGame;  // announced, graphics loaded, not yet fetched
    bool opened;   // its key is in the completion record
    bool getNow;
    bool badge;
  };
  const Row rows[] = {
      {2, "2.6", "2.7", false, false, false, false},  // too few episodes
      {3, "2.6", "2.7", false, false, false, true},
      {3, "2.7", "2.7", false, false, false, false},
      {3, "2.6", "2.7.1", false, false, false, false},  // not one decimal number
      {3, "2.6", "", false, false, false, false},
      {3, "2.7", "2.6", true, false, false, true},
      {3, "2.7", "2.6", true, true, false, false},
      {3, "2.7", "2.6", true, false, true, false},
      {3, "2.6", "2.7", true, true, true, true},  // a newer version still counts
      {2, "2.7", "2.6", true, false, false, false},
  };
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.completed << " " << r.installed << " " << r.announced
                                      << " " << r.newGame << r.opened << r.getNow);
    sh.LearderValue = r.completed;
    sh.CurrentVer = r.installed;
    sh.version1 = r.announced;
    sh.newgameavailable = r.newGame ? "YES" : "NO";
    sh.newgameswf = r.newGame;
    sh.newvar = "NewGame7";
    sh.get_now = r.getNow;
    if (r.opened) {
      sh.sharedobj.data->set("NewGame7", Value(true));
    } else {
      sh.sharedobj.data->remove("NewGame7");
    }
    f.reenterTitle();
    EXPECT_EQ(f.at("exm")->visible(), r.badge);
    EXPECT_EQ(f.at("newsbtn")->visible(), r.completed >= 3);
  }
}

TEST(TitleScreen, TheShippedVersionComparesSoEveryUpdateOfferCanShow) {
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  const std::string shipped = sh.svc.settings.str("app.version");
  EXPECT_EQ(sh.CurrentVer, shipped);
  ASSERT_TRUE(shell::AppShell::versionLower("0", shipped)) << shipped << " is no decimal number";
  // A newer version announced, three episodes done: the badge, the news notice and the
  // settings' update button all turn on, and both buttons lead to the store page.
  sh.version1 = formatNumber(parseNumber(shipped) + 0.1);
  sh.LearderValue = 3;
  f.reenterTitle();
  EXPECT_TRUE(f.at("exm")->visible());
  f.tap("newsbtn");
  EXPECT_TRUE(f.at("Newspanel.newupdate")->visible());
  EXPECT_EQ(f.at("Newspanel.newupdate.updtxt")->state(), 2);
  EXPECT_DOUBLE_EQ(f.at("Newspanel.newupdate.updatemc")->alpha(), 1.0);
  f.links().clear();
  f.tap("Newspanel.newupdate.updatemc");
  ASSERT_EQ(f.links().opened().size(), 1u);
  EXPECT_EQ(f.links().opened()[0].url, sh.setting("app.store_url"));
  f.tap("Newspanel.close_btn");
  f.tap("setting_mc1");
  EXPECT_TRUE(f.at("settingPanels.exm")->visible());
  f.tap("settingPanels.S3");
  EXPECT_EQ(f.at("settingPanels.updtxt")->state(), 2);
  f.links().clear();
  f.tap("settingPanels.updatemc");
  ASSERT_EQ(f.links().opened().size(), 1u);
  EXPECT_EQ(f.links().opened()[0].url, sh.setting("app.store_url"));
}

TEST(NewsPanel, BarsWalkTheirTitlesAndKeepTheirCounters) {
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  sh.LearderValue = 3;
  f.reenterTitle();
  f.tap("newsbtn");
  auto news = f.at("Newspanel");
  ASSERT_TRUE(news->visible());
  EXPECT_EQ(news->state(), 1);
  EXPECT_EQ(f.at("Newspanel.gamebar1.m1")->state(), 1);
  EXPECT_FALSE(f.at("Newspanel.newupdate")->visible());
  EXPECT_TRUE(f.at("Newspanel.reach")->visible());

  // Eight taps open the eight titles in order; the ninth opens the eighth again.
  f.links().clear();
  for (int i = 0; i < 9; ++i) f.tap("Newspanel.gamebar1.N1");
  std::vector<std::string> opened;
  for (const auto& o : f.links().opened()) opened.push_back(o.url);
  ASSERT_EQ(opened.size(), 9u);
  for (int k = 1; k <= 8; ++k)
    EXPECT_EQ(opened[k - 1], sh.setting("news.bar1." + std::to_string(k) + ".store_url"));
  EXPECT_EQ(opened[8], opened[7]);
  EXPECT_EQ(sh.fpromonews1, 9);
  EXPECT_EQ(f.online->events.front(), "news:" + sh.setting("news.bar1.1.label"));
  // All titles seen: the update notice shows, dimmed while no newer version exists.
  EXPECT_TRUE(news->visible());
  EXPECT_TRUE(f.at("Newspanel.newupdate")->visible());
  EXPECT_EQ(f.at("Newspanel.newupdate.updatemc")->alpha(), 0.3);
  EXPECT_EQ(f.at("Newspanel.newupdate.updtxt")->state(), 1);

  // Six taps bring the second bar to its last title; from then on the panel opens in state 2.
  for (int i = 0; i < 7; ++i) f.tap("Newspanel.gamebar2.N1");
  EXPECT_EQ(sh.fpromonews2, 7);
  EXPECT_EQ(news->state(), 2);
  EXPECT_EQ(f.at("Newspanel.gamebar2.m1")->state(), 7);
  EXPECT_EQ(f.links().opened().back().url, sh.setting("news.bar2.7.store_url"));

  // Close, and the counters reach the save file with the next write.
  f.tap("Newspanel.close_btn");
  EXPECT_FALSE(news->visible());
  f.reenterTitle();
  auto root = f.savedRoot();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->get("fpromonews1").toInt(), 9);
  EXPECT_EQ(root->get("fpromonews2").toInt(), 7);

  // A newer version: the active update notice, whatever the counters.
  sh.CurrentVer = "2.6";
  sh.version1 = "2.7";
  sh.NewsFun();
  EXPECT_TRUE(f.at("Newspanel.newupdate")->visible());
  EXPECT_EQ(f.at("Newspanel.newupdate.updtxt")->state(), 2);

  // The language panel's reset (state 3) hides it.
  news->gotoAndStop(3);
  EXPECT_FALSE(news->visible());
  EXPECT_EQ(news->state(), 1);
}

TEST(RatingPrompt, YesEndsItOnlyWhereTheReviewExists) {
  for (bool reviewable : {true, false}) {
    SCOPED_TRACE(reviewable);
    TitleFixture f;
    f.toTitle();
    auto& sh = f.shell();
    auto& review = dynamic_cast<services::FakeReview&>(f.host->review());
    review.isAvailable = reviewable;
    sh.ssst = 7;
    sh.ratemepopfun();
    auto p = f.at("ratemepanel");
    ASSERT_TRUE(p->visible());
    EXPECT_EQ(p->state(), 2);
    f.tap("ratemepanel.yes");
    EXPECT_FALSE(p->visible());
    EXPECT_EQ(p->state(), 1);
    EXPECT_EQ(f.online->events, std::vector<std::string>{"yes:RATEUS_YES 7"});
    EXPECT_EQ(sh.ratemeshowyes, reviewable);
    EXPECT_EQ(sh.sharedobj3->has("ratemeshowyes"), reviewable);
    EXPECT_EQ(review.requests(), reviewable ? 1 : 0);
  }
}

TEST(RatingPrompt, NoStoresNothing) {
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  sh.ssst = 3;
  sh.ratemepopfun();
  f.tap("ratemepanel.no");
  EXPECT_FALSE(f.at("ratemepanel")->visible());
  EXPECT_EQ(f.online->events, std::vector<std::string>{"no:RATEUS_NO 3"});
  EXPECT_FALSE(sh.ratemeshowyes);
  EXPECT_FALSE(sh.sharedobj3->has("ratemeshowyes"));
}

TEST(Credits, RollLoopsHoldsWhilePressedAndRestartsOnReopening) {
  TitleFixture f;
  f.toTitle();
  f.tap("credit_btn");
  auto page = f.at("creditpage");
  ASSERT_TRUE(page->visible());
  EXPECT_EQ(page->state(), 2);
  f.wait(1000);
  EXPECT_TRUE(page->playing());
  EXPECT_GT(page->state(), 2);

  // Held: it stays; a release elsewhere does not let go; a release on it does.
  f.press("creditpage.hold11");
  int held = page->state();
  f.wait(1000);
  EXPECT_EQ(page->state(), held);
  f.host->player().stage().pointerUp({790, 470});
  f.wait(500);
  EXPECT_EQ(page->state(), held);
  f.press("creditpage.hold11");
  f.release("creditpage.hold11");
  f.wait(500);
  EXPECT_GT(page->state(), held);

  // One pass is 688 states; it never rests on state 1 while it runs.
  int lowest = 689;
  for (int t = 0; t < 30000; t += 40) {
    f.wait(40);
    lowest = std::min(lowest, page->state());
  }
  EXPECT_EQ(lowest, 2);

  // Closed during a hold, it opens again from its start.
  f.press("creditpage.hold11");
  f.tap("creditpage.clbtn");
  EXPECT_FALSE(page->visible());
  f.tap("credit_btn");
  EXPECT_EQ(page->state(), 2);
  EXPECT_TRUE(page->playing());
  // Leaving and coming back shows the title without it.
  f.reenterTitle();
  EXPECT_FALSE(f.at("creditpage")->visible());
}

TEST(Wallet, EveryChangeReachesTheTitleAndTheSaveFile) {
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  sh.TotalHintCount = 7;
  sh.NewTotalKeyCount = 3;
  sh.updateCoins();
  EXPECT_EQ(f.at("coins_mc.txtCoins")->text(), "7");
  EXPECT_EQ(f.at("keys_mc.txtCoins")->text(), "3");
  auto root = f.savedRoot();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->get("TotalHintCount").toNumber(), 7);
  EXPECT_EQ(root->get("NewTotalKeyCount").toNumber(), 3);
  EXPECT_EQ(root->get("TotalEnergyCount").toNumber(), 125);
  EXPECT_EQ(root->get("tcoin").toInt(), 40);

  // The corner hotspot empties the purse, on screen and in the file.
  f.tap("cr");
  EXPECT_EQ(f.at("coins_mc.txtCoins")->text(), "0");
  EXPECT_EQ(f.savedRoot()->get("TotalHintCount").toNumber(), 0);
}

TEST(TitleLinks, StorePagesShareAndSocialLinks) {
  TitleFixture f;
  f.toTitle();
  auto& sh = f.shell();
  f.links().clear();

  auto& share = dynamic_cast<services::FakeShare&>(f.host->share());
  f.tap("sharebtn");
  share.isAvailable = false;
  sh.shareGameFun();
  ASSERT_EQ(share.shared().size(), 1u);
  EXPECT_EQ(share.shared()[0],
            (services::FakeShare::Shared{"Download now", sh.setting("app.store_url"), ""}));

  // The maker's page goes through the leave-app confirmation.
  f.tap("promotion");
  EXPECT_EQ(sh.UrlGet, sh.setting("maker.developer_page"));

  sh.rateusFun();
  EXPECT_EQ(f.links().opened().back().url, sh.setting("app.store_url"));
  EXPECT_EQ(f.online->events.back(), "rate:RateLevel");

  // While the congratulation stars animate the mail and social links wait.
  f.links().clear();
  sh.nextstop = true;
  sh.EmailKzr();
  sh.FbKzr();
  EXPECT_TRUE(f.links().opened().empty());
  sh.nextstop = false;
  sh.EmailKzr();
  sh.FbKzr();
  sh.InstaKzr();
  sh.TweetKzr();
  ASSERT_EQ(f.links().opened().size(), 4u);
  EXPECT_EQ(f.links().opened()[0].kind, LinkKind::Mail);
  EXPECT_EQ(f.links().opened()[0].url.rfind("mailto:" + sh.setting("support.mail") + "?cc=", 0),
            0u);
  EXPECT_EQ(f.links().opened()[1].url, sh.setting("social.facebook_url"));
  EXPECT_EQ(f.links().opened()[2].url, sh.setting("social.instagram_url"));
  EXPECT_EQ(f.links().opened()[3].url, sh.setting("social.twitter_url"));
}

}  // namespace
}  // namespace qm::testing
