// The settings panel, its sound switches and privacy pages, and the support mail.
#include <gtest/gtest.h>

#include "runtime/services/links.h"
#include "runtime/value/value.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

using services::FakeLinks;
using services::LinkKind;
using sound::SoundEntry;

// Checks the settings panel and what is reached from it by pressing its clips and reading the
// results from clip states, shell fields, the save file and the sound and link logs. SetUp runs
// start() before each test, so a body begins on the title screen with tab 1 open and both logs
// empty. Clips are addressed by dotted paths from the shell, which tap() turns into a pointer
// press and release at the clip's centre. Tests on the mail text call fixedDevice() before
// ContactDetails(), because the latter builds the text from those values.
struct Settings : ::testing::Test {
  ShellFixture f;

  // A start that has seen the language panel before, on to the title, settings open on tab 1.
  void start(std::vector<std::string> overrides = {}) {
    // May be called again inside a test to launch anew with other settings, as the address
    // encoding test does.
    f.launch(std::move(overrides));
    ASSERT_TRUE(f.until(shell::kMaintitle));
    // Both flags must be set while the start-up stands at kMaintitle, before it goes on to the
    // title, or a question could come up on the way.
    f.shell().LangPanelSaw = true;
    f.shell().playertype = true;  // chosen on an earlier start: no player-type question
    ASSERT_TRUE(f.until(shell::kTitle));
    f.wait(100);
    f.shell().onclicksetting();
    f.wait(500);  // the opening slide
    // The slide and the opening press leave entries of their own; clearing here lets the tests
    // compare exact counts.
    f.sound().clear();
    links().clear();
  }
  void SetUp() override { start(); }

  shell::AppShell& sh() { return f.shell(); }
  // An unknown path is recorded as a failure but still returns null. tap() checks for that; a line
  // that uses the result directly relies on the path existing.
  ClipPtr at(std::string_view path) {
    ClipPtr c = sh().find(path);
    EXPECT_TRUE(c) << path;
    return c;
  }
  void tap(std::string_view path) {
    ClipPtr c = at(path);
    if (!c) return;
    auto p = c->stageBounds().centre();
    f.host->player().stage().pointerDown(p);
    f.host->player().stage().pointerUp(p);
  }
  FakeLinks& links() { return dynamic_cast<FakeLinks&>(f.host->links()); }
  // Counts plays of one class on every channel since the last clear. Each comparison adds 0 or 1,
  // and stop entries do not count.
  int plays(const std::string& cls) {
    int n = 0;
    for (const auto& e : f.sound().entries())
      n += e.kind == SoundEntry::Kind::Play && e.className == cls;
    return n;
  }
  // Reads the stored file rather than the shell's field, so it shows that a change was really
  // saved. A missing file, broken JSON or a value that is no record all give an empty Value.
  Value savedKey(const std::string& key) {
    auto text = f.host->storage().readText("quillmere.conf");
    if (!text) return Value();
    auto v = fromJson(*text);
    return v && v->isRecord() ? v->record()->get(key) : Value();
  }
  // Fixed device and version values, so a mail link reads the same on every machine.
  void fixedDevice() {
    sh().deviceDetailsRead = true;
    sh().MyOS = "Linux";
    sh().MyManufacturer = "Desktop";
    sh().MyModel = "PC";
    sh().version = "2.6";
  }
};

TEST_F(Settings, OpensOnTabOneAndASecondPressOnlyClicks) {
  ClipPtr p = at("settingPanels");
  EXPECT_TRUE(p->visible());
  EXPECT_EQ(p->state(), 1);
  // A tab button in state 2 is the selected one; the others stay in state 1.
  EXPECT_EQ(at("settingPanels.S1")->state(), 2);
  EXPECT_EQ(at("settingPanels.S2")->state(), 1);
  EXPECT_TRUE(at("settingPanels.close_btn")->hasHandler(EventType::Press, "closeFun22"));
  // The panel is already open, so only the click may sound: one arrowsnd, and no panelpop as for a
  // new opening.
  sh().onclicksetting();
  EXPECT_EQ(plays("arrowsnd"), 1);
  EXPECT_EQ(plays("panelpop"), 0);
  tap("settingPanels.close_btn");
  EXPECT_FALSE(p->visible());
}

TEST_F(Settings, MusicOffStopsEverySoundAtOnceAndIsSaved) {
  // Music has to be playing first, or the silence checked below would prove nothing.
  ASSERT_TRUE(f.sound().playing(std::string(sound::kMusicChannel)));
  tap("settingPanels.btnMute");
  EXPECT_EQ(at("settingPanels.btnMute")->state(), 2);
  EXPECT_FALSE(sh().bgsoundon);
  bool stoppedAll = false;
  for (const auto& e : f.sound().entries()) stoppedAll |= e.kind == SoundEntry::Kind::StopAll;
  EXPECT_TRUE(stoppedAll);
  EXPECT_TRUE(f.sound().playingChannels().empty());  // the click included
  EXPECT_EQ(savedKey("bgsoundon"), Value(false));

  f.sound().clear();
  tap("settingPanels.btnMute");
  EXPECT_EQ(at("settingPanels.btnMute")->state(), 1);
  EXPECT_EQ(f.sound().playing(std::string(sound::kMusicChannel)), "bgSnd");
  EXPECT_EQ(savedKey("bgsoundon"), Value(true));

  // The switch shows the flag when tab 1 is set up again, also after a restart.
  tap("settingPanels.btnMute");
  // Launches again over the same save folder with music just switched off, so the flag has to come
  // back from the file.
  f.launch();
  ASSERT_TRUE(f.until(shell::kMaintitle));
  sh().LangPanelSaw = true;
  ASSERT_TRUE(f.until(shell::kTitle));
  EXPECT_FALSE(f.sound().playing(std::string(sound::kMusicChannel)));
  sh().onclicksetting();
  // State 2 is the off position. Nothing was pressed since the restart, so it can only come from
  // the restored flag.
  EXPECT_EQ(at("settingPanels.btnMute")->state(), 2);
}

TEST_F(Settings, EffectsSwitchMutesTheCuesThatFollowAndSoundsItsOwnComingOn) {
  struct Step {
    int switchState;
    bool effects;
    int clicks;  // cues heard for the press
  };
  // Off: its click is heard before the switch. On: the press is silent until the switch comes
  // on, then its click sounds.
  for (Step s : {Step{2, false, 1}, Step{1, true, 1}, Step{2, false, 1}}) {
    // The switch begins on, and three presses take it off, on and off again. The odd number leaves
    // effects off for the silence check after the loop.
    f.sound().clear();
    tap("settingPanels.btnMute1");
    EXPECT_EQ(at("settingPanels.btnMute1")->state(), s.switchState);
    EXPECT_EQ(sh().effctsound, s.effects);
    EXPECT_EQ(plays("arrowsnd"), s.clicks);
    EXPECT_EQ(savedKey("effctsound"), Value(s.effects));
  }
  f.sound().clear();
  tap("settingPanels.S2");  // any button's cue
  sh().Playsound("panelpop");
  // The whole log must be empty, not just free of these two cues: with effects off a cue never
  // gets as far as the sound log.
  EXPECT_TRUE(f.sound().entries().empty());
  EXPECT_TRUE(sh().bgsoundon);  // music untouched
}

TEST_F(Settings, TabOneShowsConsentAndAccountButtonsByState) {
  struct Case {
    bool consent;
  };
  for (Case c : {Case{false}, Case{true}}) {
    sh().consent_showed = c.consent;
    // Leaving tab 1 and coming back sets it up again, which is when the changed consent flag
    // reaches the button.
    tap("settingPanels.S2");
    tap("settingPanels.S1");
    EXPECT_EQ(at("settingPanels")->state(), 1);
    EXPECT_EQ(at("settingPanels.test_btn")->visible(), c.consent);
  }
  // No game service on this platform: the sign-in button shows, the account switch does not.
  EXPECT_TRUE(at("settingPanels.gplayLogin")->visible());
  EXPECT_FALSE(at("settingPanels.switchAcc")->visible());
  EXPECT_EQ(at("settingPanels.S1")->state(), 2);
}

TEST_F(Settings, TabsSwitchAndTheirLinksOpen) {
  struct Case {
    const char* tab;
    int state;
    const char* button;
    const char* setting;
  };
  // The second row presses S2 while that tab is already open, so a repeated press must keep it
  // selected and its links working.
  for (Case c : {Case{"S2", 2, "C1", "social.facebook_url"},
                 Case{"S2", 2, "C4", "social.whatsapp_channel_url"},
                 Case{"S1", 1, "instakzr", "social.instagram_url"},
                 Case{"S3", 3, "reach.tweetkzr", "social.twitter_url"}}) {
    SCOPED_TRACE(c.button);
    tap(std::string("settingPanels.") + c.tab);
    EXPECT_EQ(at("settingPanels")->state(), c.state);
    // Exactly one button may be selected. For "S2" the expected states are 1, 2, 1.
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(at("settingPanels.S" + std::to_string(n))->state(),
                std::string(c.tab) == "S" + std::to_string(n) ? 2 : 1);
    // Clearing before the press makes entry 0 the link of this button and not of an earlier row.
    links().clear();
    tap(std::string("settingPanels.") + c.button);
    ASSERT_EQ(links().opened().size(), 1u);
    EXPECT_EQ(links().opened()[0].url, sh().setting(c.setting));
  }
}

TEST_F(Settings, TabThreeOffersTheUpdateOnlyForANewerVersion) {
  struct Case {
    const char* installed;
    const char* announced;
    bool offered;
  };
  // Of these pairs only 2.7 over 2.6 is offered; an equal version and the three-part 2.7.1 are
  // not.
  for (Case c :
       {Case{"2.6", "2.7", true}, Case{"2.6", "2.6", false}, Case{"2.6", "2.7.1", false}}) {
    SCOPED_TRACE(c.announced);
    sh().CurrentVer = c.installed;
    sh().version1 = c.announced;
    // From the second round on tab 3 is already open, so going by way of tab 1 makes it set itself
    // up with the new version pair.
    tap("settingPanels.S1");
    tap("settingPanels.S3");
    EXPECT_FALSE(at("settingPanels.gamebar")->visible());
    EXPECT_TRUE(at("settingPanels.reach")->visible());  // no new game: the contact links
    EXPECT_EQ(at("settingPanels.updtxt")->state(), c.offered ? 2 : 1);
    EXPECT_DOUBLE_EQ(at("settingPanels.updatemc")->alpha(), c.offered ? 1.0 : 0.3);
    links().clear();
    // Without an offer the button is dimmed to 0.3 but still visible, so it is pressed as well to
    // show that it opens nothing.
    tap("settingPanels.updatemc");
    EXPECT_EQ(links().opened().size(), c.offered ? 1u : 0u);
  }
}

TEST_F(Settings, PrivacyPagesTurnOneWayAtATimeAndReopenOnPageOne) {
  tap("settingPanels.privacy");
  ClipPtr pop = at("privacy");
  ClipPtr pages = at("privacy.mc");
  EXPECT_TRUE(pop->visible());
  // Page one stands at x 112. The pages lie side by side in one clip and a turn moves it by 607,
  // so page two stands at 112 - 607 = -495.
  EXPECT_DOUBLE_EQ(pages->x(), 112);
  EXPECT_TRUE(at("privacy.nxt")->visible());
  EXPECT_FALSE(at("privacy.prev")->visible());

  tap("privacy.nxt");
  EXPECT_FALSE(at("privacy.nxt")->visible());
  EXPECT_FALSE(at("privacy.prev")->visible());  // never a turning button during a turn
  // Long enough for the turn to finish; only then is the position exact and the button for the way
  // back shown.
  f.wait(600);
  EXPECT_DOUBLE_EQ(pages->x(), 112 - 607);
  EXPECT_TRUE(at("privacy.prev")->visible());
  tap("privacy.prev");
  f.wait(600);
  EXPECT_DOUBLE_EQ(pages->x(), 112);
  EXPECT_TRUE(at("privacy.nxt")->visible());

  tap("privacy.nxt");
  f.wait(600);
  // Closed on page two on purpose: reopening must put the pages back from -495 to 112 and hide the
  // back button again.
  tap("privacy.cls");
  EXPECT_FALSE(pop->visible());
  // Closing also takes the listener off the hidden button.
  EXPECT_FALSE(at("privacy.nxt")->hasHandler(EventType::Click, "NextPage"));
  tap("settingPanels.privacy");
  EXPECT_DOUBLE_EQ(pages->x(), 112);
  EXPECT_FALSE(at("privacy.prev")->visible());
}

TEST_F(Settings, TheLanguageButtonLeadsToThePanelAndBackToTheseSettings) {
  tap("settingPanels.LangBtn");
  EXPECT_EQ(sh().screen(), shell::kLangBg);
  EXPECT_TRUE(sh().setlangvar);
  EXPECT_FALSE(at("settingPanels")->visible());  // the language panel is not covered
  ClipPtr lmc = at("Lmc");
  // The panel is taken as the last, topmost child of Lmc and has no path here, so the fixture's
  // tap() cannot reach it and press() takes the clip itself.
  ClipPtr panel = lmc->childAt(lmc->numChildren() - 1);
  auto press = [&](const ClipPtr& c) {
    auto p = c->stageBounds().centre();
    f.host->player().stage().pointerDown(p);
    f.host->player().stage().pointerUp(p);
  };
  press(panel->child("l3"));
  press(panel->child("Titlecontinue"));
  // Continuing returns to the title with the settings open again, and not to the next step of a
  // first start.
  EXPECT_EQ(sh().screen(), shell::kTitle);
  EXPECT_TRUE(at("settingPanels")->visible());
  EXPECT_EQ(at("settingPanels")->state(), 1);
  EXPECT_EQ(at("settingPanels.LangBtn.txt")->label(), "french");
  // setlangvar marks that the panel was entered from the settings; it has to be cleared on the way
  // back, or a later visit would still carry the mark.
  EXPECT_FALSE(sh().setlangvar);
}

// ---- the support mail ----

TEST_F(Settings, TheMailBodyHasTwelveLinesInEveryLanguage) {
  fixedDevice();
  sh().MyOS = "";  // a build without device values: the labels end their lines
  // Language numbers run from 1 to 26, and languageKey() turns each into the name that
  // ContactDetails() looks at.
  for (int n = 1; n <= 26; ++n) {
    sh().Language = std::string(shell::AppShell::languageKey(n));
    SCOPED_TRACE(sh().Language);
    sh().ContactDetails();
    std::vector<std::string> lines;
    std::string line;
    // Lines are pushed only at a break, so one is appended; without it the last line would be lost
    // and 11 counted instead of 12.
    for (char c : sh().MySpecs + "\n") {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    ASSERT_EQ(lines.size(), 12u);
    // The layout is three device lines, a blank, the greeting, a blank, game and version, a blank,
    // and three lines for the player to fill in.
    for (int empty : {3, 5, 8}) EXPECT_EQ(lines[empty], "");
    EXPECT_EQ(lines[0].back(), ' ');  // the OS label, nothing after it
    EXPECT_NE(lines[6].find(sh().GameName), std::string::npos);
    EXPECT_NE(lines[7].find("2.6"), std::string::npos);  // the app's own version
    EXPECT_FALSE(sh().subj.empty());
    // MyMess, the part the player completes, must be the very end of MySpecs.
    EXPECT_EQ(sh().MySpecs.substr(sh().MySpecs.size() - sh().MyMess.size()), sh().MyMess);
    const bool initials =
        lines[4].find("KZR") != std::string::npos || lines[4].find("kzr") != std::string::npos;
    EXPECT_EQ(initials, sh().Language != "korean" && sh().Language != "hindi");
  }
}

TEST_F(Settings, TheContactPopUpsMailButtonOpensTheExactLink) {
  fixedDevice();
  sh().ContactDetails();
  tap("settingPanels.Contact_Us");
  EXPECT_TRUE(at("mailpop")->visible());
  EXPECT_EQ(at("mailpop.txt")->label(), "english");
  tap("mailpop.mailkzr");
  ASSERT_EQ(links().opened().size(), 1u);
  EXPECT_EQ(links().opened()[0].kind, LinkKind::Mail);
  // In the addresses @ and the commas between them stay plain. In subject and body a space becomes
  // %20, a slash %2F, a colon %3A and a line break %0D%0A.
  EXPECT_EQ(links().opened()[0].url,
            "mailto:support@example.com"
            "?cc=support2@example.com,support3@example.com,support4@example.com"
            "&subject=Regarding%20Issue%2FFeedback"
            "&body=Device%20OS%20%3A%20Linux%0D%0ADevice%20Manufacturer%20%3A%20Desktop%0D%0A"
            "Device%20Model%20%3A%20PC%0D%0A%0D%0AHello%20KZR%2C%0D%0A%0D%0A"
            "Game%3A%20Quillmere%0D%0AFor%20Version%3A%202.6%0D%0A%0D%0A"
            "Write%20Your%20Issue%20%3A%20%0D%0AFor%20Level%3A%20%0D%0AComment%20%3A%20");
  EXPECT_EQ(plays("arrowsnd"), 2);  // opening and the mail button

  tap("mailpop.btnClose");
  EXPECT_FALSE(at("mailpop")->visible());
}

TEST_F(Settings, AddressesAndLettersOutsideAsciiAreEncoded) {
  // Each address holds a character with a meaning of its own in a link. A bare & would end the cc
  // field, for example, and a bare ? or space would break the address.
  start({"support.mail=help+desk@example.org", "support.cc.1=a&b@example.org",
         "support.cc.2=c?d@example.org", "support.cc.3=e f@example.org"});
  fixedDevice();
  sh().Language = "russian";
  sh().ContactDetails();
  const std::string link = sh().mailtoLink();
  // Cuts the link at the subject so that only the addresses are compared: + becomes %2B, & %26, ?
  // %3F and a space %20.
  EXPECT_EQ(link.substr(0, link.find("&subject=")),
            "mailto:help%2Bdesk@example.org"
            "?cc=a%26b@example.org,c%3Fd@example.org,e%20f@example.org");
  // "Проблема/отзыв" in UTF-8.
  EXPECT_NE(link.find("&subject=%D0%9F%D1%80%D0%BE%D0%B1%D0%BB%D0%B5%D0%BC%D0%B0%2F"
                      "%D0%BE%D1%82%D0%B7%D1%8B%D0%B2&body="),
            std::string::npos);
  const std::string allowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%@,?&=:";
  // Anything outside this set, such as a raw Cyrillic byte or a space, would be found here and the
  // link printed.
  EXPECT_EQ(link.find_first_not_of(allowed), std::string::npos) << link;
  // A blank line written with bare LF would show as %0A%0A; with CR LF it reads %0D%0A%0D%0A.
  EXPECT_EQ(link.find("%0A%0A"), std::string::npos);  // every break is CR LF
}

TEST_F(Settings, AMailAfterALanguageChangeIsInTheNewLanguage) {
  tap("settingPanels.LangBtn");
  ClipPtr lmc = at("Lmc");
  ClipPtr panel = lmc->childAt(lmc->numChildren() - 1);
  // l9 picks Russian and Titlecontinue confirms it. The bounds are read anew for each button, just
  // before its press.
  for (const char* b : {"l9", "Titlecontinue"}) {
    auto p = panel->child(b)->stageBounds().centre();
    f.host->player().stage().pointerDown(p);
    f.host->player().stage().pointerUp(p);
  }
  ASSERT_EQ(sh().screen(), shell::kTitle);
  // The test never calls ContactDetails() itself, so the language change must have rebuilt the
  // subject.
  EXPECT_EQ(sh().subj, "Проблема/отзыв");
  EXPECT_EQ(sh().GameName, sh().setting("game.display_name.russian"));
  links().clear();
  sh().ContactFun1();
  EXPECT_TRUE(at("mailpop1")->visible());
  EXPECT_EQ(at("mailpop1.txt")->label(), "russian");
  tap("mailpop1.mailkzr");
  ASSERT_EQ(links().opened().size(), 1u);
  EXPECT_NE(links().opened()[0].url.find("&subject=%D0%9F"), std::string::npos);

  tap("mailpop1.btnClose");

  // The privacy page's contact link rebuilds the mail first.
  sh().Language = "german";
  // German is set directly, with no panel and no rebuild, so the mail fields still hold the
  // Russian text until the link is pressed.
  links().clear();
  tap("settingPanels.privacy");
  tap("privacy.nxt");
  // The contact link is on page two, so the turn has to end before it can be pressed where it
  // comes to rest.
  f.wait(600);
  tap("privacy.mc.ct");
  ASSERT_EQ(links().opened().size(), 1u);
  // The closing & shows that the subject ends there, with nothing left over from the Russian one.
  EXPECT_NE(links().opened()[0].url.find("&subject=Problem%2FFeedback&"), std::string::npos);
}

TEST_F(Settings, TheContactPopUpsSocialButtonsOpenTheirPages) {
  sh().ContactFun2();
  struct Case {
    const char* button;
    const char* setting;
  };
  for (Case c :
       {Case{"fbkzr", "social.facebook_url"}, Case{"instakzr", "social.instagram_url"},
        Case{"tweetkzr", "social.twitter_url"}, Case{"Wappkzr", "social.whatsapp_chat_url"}}) {
    links().clear();
    tap(std::string("mailpop1.") + c.button);
    ASSERT_EQ(links().opened().size(), 1u) << c.button;
    EXPECT_EQ(links().opened()[0].url, sh().setting(c.setting));
    // Opening a link leaves the pop-up in place, which also lets the next row press its button
    // without opening it again.
    EXPECT_TRUE(at("mailpop1")->visible());
  }
}

}  // namespace
}  // namespace qm::testing
