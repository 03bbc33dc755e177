// The settings panel: three tabs, the music and effects switches, the privacy pages and the
// links behind its buttons.
#include <string>

#include "runtime/tween/tween.h"
#include "shell/app_shell.h"

namespace qm::shell {

namespace {

// A null clip is skipped, so callers can pass the result of child() or find() straight in. The key
// serves as a frame label: a text changes language by jumping to the frame of that name.
void toLanguage(const ClipPtr& clip, const std::string& key) {
  if (clip) clip->gotoAndStop(std::string_view(key));
}

// The id names the listener. Binding again under the same id adds no second one, which lets the
// tab set-up methods run on every drawing.
void onPress(const ClipPtr& clip, const char* id, std::function<void()> fn) {
  if (clip) clip->on(EventType::Press, id, [fn = std::move(fn)](const Event&) { fn(); });
}

void onClick(const ClipPtr& clip, const char* id, std::function<void()> fn) {
  if (clip) clip->on(EventType::Click, id, [fn = std::move(fn)](const Event&) { fn(); });
}

void show(const ClipPtr& clip, bool visible) {
  if (clip) clip->setVisible(visible);
}

// A tab set up: the panel, when shown, above whatever opened meanwhile (the news panel's tab
// header switches it), and every text of the tab in the language.
void frontAndLocalized(AppShell& sh, const ClipPtr& panel) {
  // The panel must not be null; the callers return early without one. A hidden panel, or one whose
  // parent is not the shell itself, keeps its place in the stack.
  if (panel->visible() && panel->parent() == &sh) sh.bringToFront(panel.get());
  sh.localizeTexts(*panel);
}

}  // namespace

// ---- opening, tabs, closing ----

void AppShell::onclicksetting() {
  ClickSound();
  ClipPtr p = panel("settingPanels");
  // A press while the panel is open ends here; going on would restart the tween and throw the
  // player back to tab 1.
  if (!p || p->visible()) return;
  panelSoundFun();
  // The slide ends where it starts; its end arms the close button and marks tab 1.
  p->setX(kSettingsX);
  svc.player.tweens().start(p, TweenProp::X, kSettingsX, 0.4, Ease::ElasticOut,
                            [this] { setpanstop(); });
  // Does not wait for the tween: this call shows the panel, fills tab 1 and binds its buttons.
  settingFFun1();
}

void AppShell::setpanstop() {
  ClipPtr p = panel("settingPanels");
  if (!p || p->state() < 1 || p->state() > 3) return;
  if (auto close = p->child("close_btn"))
    close->on(EventType::Press, "closeFun22", [this](const Event&) { closeFun22(); });
  for (const char* t : {"S1", "S2", "S3"}) {
    if (auto tab = p->child(t)) {
      tab->gotoAndStop(1);
      toLanguage(tab->child("txt"), Language);
    }
  }
  // Has to follow the loop, which puts all three tabs on frame 1, the unmarked look; frame 2 is
  // the marked one.
  if (auto s1 = p->child("S1")) s1->gotoAndStop(2);
}

namespace {

// The tab buttons: all unmarked with their texts at the language, bound, then `current` marked.
void setTabs(AppShell& sh, Clip& p, int current) {
  for (int n = 1; n <= 3; ++n) {
    ClipPtr tab = p.child("S" + std::to_string(n));
    if (!tab) continue;
    tab->gotoAndStop(1);
    toLanguage(tab->child("txt"), sh.Language);
    // One handler serves the three tabs and tells them apart by clip name. It holds the shell by
    // reference, so the shell must outlive the binding.
    tab->on(EventType::Press, "settframefun", [&sh](const Event& e) { sh.settframefun(e); });
  }
  if (auto tab = p.child("S" + std::to_string(current))) tab->gotoAndStop(2);
}

}  // namespace

void AppShell::settframefun(const Event& e) {
  if (!e.currentTarget) return;
  const std::string& name = e.currentTarget->name();
  // The name check keeps the digit in range: for "S2", '2' - '0' gives 2. A clip with another name
  // opens no tab.
  if (name == "S1" || name == "S2" || name == "S3") settingTab(name[1] - '0');
}

void AppShell::settingTab(int n) {
  ClickSound();
  ClipPtr p = panel("settingPanels");
  if (!p) return;
  // The frame has to change before the set-up, because settingFFun2 and settingFFun3 look up their
  // children without moving the panel themselves. settingFFun1 goes to frame 1 on its own, since
  // onclicksetting calls it directly.
  p->gotoAndStop(n);
  setTabs(*this, *p, n);
  if (n == 1) settingFFun1();
  if (n == 2) settingFFun2();
  if (n == 3) settingFFun3();
}

void AppShell::settingFFun1() {
  ClipPtr p = panel("settingPanels");
  if (!p) return;
  p->setVisible(true);
  p->gotoAndStop(1);
  if (ClipPtr consent = p->child("test_btn")) {
    consent->setVisible(consent_showed);
    if (consent_showed) {
      toLanguage(consent->child("txt"), Language);
      onClick(consent, "ShowFun", [this] { online().ShowFun(*this); });
    }
  }
  if (ClipPtr badge = p->child("exm")) {
    badge->setVisible(newsBadgeShown());
    if (!badge->visible()) badge->gotoAndStop(1);
  }
  setTabs(*this, *p, 1);

  onClick(p->child("LoadcloudSave"), "CheckSnapShots", [this] { online().CheckSnapShots(*this); });
  onClick(p->child("switchAcc"), "SwitchBetweenAccounts", [this] { SwitchBetweenAccounts(); });
  onClick(p->child("gplayLogin"), "login", [this] { online().login(*this); });
  onClick(p->child("privacy"), "privacyfun", [this] { privacyfun(); });
  // Mind the names: effectfun, on btnMute, switches the music, and effectfun1, on btnMute1,
  // switches the effects.
  onPress(p->child("btnMute"), "effectfun", [this] { effectfun(); });
  onPress(p->child("btnMute1"), "effectfun1", [this] { effectfun1(); });
  onPress(p->child("rate_mc"), "onClikt", [this] { onClikt(); });
  onPress(p->child("Contact_Us"), "onShare", [this] { onShare(); });
  onPress(p->child("LangBtn"), "gotoLanguage", [this] { gotoLanguage(); });

  // One of sign-in and account switch shows; without a game service neither leads anywhere.
  const bool supported = online().gameServiceSupported(*this);
  // Without a game service the sign-in state is not asked for and signedIn is false, so gplayLogin
  // shows and switchAcc hides, as for a signed-out player.
  const bool signedIn = supported && online().isSignedIn(*this);
  show(p->child("gplayLogin"), !signedIn);
  show(p->child("switchAcc"), signedIn);

  for (const char* b :
       {"LangBtn", "LoadcloudSave", "privacy", "gplayLogin", "switchAcc", "test_btn", "rate_mc"})
    if (ClipPtr c = p->child(b)) toLanguage(c->child("txt"), Language);
  // bgsoundcheck and effectsoundcheck go by the frame of the switch, so it must match the flag
  // before a press. A stale switch would make the press store the value the flag already has.
  soundFFun();
  if (auto close = p->child("close_btn"))
    close->on(EventType::Press, "closeFun22", [this](const Event&) { closeFun22(); });

  onClick(p->child("mailkzr"), "EmailKzr", [this] { EmailKzr(); });
  onClick(p->child("fbkzr"), "FbKzr", [this] { FbKzr(); });
  onClick(p->child("instakzr"), "InstaKzr", [this] { InstaKzr(); });
  onClick(p->child("tweetkzr"), "TweetKzr", [this] { TweetKzr(); });
  onClick(p->child("watsappkzr"), "WappFKzr1", [this] { WappFKzr1(); });
  frontAndLocalized(*this, p);
}

// Expects the panel to stand on frame 2 already and to be visible; neither is set here.
void AppShell::settingFFun2() {
  ClipPtr p = panel("settingPanels");
  if (!p) return;
  setTabs(*this, *p, 2);
  if (ClipPtr badge = p->child("exm")) {
    badge->setVisible(newsBadgeShown());
    if (!badge->visible()) badge->gotoAndStop(1);
  }
  onPress(p->child("C1"), "FbKzr1", [this] { FbKzr1(); });
  onPress(p->child("C2"), "InstaKzr1", [this] { InstaKzr1(); });
  onPress(p->child("C3"), "TweetKzr1", [this] { TweetKzr1(); });
  onPress(p->child("C4"), "WappFKzr1", [this] { WappFKzr1(); });
  frontAndLocalized(*this, p);
}

void AppShell::settingFFun3() {
  ClipPtr p = panel("settingPanels");
  if (!p) return;
  setTabs(*this, *p, 3);
  ClipPtr bar = p->child("gamebar");
  // Hidden first, so a bar left by an earlier drawing goes away once the new-game conditions no
  // longer hold.
  show(bar, false);
  if (bar && newgameswf && newgameavailable == "YES" && !get_now) {
    bar->setVisible(true);
    ClipPtr icon = online().iconmc(*this);
    if (ClipPtr holder = bar->child("ic"); icon && holder) holder->addChild(icon);
    onPress(bar->child("N1"), "gotonewgame", [this] { gotonewgame(); });
  }
  ClipPtr update = p->child("updatemc");
  ClipPtr updateText = p->child("updtxt");
  if (versionLower(CurrentVer, version1)) {
    if (updateText) updateText->gotoAndStop(2);
    if (update) update->setAlpha(1);  // dimmed by an earlier drawing without a newer version
    onPress(update, "updatenewversion", [this] { updatenewversion(); });
  } else {
    if (update) update->setAlpha(0.3);
    if (updateText) updateText->gotoAndStop(1);
  }
  // The contact buttons are set up when no new-game bar is on show, so this test has to come after
  // the bar's visibility is settled.
  if (!bar || !bar->visible()) {
    ClipPtr reach = p->child("reach");
    show(reach, true);
    if (reach) {
      show(reach->child("mailkzr"), true);
      onClick(reach->child("mailkzr"), "EmailKzr", [this] { EmailKzr(); });
      onClick(reach->child("fbkzr"), "FbKzr", [this] { FbKzr(); });
      onClick(reach->child("instakzr"), "InstaKzr", [this] { InstaKzr(); });
      onClick(reach->child("tweetkzr"), "TweetKzr", [this] { TweetKzr(); });
      onClick(reach->child("watsappkzr"), "WappFKzr1", [this] { WappFKzr1(); });
    }
  }
  frontAndLocalized(*this, p);
}

// Hides the panel and leaves its frame and listeners alone. The next opening then passes the
// visibility check in onclicksetting, and settingFFun1 returns to tab 1.
void AppShell::closeFun22() {
  ClickSound();
  show(panel("settingPanels"), false);
}

// ---- music and effects ----

namespace {

// The in-game menu's switch of the loaded episode, when its menu has been built.
ClipPtr episodeSwitch(AppShell& sh, const char* name) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  // With an episode loaded but its menu not yet built, the null result makes the two checks below
  // fall back on the stored flag, not on the settings panel's switch.
  if (!gc || !gc->settingMc) return nullptr;
  return gc->settingMc->child(name);
}

}  // namespace

void AppShell::soundFFun() {
  ClipPtr p = panel("settingPanels");
  if (!p) return;
  ClipPtr music = p->child("btnMute"), effects = p->child("btnMute1");
  if (music) music->gotoAndStop(bgsoundon ? 1 : 2);
  if (effects) effects->gotoAndStop(effctsound ? 1 : 2);
}

void AppShell::effectfun() {
  ClickSound();
  bgsoundcheck();
}

void AppShell::bgsoundcheck() {
  engine::EpisodeContainer* gc = gamecontainer();
  ClipPtr p = panel("settingPanels");
  // The switch shown decides, not the flag; an episode's own menu switch while one is loaded.
  ClipPtr sw = gc ? episodeSwitch(*this, "gbtnMute") : (p ? p->child("btnMute") : nullptr);
  const bool shownOn = sw ? sw->state() == 1 : bgsoundon;
  // For example, a switch at frame 1 gives shownOn true, so bgsoundon becomes false and the switch
  // moves to frame 2. Without a switch the flag is simply inverted.
  bgsoundon = !shownOn;
  if (sw) sw->gotoAndStop(bgsoundon ? 1 : 2);
  sharedobj3->set("bgsoundon", Value(bgsoundon));
  if (!bgsoundon) {
    svc.sound.stopAll();  // every sound playing now, effect cues included
  } else if (gc) {
    gc->gamesound();
  } else {
    // The flag must already be true here, because gamesound1 tests it before starting the looping
    // track.
    gamesound1();
  }
  MainStorage();
}

void AppShell::effectfun1() {
  // Heard when effects are on at the press and silent when they are off, since Playsound tests
  // effctsound. In the second case effectsoundcheck plays the click after the change, unless an
  // episode is loaded.
  ClickSound();
  effectsoundcheck();
}

void AppShell::effectsoundcheck() {
  engine::EpisodeContainer* gc = gamecontainer();
  ClipPtr p = panel("settingPanels");
  ClipPtr sw = gc ? episodeSwitch(*this, "gbtnMute1") : (p ? p->child("btnMute1") : nullptr);
  const bool shownOn = sw ? sw->state() == 1 : effctsound;
  // Cues already playing run on after a switch-off: Playsound tests the flag when a cue starts,
  // and no channel is stopped here.
  effctsound = !shownOn;
  if (sw) sw->gotoAndStop(effctsound ? 1 : 2);
  sharedobj3->set("effctsound", Value(effctsound));
  MainStorage();
  // Heard only now that effects are on again, so the player hears the switch come on.
  if (effctsound && !gc) ClickSound();
}

// Flips and stores the flag without touching the music or a switch, so anything heard or seen is
// left to the caller.
void AppShell::bgsoundvarcheck() {
  bgsoundon = !bgsoundon;
  sharedobj3->set("bgsoundon", Value(bgsoundon));
  MainStorage();
}

void AppShell::effectsoundvarcheck() {
  effctsound = !effctsound;
  sharedobj3->set("effctsound", Value(effctsound));
  MainStorage();
}

// ---- tab 1's other buttons ----

void AppShell::onClikt() {
  ClickSound();
  Ratingfun1();
}

void AppShell::onShare() {
  openContactPopup("mailpop");
}

void AppShell::ContactFun1() {
  openContactPopup("mailpop1");
}

void AppShell::ContactFun2() {
  openContactPopup("mailpop1");
}

void AppShell::gotoLanguage() {
  // The title reopens this panel after the language panel; until then it would cover it.
  show(panel("settingPanels"), false);
  show(panel("privacy"), false);
  goTo("LangBg");
  setlangvar = true;
  ClickSound();
}

void AppShell::SwitchBetweenAccounts() {
  // A signed-in player is signed out and no pop-up opens; the login pop-up is for players who are
  // not signed in or have no game service.
  if (online().gameServiceSupported(*this) && online().isSignedIn(*this)) {
    online().signout(*this);
    return;
  }
  ClipPtr login = panel("loginpopup");
  if (!login) return;
  for (const char* t : {"txt1", "txt2", "txt4", "loginBtn1.txt.txt3"})
    toLanguage(login->find(t), Language);
  showOnTop(login);
}

// ---- privacy pages ----

void AppShell::privacyfun() {
  ShowPrivacyPop();
}

void AppShell::ShowPrivacyPop() {
  ClickSound();
  ClipPtr pop = panel("privacy");
  if (!pop) return;
  show(pop->child("cls"), true);
  ClipPtr pages = pop->child("mc");
  toLanguage(pages, Language);
  toLanguage(pop->child("txt1"), Language);
  if (pages) {
    svc.player.tweens().cancel(pages.get(), TweenProp::X);  // a turn cut short by closing
    pages->setX(kPrivacyPage1X);
  }
  // NextPage hides this button, so a pop-up closed on the second page would otherwise reopen with
  // no way forward.
  show(pop->child("nxt"), true);
  AddPrivacyPopListeners();
}

void AppShell::AddPrivacyPopListeners() {
  // Called before the panel check, so the two texts outside the pop-up get the language even when
  // there is no privacy panel.
  LangChange();
  ClipPtr pop = panel("privacy");
  if (!pop) return;
  pop->setVisible(true);
  // Assumes the strip stands at the first page, where ShowPrivacyPop has just put it.
  show(pop->child("prev"), false);
  onClick(pop->child("nxt"), "NextPage", [this] { NextPage(); });
  onClick(pop->child("prev"), "PrevPage", [this] { PrevPage(); });
  onClick(pop->child("cls"), "ClsPopup", [this] { ClsPopup(); });
  onClick(pop->find("mc.ct"), "PrivacyCtFun", [this] { PrivacyCtFun(); });
  showOnTop(pop);
}

void AppShell::LangChange() {
  if (ClipPtr pop = panel("privacy")) {
    for (const char* t : {"txt1", "mc", "nxt", "prev"}) toLanguage(pop->child(t), Language);
    // The page texts live on past language changes, so they follow the strip each time.
    for (const char* t : {"mc.p1", "mc.p2", "mc.ct.txt"}) toLanguage(pop->find(t), Language);
  }
  toLanguage(find("newReleaseButton.txt1"), Language);
  toLanguage(find("NewDummy.txt2"), Language);
}

void AppShell::NextPage() {
  ClipPtr pop = panel("privacy");
  ClipPtr pages = pop ? pop->child("mc") : nullptr;
  if (!pages) return;
  // The target is counted from the strip's present x, so the button must be gone during the slide.
  // A second press half way would aim one and a half steps from the first page.
  show(pop->child("nxt"), false);
  svc.player.tweens().start(pages, TweenProp::X, pages->x() - kPrivacyPageStep, 0.5, Ease::QuadOut,
                            [this] { NxtComplete(); });
}

void AppShell::NxtComplete() {
  if (ClipPtr pop = panel("privacy")) show(pop->child("prev"), true);
}

void AppShell::PrevPage() {
  ClipPtr pop = panel("privacy");
  ClipPtr pages = pop ? pop->child("mc") : nullptr;
  if (!pages) return;
  show(pop->child("prev"), false);
  // Adds back the step NextPage took. The prev button appears when that slide has ended, so the
  // strip returns to its starting x.
  svc.player.tweens().start(pages, TweenProp::X, pages->x() + kPrivacyPageStep, 0.5, Ease::QuadOut,
                            [this] { PrevComplete(); });
}

void AppShell::PrevComplete() {
  if (ClipPtr pop = panel("privacy")) show(pop->child("nxt"), true);
}

void AppShell::ClsPopup() {
  show(panel("privacy"), false);
  removeListeners();
}

void AppShell::removeListeners() {
  ClipPtr pop = panel("privacy");
  if (!pop) return;
  // Each off call needs the same event type and id as the matching onClick in
  // AddPrivacyPopListeners; change them together.
  if (auto c = pop->child("cls")) c->off(EventType::Click, "ClsPopup");
  if (auto c = pop->child("nxt")) c->off(EventType::Click, "NextPage");
  if (auto c = pop->child("prev")) c->off(EventType::Click, "PrevPage");
}

void AppShell::PrivacyCtFun() {
  // Must come first: mailtoLink reads the subject and body that this call fills in for the current
  // language.
  ContactDetails();
  (void)svc.links.openMail(mailtoLink());
}

// ---- social links, update, new game ----

void AppShell::FbKzr1() {
  (void)svc.links.openUrl(setting("social.facebook_url"));
  ClickSound();
}

void AppShell::InstaKzr1() {
  (void)svc.links.openUrl(setting("social.instagram_url"));
  ClickSound();
}

void AppShell::TweetKzr1() {
  (void)svc.links.openUrl(setting("social.twitter_url"));
  ClickSound();
}

// Opens the channel link, while Wappkzr in the contact pop-ups opens the chat link.
void AppShell::WappFKzr1() {
  (void)svc.links.openUrl(setting("social.whatsapp_channel_url"));
  ClickSound();
}

void AppShell::updatenewversion() {
  // Tested again because the listener outlives the drawing that bound it: tab 3 dims the button
  // when no newer version exists but does not unbind it.
  if (!versionLower(CurrentVer, version1)) return;
  Ratingfun1();
  ClickSound();
}

void AppShell::gotonewgame() {
  (void)svc.links.openUrl(newGamelaunchLink);
  if (!newvar.empty()) sharedobj.data->set(newvar, Value(true));  // saved with the record
  ClickSound();
  online().logMoreGamesEvent(*this, "more_newspage");
  // From here on the new-game markers are cleared wherever they may be showing: the badges on the
  // level pages, the title's badge, and the bar on tab 3.
  if (screen() == kSelectionLevel) {
    if (ClipPtr pages = panel("mMc2")) {
      for (const ClipPtr& page : pages->children()) {
        if (ClipPtr badge = page->child("exm")) {
          badge->setVisible(false);
          badge->gotoAndStop(1);
        }
      }
    }
  }
  online().logMoreGameTitlePage(*this, NewgameNameId + " news");
  if (screen() == kTitle) show(panel("exm"), false);
  if (ClipPtr p = panel("settingPanels"); p && p->state() == 3) show(p->child("gamebar"), false);
}

}  // namespace qm::shell
