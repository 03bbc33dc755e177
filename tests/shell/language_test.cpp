// The language panel: first start, picks, continue, and a language change during an episode.
#include <gtest/gtest.h>

#include "runtime/value/value.h"
#include "shell/episode_container.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

// Goes through the stage with a press and a release at the clip's centre, so hit testing decides
// which clip gets the tap. A null clip fails the assertion and returns before it is dereferenced,
// but this leaves only the helper: the calling test runs on.
void tap(ShellFixture& f, const ClipPtr& c) {
  ASSERT_TRUE(c);
  auto p = c->stageBounds().centre();
  f.host->player().stage().pointerDown(p);
  f.host->player().stage().pointerUp(p);
}

// Takes the last child of "Lmc", the one added most recently, and null when "Lmc" is absent or has
// no children. Tests ask again after a screen change instead of holding on to an earlier pointer.
ClipPtr langPanel(ShellFixture& f) {
  ClipPtr lmc = f.shell().panel("Lmc");
  return lmc && lmc->numChildren() ? lmc->childAt(lmc->numChildren() - 1) : nullptr;
}

// The buttons showing state 2.
std::vector<int> marked(const ClipPtr& panel) {
  // Numbers are collected in ascending order over l1 to l26, so comparing with a one-element
  // vector proves both that the button is marked and that no other is. All 26 children must exist,
  // as each is dereferenced.
  std::vector<int> out;
  for (int n = 1; n <= 26; ++n)
    if (panel->child("l" + std::to_string(n))->state() == 2) out.push_back(n);
  return out;
}

// Counts over the whole sound log, earlier taps included, so a test compares the count before and
// after its own tap.
int clicks(ShellFixture& f) {
  int n = 0;
  for (const auto& e : f.sound().entries())
    n += e.kind == sound::SoundEntry::Kind::Play && e.className == "arrowsnd";
  return n;
}

// Reads the stored file rather than the shell's in-memory record, which shows that the key was
// really written. A missing file, text that doesn't parse and a root that isn't a record all give
// a default Value.
Value rootFileKey(ShellFixture& f, const std::string& key) {
  auto text = f.host->storage().readText("quillmere.conf");
  if (!text) return Value();
  auto v = fromJson(*text);
  return v && v->isRecord() ? v->record()->get(key) : Value();
}

// Each test starts on the language panel of a fresh launch. If that screen is never reached, the
// fatal failure here keeps the test body from running.
struct LanguagePanel : ::testing::Test {
  ShellFixture f;
  void SetUp() override {
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    f.wait(50);
  }
};

TEST_F(LanguagePanel, FirstStartMarksEnglishAndContinueLeadsToTheTitleForGood) {
  ClipPtr panel = langPanel(f);
  ASSERT_TRUE(panel);
  EXPECT_EQ(marked(panel), std::vector<int>{1});
  EXPECT_EQ(panel->child("lang_btn")->label(), "english");

  tap(f, panel->child("Titlecontinue"));
  auto& sh = f.shell();
  EXPECT_EQ(sh.screen(), shell::kTitle);
  EXPECT_EQ(sh.Language, "english");
  // English is marked by default, but continuing without a pick leaves the stored position empty.
  EXPECT_EQ(sh.Langstr, "");
  EXPECT_TRUE(sh.LangPanelSaw);
  EXPECT_TRUE(sh.sharedobj3->get("LangPanelSaw").toBool());
  // The title's entry wrote the record, so the next start skips the panel.
  EXPECT_TRUE(rootFileKey(f, "LangPanelSaw").toBool());

  f.launch();
  // Checks the screen at each step of 5, up to 20000, because waiting for the title alone would
  // miss a panel that showed briefly on the way.
  for (int t = 0; t < 20000 && f.shell().screen() != shell::kTitle; t += 5) {
    ASSERT_NE(f.shell().screen(), shell::kLangBg);
    f.wait(5);
  }
  EXPECT_EQ(f.shell().screen(), shell::kTitle);
}

TEST_F(LanguagePanel, APickSetsTheLanguageMarksOneButtonAndSwitchesThePanelTexts) {
  struct Case {
    int n;
    const char* key;
  };
  // English comes twice in a row to cover picking the button that is already marked; 26 is the
  // last button.
  for (Case c : {Case{9, "russian"}, Case{26, "hindi"}, Case{12, "chineseT"}, Case{1, "english"},
                 Case{1, "english"}}) {
    SCOPED_TRACE(c.n);
    ClipPtr panel = langPanel(f);
    const int before = clicks(f);
    tap(f, panel->child("l" + std::to_string(c.n)));
    auto& sh = f.shell();
    EXPECT_EQ(sh.Language, c.key);
    EXPECT_EQ(sh.Langstr, std::to_string(c.n));
    EXPECT_EQ(sh.str3, c.n);
    EXPECT_EQ(sh.sharedobj3->get("Language").toText(), c.key);
    // The shell holds the position as text, "9" for Russian, while the record must hold it as a
    // number.
    EXPECT_TRUE(sh.sharedobj3->get("Langstr").isNumeric());
    EXPECT_EQ(sh.sharedobj3->get("Langstr").toInt(), c.n);
    EXPECT_EQ(sh.sharedobj3->get("str3").toInt(), c.n);
    EXPECT_EQ(marked(panel), std::vector<int>{c.n});
    for (const char* t : {"lang_btn", "_atext", "Titlecontinue.txt1"})
      EXPECT_EQ(panel->find(t)->label(), c.key) << t;
    EXPECT_EQ(clicks(f), before + 1);  // picking the marked language again clicks again
    EXPECT_EQ(sh.screen(), shell::kLangBg);
  }
}

TEST_F(LanguagePanel, APanelBuiltLaterMarksTheStoredPickInItsLanguage) {
  tap(f, langPanel(f)->child("l9"));
  tap(f, langPanel(f)->child("Titlecontinue"));
  ASSERT_EQ(f.shell().screen(), shell::kTitle);
  f.shell().goTo("LangBg");
  ClipPtr panel = langPanel(f);
  EXPECT_EQ(marked(panel), std::vector<int>{9});
  EXPECT_EQ(panel->child("_atext")->label(), "russian");
  EXPECT_EQ(panel->find("Titlecontinue.txt1")->label(), "russian");
}

TEST_F(LanguagePanel, AStoredPositionNamingNoButtonMarksEnglish) {
  auto& sh = f.shell();
  sh.goTo("Title");
  // One past the last button, l26. It is set while the title is showing, so the panel meets it on
  // entering "LangBg".
  sh.Langstr = "27";
  sh.goTo("LangBg");
  EXPECT_EQ(marked(langPanel(f)), std::vector<int>{1});
}

// An engine stand-in: getAccess takes the scene back to "start", as the room engine does.
struct StubEpisode : engine::EpisodeContainer {
  // One entry per handover, language then episode number, as in "french/3".
  std::vector<std::string> access;
  void getAccess(shell::AppShell&, const std::string& language, int episode) override {
    access.push_back(language + "/" + std::to_string(episode));
    scene->gotoAndStop(std::string_view("start"));
  }
  void resets() override {}
  void removel() override {}
  void SupFun() override {}
  void funActionTaskCompleted() override {}
  void gamesound() override {}
  void playsound(const std::string&) override {}
  void updateCoins() override {}
  void enabletrue() override {}
  void timerfun() override {}
  ClipPtr gameMc() const override { return scene; }
  ClipPtr scene;
};

TEST_F(LanguagePanel, ALanguageChangeDuringAnEpisodeShowsTheEpisodeAgainInTheNewLanguage) {
  auto& sh = f.shell();
  tap(f, langPanel(f)->child("Titlecontinue"));
  tap(f, sh.panel("playerpopup")->child("p1"));  // the first start asks the player type
  DisplayContext* ctx = &f.host->player().context();
  ClipPtr root = Clip::make(ctx);
  auto gc = std::make_shared<StubEpisode>();
  ClipPtr look = Clip::make(ctx);
  // The stub is made directly instead of by Clip::make, so it is initialised here with the context
  // and a plain clip's module and definition.
  gc->initFromClass(ctx, look->module(), &look->definition(), {});
  gc->setName("gamecontainer");
  root->addChild(gc);
  gc->scene = Clip::make(ctx, 3, {"start", "main1", "empty"});
  gc->addChild(gc->scene);
  // Only the first three of the 26 states are named; "french" is the third, the language of button
  // l3.
  ClipPtr title = Clip::make(ctx, 26, {"english", "arabic", "french"});
  title->setName("Ttxt1");
  gc->scene->addChild(title);
  gc->scene->gotoAndStop(std::string_view("main1"));
  sh.goTo("game page");
  sh.panel("MC1")->addChild(root);
  sh.MainRefMc = root;
  sh.walkNO = 3;

  // Empties the log so that its first entry below comes from langfun and not from the earlier
  // taps.
  f.sound().clear();
  sh.langfun();
  EXPECT_EQ(sh.screen(), shell::kLangBg);
  EXPECT_FALSE(gc->visible());
  ASSERT_FALSE(f.sound().entries().empty());
  // The order matters: a stop-all after the click would cut the click off.
  EXPECT_EQ(f.sound().entries().front().kind, sound::SoundEntry::Kind::StopAll);
  EXPECT_EQ(f.sound().entries().back().className, "arrowsnd");
  // The episode is drawn above the panel, so once shown it covers it and takes the input.
  EXPECT_LT(sh.indexOf(sh.panel("Lmc").get()), sh.indexOf(sh.panel("MC1").get()));

  tap(f, langPanel(f)->child("l3"));
  tap(f, langPanel(f)->child("Titlecontinue"));
  // Continue leaves the screen at "LangBg" here; the episode is made visible again over the panel
  // instead of the shell going to another page.
  EXPECT_EQ(sh.screen(), shell::kLangBg);
  EXPECT_TRUE(gc->visible());
  EXPECT_EQ(gc->access, std::vector<std::string>{"french/3"});
  EXPECT_EQ(title->label(), "french");

  // A second request while still on "LangBg" shows the same panel with the new mark.
  sh.main_langfun();
  EXPECT_FALSE(gc->visible());
  EXPECT_EQ(marked(langPanel(f)), std::vector<int>{3});
}

}  // namespace
}  // namespace qm::testing
