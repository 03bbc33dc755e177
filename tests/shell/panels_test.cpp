// Panels and pop-ups as a player meets them: what opens on top, what a pop-up keeps from the
// screen behind it, that every text follows the language, and the shell's and design module's
// clip classes.
#include <gtest/gtest.h>

#include "runtime/pack/pack.h"
#include "runtime/services/links.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

struct Panels : ::testing::Test {
  ShellFixture f;
  shell::AppShell& sh() { return f.shell(); }
  ClipPtr at(std::string_view path) { return sh().find(path); }
  Point centre(std::string_view path) {
    ClipPtr c = at(path);
    EXPECT_TRUE(c) << path;
    return c ? c->stageBounds().centre() : Point{};
  }
  void tapAt(Point p) {
    f.host->player().stage().pointerDown(p);
    f.host->player().stage().pointerUp(p);
  }
  void tap(std::string_view path) { tapAt(centre(path)); }
  // To the title: on the first start through the language panel, choosing `position`.
  void toTitle(int position = 1) {
    f.launch();
    for (int t = 0; t < 20000 && sh().screen() != shell::kLangBg && sh().screen() != shell::kTitle;
         t += 5)
      f.wait(5);
    if (sh().screen() == shell::kLangBg) {  // a later start goes straight to the title
      tap("Lmc.languagepanel_mc1.l" + std::to_string(position));
      tap("Lmc.languagepanel_mc1.Titlecontinue");
    }
    // Until a type is chosen and saved, the title asks the player type first.
    if (sh().panel("playerpopup")->visible()) tap("playerpopup.p1");
    ASSERT_EQ(sh().screen(), shell::kTitle);
    f.wait(100);
  }
  // Whether a tap at `p` lands inside `path`'s subtree.
  bool lands(Point p, std::string_view path) {
    ClipPtr owner = at(path);
    for (Clip* c = f.host->player().stage().hitTarget(p); c; c = c->parent())
      if (c == owner.get()) return true;
    return false;
  }
  // Every clip below `path` with a state per language shows `language`.
  void expectAllIn(std::string_view path, const std::string& language) {
    std::vector<ClipPtr> todo{at(path)};
    ASSERT_TRUE(todo[0]) << path;
    while (!todo.empty()) {
      ClipPtr c = todo.back();
      todo.pop_back();
      if (c->stateOf("english") > 0) {
        EXPECT_EQ(c->label(), language) << c->path() << " [" << c->className() << "]";
      }
      for (const auto& k : c->children()) todo.push_back(k);
    }
  }
};

TEST_F(Panels, TheNewsOpenedFromTheSettingsLiesOnTopAndItsHeaderTurnsThemToTabThree) {
  toTitle();
  sh().LearderValue = 3;
  sh().goTo("selectionLevel");
  sh().goTo("Title");
  tap("setting_mc1");
  f.wait(500);
  ASSERT_TRUE(at("settingPanels")->visible());
  tap("newsbtn");
  ClipPtr news = at("Newspanel");
  ASSERT_TRUE(news->visible());
  EXPECT_GT(sh().indexOf(news.get()), sh().indexOf(at("settingPanels").get()));
  EXPECT_TRUE(lands(centre("Newspanel.S3"), "Newspanel"));
  tap("Newspanel.S3");
  EXPECT_EQ(at("settingPanels")->state(), 3);
  EXPECT_EQ(at("settingPanels.S3")->state(), 2);
  // The settings come forward to show their news tab; closing them shows the news again.
  EXPECT_GT(sh().indexOf(at("settingPanels").get()), sh().indexOf(news.get()));
  EXPECT_TRUE(at("settingPanels.reach")->visible());
  tap("settingPanels.close_btn");
  EXPECT_TRUE(news->visible());
  EXPECT_TRUE(lands(centre("Newspanel.close_btn"), "Newspanel"));
}

TEST_F(Panels, APopUpDimsTheScreenAndKeepsItsTapsFromWhatIsBehind) {
  struct Case {
    const char* name;
    std::function<void(Panels&)> open;
    const char* popup;
  };
  const Case cases[] = {
      {"contact from the settings",
       [](Panels& t) {
         t.tap("setting_mc1");
         t.f.wait(500);
         t.tap("settingPanels.Contact_Us");
       },
       "mailpop"},
      {"contact from elsewhere", [](Panels& t) { t.sh().ContactFun1(); }, "mailpop1"},
      {"rating", [](Panels& t) { t.sh().ratemepopfun(); }, "ratemepanel"},
      {"exit", [](Panels& t) { t.f.host->player().stage().backKey(); }, "exit_panel"},
      {"leave-app", [](Panels& t) { t.tap("promotion"); }, "askpanel"},
      {"deactivation", [](Panels& t) { t.f.host->player().stage().deactivate(); }, "popupMc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toTitle();
    c.open(*this);
    ClipPtr pop = at(c.popup);
    ASSERT_TRUE(pop->visible());
    EXPECT_EQ(sh().indexOf(pop.get()), static_cast<int>(sh().numChildren()) - 1) << "on top";
    // The backdrop covers the screen and is dimmed, not opaque and not clear.
    Rect b = pop->stageBounds();
    EXPECT_LE(b.x, 0);
    EXPECT_LE(b.y, 0);
    EXPECT_GE(b.x + b.w, 800);
    EXPECT_GE(b.y + b.h, 480);
    ASSERT_TRUE(pop->definition().look.fill);
    const uint32_t alpha = *pop->definition().look.fill >> 24;
    EXPECT_GT(alpha, 0x40u);
    EXPECT_LT(alpha, 0xffu);
    // A tap on the start button behind it reaches the pop-up, not the button.
    for (const char* behind : {"start_mc", "setting_mc1", "credit_btn"})
      EXPECT_TRUE(lands(centre(behind), c.popup)) << behind;
    tapAt(centre("start_mc"));
    EXPECT_EQ(sh().screen(), shell::kTitle);
  }
}

TEST_F(Panels, PanelsOpenedFromTheTitleLieOnTop) {
  toTitle();
  sh().LearderValue = 3;
  sh().goTo("selectionLevel");
  sh().goTo("Title");
  tap("credit_btn");
  EXPECT_EQ(sh().indexOf(at("creditpage").get()), static_cast<int>(sh().numChildren()) - 1);
  tap("creditpage.clbtn");
  tap("newsbtn");
  tap("setting_mc1");
  f.wait(500);
  EXPECT_GT(sh().indexOf(at("settingPanels").get()), sh().indexOf(at("Newspanel").get()));
  tap("settingPanels.privacy");
  EXPECT_EQ(sh().indexOf(at("privacy").get()), static_cast<int>(sh().numChildren()) - 1);
}

TEST_F(Panels, EveryTextFollowsTheLanguageWhenItsOwnerIsShown) {
  // French, chosen on the first start: every owner opened afterwards shows it throughout.
  toTitle(3);
  ASSERT_EQ(sh().Language, "french");
  sh().LearderValue = 3;
  sh().newgameswf = true;  // the news panel's new-game bar, with its label
  sh().newgameavailable = "YES";
  sh().goTo("selectionLevel");
  sh().goTo("Title");
  expectAllIn("titpagemc", "french");
  tap("setting_mc1");
  f.wait(500);
  expectAllIn("settingPanels", "french");  // musicTxt, effectsTxt, followTxt among them
  for (const char* tab : {"S2", "S3", "S1"}) {
    tap(std::string("settingPanels.") + tab);
    expectAllIn("settingPanels", "french");
  }
  tap("settingPanels.privacy");
  expectAllIn("privacy", "french");
  tap("privacy.cls");
  tap("settingPanels.Contact_Us");
  expectAllIn("mailpop", "french");
  tap("mailpop.btnClose");
  tap("settingPanels.close_btn");
  tap("newsbtn");
  ASSERT_TRUE(at("Newspanel.gamebar")->visible());
  expectAllIn("Newspanel", "french");  // the new-game label too
  tap("Newspanel.close_btn");

  // A second change, made from the settings: the panels that stay on the stage follow too.
  tap("setting_mc1");
  f.wait(500);
  tap("settingPanels.LangBtn");
  tap("Lmc.languagepanel_mc1.l4");
  tap("Lmc.languagepanel_mc1.Titlecontinue");
  ASSERT_EQ(sh().Language, "german");
  expectAllIn("settingPanels", "german");
  tap("settingPanels.close_btn");
  tap("newsbtn");
  expectAllIn("Newspanel", "german");
  tap("Newspanel.close_btn");
  tap("credit_btn");
  expectAllIn("creditpage", "german");
  tap("creditpage.clbtn");
  f.host->player().stage().backKey();
  expectAllIn("exit_panel", "german");
  f.host->player().stage().backKey();
  tap("promotion");
  expectAllIn("askpanel", "german");
  tap("askpanel.no");
  sh().ratemepopfun();
  expectAllIn("ratemepanel", "german");
  tap("ratemepanel.no");
  f.host->player().stage().deactivate();
  expectAllIn("popupMc", "german");  // tap_hint among them
  tap("popupMc");
  sh().pauseGame();
  expectAllIn("popupMc1", "german");
  tap("popupMc1.continu");
  sh().showModuleError("test", [] {});
  expectAllIn("moduleError", "german");  // the notice's own text is a localized text
  EXPECT_EQ(at("moduleError.txt")->text(), "Das Spiel konnte seine Daten nicht laden.");
}

TEST_F(Panels, EveryResetStateBuildsAnewWhatItsFirstStatePlaces) {
  // A state whose script goes straight back to state 1 rebuilds state 1's children only when it
  // places none of them itself: across both, the instances (and their old language) would stay.
  f.launch();
  for (const char* module : {"Main", "DesignPanel", "QUI"}) {
    SCOPED_TRACE(module);
    auto bytes = ModuleLoader::readFile(f.host->packagedPack(module));
    ASSERT_TRUE(bytes) << bytes.error();
    auto pack = pack::openPack(*bytes, module, f.host->modules().key());
    ASSERT_TRUE(pack) << pack.error();
    int resets = 0;
    for (const content::ClassDef& c : pack->content.classes) {
      for (const content::StateDef& s : c.states) {
        if (s.number == 1 || s.actions.size() != 1 || s.actions[0].verb != "gotoAndStop" ||
            s.actions[0].arg != "1")
          continue;
        ++resets;
        for (const content::ChildPlacement& p : c.children) {
          EXPECT_FALSE(p.fromState <= 1 && s.number <= p.toState)
              << c.name << ": child " << p.name << " spans the reset state " << s.number;
        }
      }
    }
    if (std::string(module) != "QUI") {
      EXPECT_GT(resets, 0);
    }
  }
}

TEST_F(Panels, HelpPanelsReturnFromTheirResetStateAtOnce) {
  toTitle();
  // The language panel's continue sends the hint and skip containers through state 2.
  for (const char* host : {"Hmc1", "Hmc2", "Smc1", "Lskip", "Wmc1", "Vmc1"}) {
    ClipPtr panel = at(host)->childAt(0);
    ASSERT_TRUE(panel) << host;
    EXPECT_EQ(panel->state(), 1) << host;
    panel->gotoAndStop(2);  // as the level-skip request does on every opening
    EXPECT_EQ(panel->state(), 1) << host;
    EXPECT_FALSE(panel->visible()) << host;
  }
}

TEST_F(Panels, TheNamedClipClassesBehaveAsTheirFirstStatesSay) {
  toTitle(9);  // Russian
  struct Case {
    const char* name;
    const char* language;  // the state shown, "" for none
    bool ownInput, childInput, playing;
  };
  const Case cases[] = {
      {"Symbol11copy14_142", "russian", false, false, false},
      {"Symbol1copy4_336", "russian", true, true, false},
      {"Symbol14copy2_323", "", false, false, true},
      {"Symbol29copy_199", "", false, false, false},
      {"Symbol4copy2_218", "", true, true, false},
      {"Symbol11copy5_166", "russian", false, false, false},
      {"Symbol13_102", "russian", false, false, false},
      {"Symbol38copy_360", "russian", false, true, false},
      {"Symbol13copy6_110", "", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipPtr clip = sh().getClass(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->className(), c.name);
    if (*c.language) {
      EXPECT_EQ(clip->label(), c.language);
    }
    EXPECT_EQ(clip->inputEnabled(), c.ownInput);
    EXPECT_EQ(clip->childInputEnabled(), c.childInput);
    EXPECT_EQ(clip->playing(), c.playing);
  }
  // The value label's figure passes touches on; its word is a localized text.
  ClipPtr price = sh().getClass("Symbol4copy2_218");
  EXPECT_TRUE(price->child("val")->ignoresTaps());
  EXPECT_EQ(price->child("txt2")->label(), "russian");
  // Where they stand: the title's play and episodes texts, the language panel's heading,
  // instruction, pointer and marks, the privacy pages, the pop-ups' cards.
  EXPECT_EQ(at("ptxt")->className(), "Symbol11copy5_166");
  EXPECT_EQ(at("txt1")->className(), "Symbol13_102");
  EXPECT_EQ(at("privacy.mc")->className(), "Symbol38copy_360");
  EXPECT_EQ(at("exit_panel.panel")->className(), "Symbol13copy6_110");
}

TEST_F(Panels, TheUiModulesRootIsKeptOnceItHasLoaded) {
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  ASSERT_TRUE(sh().uiModuleLoaded);
  ASSERT_TRUE(sh().commonObj);
  EXPECT_EQ(sh().commonObj->className(), "QUI");
  EXPECT_EQ(sh().commonObj->domain(), sh().sndAD);
}

}  // namespace
}  // namespace qm::testing
