// The start-up chain from the logo to the language panel or the title.
#include <gtest/gtest.h>

#include "runtime/display/scroll_bar.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

TEST(StartupChain, WalksTheScreensInOrderToTheLanguagePanel) {
  ShellFixture f;
  f.launch();
  std::vector<int> seen;
  auto& sh = f.shell();
  EXPECT_EQ(sh.screen(), shell::kLogo);
  for (int t = 0; t < 20000 && sh.screen() != shell::kLangBg; t += 1) {
    if (seen.empty() || seen.back() != sh.screen()) seen.push_back(sh.screen());
    f.wait(1);
  }
  seen.push_back(sh.screen());
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 18};
  // Screens 2 to 7 each hop on after 1 ms, so a 1 ms step may not see all of them; what is
  // seen is in order and ends on the language panel, never on a reserved number.
  EXPECT_TRUE(std::includes(expected.begin(), expected.end(), seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), shell::kLangBg);
  for (int reserved : {11, 12, 14, 15, 16})
    EXPECT_EQ(std::count(seen.begin(), seen.end(), reserved), 0);
  EXPECT_TRUE(sh.uiModuleLoaded);
}

TEST(StartupChain, IntroPlaysItsCuesOnlyWithEffectsOn) {
  for (bool effects : {true, false}) {
    SCOPED_TRACE(effects);
    ShellFixture f;
    f.launch();
    f.shell().effctsound = effects;
    ASSERT_TRUE(f.until(shell::kMaintitle));
    f.sound().clear();
    ASSERT_TRUE(f.until(shell::kLangBg));
    std::vector<std::string> cues;
    for (const auto& e : f.sound().entries())
      if (e.kind == sound::SoundEntry::Kind::Play && e.channel.rfind("fx", 0) == 0)
        cues.push_back(e.className);
    if (effects) {
      EXPECT_EQ(cues, (std::vector<std::string>{"thunder", "thunder", "flash", "swoosh"}));
    } else {
      EXPECT_TRUE(cues.empty());
    }
  }
}

TEST(StartupChain, TitleMusicStartsAfterTheDesignModuleOnlyWithMusicOn) {
  ShellFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kPreloader));
  EXPECT_FALSE(f.sound().playing(std::string(sound::kMusicChannel)));
  ASSERT_TRUE(f.until(shell::kMaintitle));
  EXPECT_TRUE(f.sound().playing(std::string(sound::kMusicChannel)));
}

TEST(StartupChain, BrokenPackagedModulesOfferRetryAndQuit) {
  ShellFixture f;
  f.launch();
  // The design module's path points nowhere: the chain must not hang silently on "preloader".
  std::filesystem::path bogus = f.dir.path / "missing";
  f.shell().svc.packagedPack = [bogus](const std::string&) { return (bogus / "x.qpk").string(); };
  ASSERT_TRUE(f.until(shell::kPreloader));
  f.wait(100);
  auto notice = f.shell().panel("moduleError");
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->visible());
  EXPECT_EQ(f.shell().screen(), shell::kPreloader);
  // Retry with the modules back in place: the chain goes on to the language panel.
  f.shell().svc.packagedPack = [&f](const std::string& m) { return f.host->packagedPack(m); };
  f.host->player().stage().pointerDown(notice->child("retry")->stageBounds().centre());
  f.host->player().stage().pointerUp(notice->child("retry")->stageBounds().centre());
  EXPECT_FALSE(notice->visible());
  EXPECT_TRUE(f.until(shell::kLangBg));
  EXPECT_TRUE(f.shell().uiModuleLoaded);
  EXPECT_FALSE(f.host->quitRequested());
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST(StartupChain, QuitOnTheModuleNoticeClosesTheApp) {
  ShellFixture f;
  f.launch();
  f.shell().svc.packagedPack = [&f](const std::string&) {
    return (f.dir.path / "none.qpk").string();
  };
  ASSERT_TRUE(f.until(shell::kPreloader));
  f.wait(100);
  auto quit = f.shell().panel("moduleError")->child("quit");
  f.host->player().stage().pointerDown(quit->stageBounds().centre());
  EXPECT_TRUE(f.host->quitRequested());
}

TEST(StartupChain, GetClassGivesTheScrollBarTheDisplayRoot) {
  ShellFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kMaintitle));
  ASSERT_TRUE(f.shell().uiModuleLoaded);
  auto bar = std::dynamic_pointer_cast<ScrollBar>(f.shell().getClass("Scrollbar"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->stageIns.lock(), f.host->player().stage().root());
  EXPECT_EQ(f.shell().getClass("NoSuchClass"), nullptr);
}

}  // namespace
}  // namespace qm::testing
