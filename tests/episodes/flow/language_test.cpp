// Changing the language with an episode loaded: the episode waits hidden on the language screen
// and comes back at its title scene in the new language, and play resumes with one game clock.
#include <gtest/gtest.h>

#include "engine/ui/common_code.h"
#include "tests/episodes/flow/flow_fixture.h"

namespace qm::testing {
namespace {

TEST(FlowLanguage, AChangeDuringAnEpisodeShowsItAtItsTitleInTheNewLanguage) {
  FlowFixture f;
  f.toSelection();
  auto& sh = f.shell();
  f.openEpisode(1);
  ASSERT_TRUE(f.waitFor([&] { return f.scene() == "main1"; }));
  f.wait(2500);
  auto* gc = sh.gamecontainer();
  const int before = gc->timeCount;

  sh.langfun();  // the in-game language button
  EXPECT_EQ(sh.screen(), shell::kLangBg);
  EXPECT_FALSE(gc->visible());
  f.tapPath("Lmc.languagepanel_mc1.l4");
  EXPECT_EQ(sh.Language, "german");
  f.tapPath("Lmc.languagepanel_mc1.Titlecontinue");

  EXPECT_EQ(sh.screen(), shell::kLangBg);
  EXPECT_TRUE(gc->visible());
  EXPECT_EQ(f.scene(), "start");
  auto* ep = dynamic_cast<FixtureEpisode*>(gc);
  ASSERT_TRUE(ep);
  EXPECT_EQ(ep->Language, "german");
  ClipPtr title = gc->titilepage;
  ASSERT_TRUE(title);
  EXPECT_EQ(title->child("Ttxt1")->label(), "german");
  EXPECT_EQ(title->child("Ttxt1")->text(), "Folge 1");
  EXPECT_EQ(f.online->events.back(), "LANGUAGE german");
  auto* bridge = dynamic_cast<engine::CommonCode*>(sh.commonObj.get());
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Language, "german");
  EXPECT_EQ(bridge->Langstr, "4");
  EXPECT_EQ(bridge->rootAccess, &sh);

  // Drawn over the panel: its Continue is what a tap there reaches.
  ClipPtr cont = title->child("btncontinue");
  EXPECT_EQ(f.host->player().stage().hitTarget(cont->stageBounds().centre()), cont.get());
  // Continue resumes the saved room; one clock counts the time on.
  f.tapPath("episode.gamecontainer.gameMc.titilebtn.titilepage.btncontinue");
  EXPECT_EQ(f.scene(), "main1");
  const int resumed = gc->timeCount;
  EXPECT_GE(resumed, before);
  f.wait(3000);
  EXPECT_EQ(gc->timeCount, resumed + 3);
}

}  // namespace
}  // namespace qm::testing
