/*
 * Drives the shell from the logo through the start-up screens to the title or the language panel,
 * and offers the class lookup, panel and episode helpers used along the way. onConstructed ties
 * set-ups to screen numbers, and goTo turns a label into such a number, which runs the set-up.
 * From purchase to coremob each set-up does its share and schedules the next screen by timer. At
 * preloader the chain waits instead for loadSwf, whose last module leads to Maintitle; the hook at
 * the end of the intro then picks the next screen. Work of other subsystems goes through
 * economy(), flow() and online().
 */
#include "shell/app_shell.h"

#include <utility>

#include "runtime/content/class_def.h"
#include "runtime/display/scroll_bar.h"

namespace qm::shell {

namespace {
// Labels of the eighteen screens; numbers without a label are never shown.
constexpr const char* kScreenLabels[19] = {"",          "",           "declaration",
                                           "purchase",  "ganalytics", "admob",
                                           "promote",   "coremob",    "preloader",
                                           "Maintitle", "Title",      "",
                                           "",          "game page",  "",
                                           "",          "",           "selectionLevel",
                                           "LangBg"};
}  // namespace

void OnlineSeam::langh(AppShell& shell) {
  if (auto notice = shell.panel("adspanel")) {
    // These texts have a state per language, so the language key serves directly as the state
    // label.
    for (const char* t : {"txt77", "txt78", "txt79"})
      if (auto c = notice->child(t)) c->gotoAndStop(std::string_view(shell.Language));
  }
}

void OnlineSeam::TaskcompletedFun(AppShell& shell) {
  if (auto* gc = shell.gamecontainer()) gc->funActionTaskCompleted();
}

void EconomySeam::closepanel(AppShell& shell) {
  if (auto c = shell.panel("cantUse_Panel")) c->setVisible(false);
}

void OnlineSeam::outerfalse(AppShell& shell) {
  for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"})
    if (auto c = shell.panel(n)) c->setVisible(false);
}

// Seam objects are made at once, so economy(), flow() and online() have something to return until
// a setter swaps in another.
AppShell::AppShell(ShellServices& services)
    : svc(services),
      economy_(std::make_unique<EconomySeam>()),
      flow_(std::make_unique<FlowSeam>()),
      online_(std::make_unique<OnlineSeam>()) {}

AppShell::~AppShell() = default;

void AppShell::onConstructed() {
  // Each screen's set-up runs whenever the shell enters it.
  bindScript(kLogo, [this] { screen1Setup(); });
  bindScript(kDeclaration, [this] { declarationSetup(); });
  bindScript(kPurchase, [this] { purchaseSetup(); });
  bindScript(kGanalytics, [this] { ganalyticsSetup(); });
  bindScript(kAdmob, [this] { admobSetup(); });
  bindScript(kPromote, [this] { promoteSetup(); });
  bindScript(kCoremob, [this] { coremobSetup(); });
  bindScript(kPreloader, [this] { preloaderSetup(); });
  bindScript(kMaintitle, [this] { maintitleSetup(); });
  bindScript(kTitle, [this] { titleSetup(); });
  bindScript(kGamePage, [this] {
    stop();
    // exchange clears the flag as it reads it: the shortcut over a loaded game serves one entry,
    // and the next entry runs the full set-up.
    if (std::exchange(backToLoadedGame_, false)) {
      flow().gamePageOverLoadedGame(*this);
      return;
    }
    flow().gamePageSetup(*this);
  });
  bindScript(kSelectionLevel, [this] {
    stop();
    flow().selectionLevelSetup(*this);
  });
  bindScript(kLangBg, [this] { langBgSetup(); });
}

bool AppShell::onHook(std::string_view hook, Clip& from) {
  // Hooks the shell's own content calls from its data scripts.
  if (hook == "logoEnded") {  // KZR at its state 120
    from.stop();
    svc.sound.stopAll();
    goTo("declaration");
    return true;
  }
  if (hook == "introThunder") return Playsound("thunder"), true;
  if (hook == "introFlash") return Playsound("flash"), true;
  if (hook == "introSwoosh") return Playsound("swoosh"), true;
  if (hook == "introEnded") {
    from.stop();
    introEnded();
    return true;
  }
  return false;
}

void AppShell::goTo(std::string_view label) {
  // The array index is the screen number, with index 0 as filler: "Title" sits at index 10, so
  // goTo("Title") shows state 10. An unknown label leaves the current screen in place and is only
  // reported.
  for (int n = 1; n <= 18; ++n) {
    if (label == kScreenLabels[n]) {
      gotoAndStop(n);
      return;
    }
  }
  svc.player.context().report("shell: no screen \"" + std::string(label) + "\"");
}

TimerId AppShell::after(int ms, std::function<void()> fn) {
  return svc.player.after(ms, std::move(fn), handle());
}

ClipPtr AppShell::getClass(std::string_view name) {
  // With no UI domain set yet, the shell's own domain takes the first place too and is simply
  // asked twice.
  std::shared_ptr<ClassDomain> first = sndAD ? sndAD : ownDomain();
  for (const auto& d : {first, ownDomain()}) {
    if (d && d->hasClass(name)) {
      // The first domain that has the class decides the outcome. If creating it there fails, the
      // lookup ends with null and does not move on to the second domain.
      auto r = d->create(name);
      if (r) {
        // The scroll bar follows a drag over the whole display, so it gets the display root.
        if (name == "Scrollbar")
          if (auto* bar = dynamic_cast<ScrollBar*>(r->get()))
            bar->stageIns = svc.player.stage().root();
        return *r;
      }
      svc.player.context().report("getClass(\"" + std::string(name) + "\"): " + r.error());
      return nullptr;
    }
  }
  svc.player.context().report("getClass: no class \"" + std::string(name) + "\"");
  return nullptr;
}

bool AppShell::episodeLoaded() const {
  auto mc1 = panel("MC1");
  return mc1 && mc1->numChildren() > 0;
}

// The pointer is borrowed from the display tree, so use it at once and do not keep it past the
// episode. It is null when MC1 is empty, when no root clip is set, or when the child is of another
// type.
engine::EpisodeContainer* AppShell::gamecontainer() const {
  if (!episodeLoaded() || !MainRefMc) return nullptr;
  return dynamic_cast<engine::EpisodeContainer*>(MainRefMc->child("gamecontainer").get());
}

void AppShell::localizeTexts(Clip& owner) {
  // Parents first: a move may build their children anew, which are then reached in turn.
  if (owner.stateOf(Language) > 0 && owner.label() != Language)
    owner.gotoAndStop(std::string_view(Language));
  owner.relocalizeText();
  // Works on a copy, since localizing one child can change the owner's list during the loop. The
  // parent test below then skips a child that has left this owner in the meantime.
  const std::vector<ClipPtr> kids = owner.children();
  for (const ClipPtr& c : kids)
    if (c->parent() == &owner) localizeTexts(*c);
}

void AppShell::showOnTop(const ClipPtr& clip) {
  if (!clip) return;
  clip->setVisible(true);
  // Only a direct child of the shell can be reordered here; a clip nested deeper is shown and
  // localized but keeps its place in the stack.
  if (clip->parent() == this) bringToFront(clip.get());
  localizeTexts(*clip);
}

void AppShell::notifyPUR(const std::string& text) {
  alertmsg += text + "\n";
}

// ---- screen 1: display, app set-up and the logo ----

void AppShell::screen1Setup() {
  srcUrl = setting("episodes.host");
  new_srcUrl = setting("episodes.fallback_host");
  Stage& stage = svc.player.stage();
  stage.on(EventType::Deactivate, "deActivate", [this](const Event&) { deActivate(); });
  stage.on(EventType::Activate, "Activate", [this](const Event&) { Activate(); });
  for (const char* p : {"popupMc", "popupMc1"})
    if (auto c = panel(p)) c->setVisible(false);
  if (auto pop = panel("popupMc"))
    pop->on(EventType::Press, "continueFun", [this](const Event&) { continueFun(); });
  // In popupMc the whole pop-up takes the press, while here only the "continu" child resumes the
  // game.
  if (auto pop = panel("popupMc1"))
    if (auto b = pop->child("continu"))
      b->on(EventType::Press, "continueFun", [this](const Event&) { continueFun(); });
  stop();
  // The logo's own script ends by calling the "logoEnded" hook, which moves the shell on to
  // "declaration".
  if (auto logo = panel("KZR")) logo->gotoAndPlay(2);
}

// ---- the start-up chain, screens 3 to 8 ----

// The UI module, into the shell's own domain. A failure offers retry and quit.
void AppShell::loadUiModule() {
  // The start-up chain does not wait for this callback: purchaseSetup moves on by its own timer.
  // Until the module arrives, getClass finds only what the shell's own domain holds.
  svc.modules.loadFile(svc.packagedPack("QUI"), "QUI", ownDomain(),
                       [this](Result<std::shared_ptr<ClassDomain>> r) {
                         if (!r) {
                           showModuleError(r.error(), [this] { loadUiModule(); });
                           return;
                         }
                         // Set before getClass("QUI") below, because that lookup begins in sndAD.
                         sndAD = *r;  // sndgraphicsLoaded
                         uiModuleLoaded = true;
                         // The module's root clip, made once: it carries the bridge every
                         // episode is handed.
                         if (!commonObj) commonObj = getClass("QUI");
                       });
}

void AppShell::purchaseSetup() {
  stop();
  sndAD = ownDomain();
  loadUiModule();
  arrSwfUrl = {"DesignPanel"};
  _appId = setting("app.id");
  _urlStr = setting("app.store_url");
  notifyPUR(std::string("in-app update ") +
            (svc.update.available() ? "supported" : "not supported"));
  online().checkAppUpdate(*this);
  for (const char* p : {"LoaderAnim", "settingPanels"})
    if (auto c = panel(p)) c->setVisible(false);
  // goTo runs the next set-up before it returns, so a direct call would nest that set-up inside
  // this one. The timer lets this screen finish first; the following screens do the same.
  after(1, [this] { goTo("ganalytics"); });
}

void AppShell::ganalyticsSetup() {
  stop();
  economy().DailyRewardCheck(*this);
  online().CheckPlayGamesServices(*this);
  online().startNetworkMonitor(*this);
  online().startAnalytics(*this);
  online().ExitpromotionHandler(*this);
  if (auto sync = panel("SYNC_POP"))
    if (auto a = sync->child("cloud_alert")) a->gotoAndStop(1);
  if (auto save = panel("saveMc"))
    if (auto m = save->child("mc")) m->gotoAndStop(1);
  after(1, [this] { goTo("admob"); });
}

void AppShell::admobSetup() {
  stop();
  ++SessionNumber;
  // The new count goes into the record before MainStorage writes it; set afterwards, it would have
  // to wait for a later save. preloaderSetup reads the raised number when it decides on the daily
  // reward.
  sharedobj3->set("SessionNumber", Value(SessionNumber));
  MainStorage();
  online().InitAdIronSource(*this);
  online().InitAdverts(*this);
  after(1, [this] { goTo("promote"); });
}

void AppShell::promoteSetup() {
  stop();
  online().registerPush(*this);
  after(1, [this] { goTo("coremob"); });
}

void AppShell::coremobSetup() {
  stop();
  version = CurrentVer;
  ContactDetails();
  ContactDetails();
  after(1, [this] { goTo("preloader"); });
}

void AppShell::preloaderSetup() {
  stop();
  online().consentInformation_checked(*this);
  bindBackKey();
  online().langh(*this);
  if (auto d = panel("dailyreward")) {
    d->setVisible(false);
    d->gotoAndStop(1);
  }
  if (gift_Timer_checked && !isDailyRewardShow &&
      (SessionNumber >= 2 || adsshow || LearderValue >= 1))
    economy().DailyRewardFun(*this);
  // The flag holds gettime to one call, however often this screen is entered.
  if (!reward_called) {
    reward_called = true;
    economy().gettime(*this);
  }
  online().newGamePromotion1(*this);
  if (auto b = panel("backScreen")) b->setVisible(false);
  // loadSwf raises EFFNO before using it, so -1 makes index 0 the first module loaded.
  EFFNO = -1;
  loadSwf();
  for (const char* p : {"rewardPanel", "cantUse_Panel"})
    if (auto c = panel(p)) c->setVisible(false);
  if (auto locked = panel("cantUse_Panel"))
    if (auto close = locked->child("closeBtn"))
      close->on(EventType::Press, "closepanel",
                [this](const Event&) { economy().closepanel(*this); });
}

void AppShell::loadSwf() {
  // Each call loads one module, and its callback calls again for the next. With only "DesignPanel"
  // listed, EFFNO becomes 0, the module loads, and as 0 + 1 is not below 1 the chain goes on to
  // "Maintitle".
  ++EFFNO;
  if (EFFNO < 0 || EFFNO >= static_cast<int>(arrSwfUrl.size())) return;
  const std::string module = arrSwfUrl[static_cast<size_t>(EFFNO)];
  svc.modules.loadFile(svc.packagedPack(module), module, ownDomain(),
                       [this, module](Result<std::shared_ptr<ClassDomain>> r) {
                         if (!r) {
                           // Not left hanging on "preloader": the player can retry or quit.
                           showModuleError(r.error(), [this] {
                             // Steps back so that the increment in loadSwf lands on the failed
                             // module again: 0 becomes -1, then 0.
                             --EFFNO;
                             loadSwf();
                           });
                           return;
                         }
                         if (EFFNO + 1 < static_cast<int>(arrSwfUrl.size())) {
                           loadSwf();  // graphicsLoaded: the next design module
                           return;
                         }
                         // Leaving by timer lets preloaderSetup finish hiding and binding its
                         // panels even if the load completes at once.
                         after(10, [this] {
                           gamesound1();
                           goTo("Maintitle");
                         });
                       });
}

void AppShell::showModuleError(const std::string& message, std::function<void()> retry) {
  svc.player.context().report(message);
  ClipPtr notice = panel("moduleError");
  // Without the notice panel the failure is only reported and the retry is dropped, so the
  // start-up stays where it is.
  if (!notice) return;
  notice->setVisible(true);
  bringToFront(notice.get());
  localizeTexts(*notice);
  // Both packaged modules may fail; one retry tries again whatever failed.
  moduleRetries_.push_back(std::move(retry));
  if (auto b = notice->child("retry")) {
    b->on(EventType::Press, "retry", [this](const Event&) {
      if (auto n = panel("moduleError")) n->setVisible(false);
      // The list is taken over and emptied before the retries run, because a retry that fails
      // again comes back through showModuleError and adds to moduleRetries_. Looping over the
      // member itself would break when it grows. If QUI and DesignPanel both failed, one press
      // runs both retries.
      auto retries = std::move(moduleRetries_);
      moduleRetries_.clear();
      for (auto& r : retries) r();
    });
  }
  if (auto q = notice->child("quit"))
    q->on(EventType::Press, "quit", [this](const Event&) { svc.quitApp(); });
}

// ---- screen 9 and the intro animation ----

void AppShell::maintitleSetup() {
  stop();
  online().logAppOpen(*this);
  if (LangPanelSaw && !playertype) economy().playerfun(*this);
  economy().buildEarnPanel(*this);
  if (auto r = panel("rewardPanel")) r->setVisible(IsUpdateClicked && version1 == CurrentVer);
  if (auto r = panel("ratemepanel")) r->gotoAndStop(1);
  if (auto r = panel("rateuspanel")) r->setVisible(false);
  // The help panels, each hidden at state 1 in its host and named as the online services look
  // them up (their video spinners and placements).
  struct HelpPanel {
    const char *host, *cls, *name;
  };
  const HelpPanel helpPanels[] = {{"Hmc2", "mcHintPuzzleContainer_mc1", "mcHintPuzzleContainer1"},
                                  {"Smc1", "mcSkipPuzzleContainer_mc", "mcSkipPuzzleContainer"},
                                  {"Lskip", "levelskip_mc", "mcSkiplevelContainer"},
                                  {"Wmc1", "mcWalkthrough_mc", "mcWalkthrough"},
                                  {"Vmc1", "mcVideoPuzzleContainer_mc", "mcVideoPuzzleContainer"},
                                  {"Hmc1", "mcHintPuzzleContainer_mc", "mcHintPuzzleContainer"}};
  for (const HelpPanel& hp : helpPanels) {
    ClipPtr h = panel(hp.host);
    if (!h) continue;
    // A panel whose class cannot be found is skipped, and getClass has already reported it. Name,
    // state and visibility are set before addChild, so the panel enters its host already hidden
    // and under the name it is looked up by.
    if (ClipPtr p = getClass(hp.cls)) {
      p->setName(hp.name);
      p->gotoAndStop(1);
      p->setVisible(false);
      h->addChild(p);
    }
  }
  economy().DeductionValue(*this);
  economy().setLinkTables(*this);
  if (auto v = panel("vTxt")) v->setText(ver_bit);
  // The screen has no timer of its own: it is left when the intro's script calls the "introEnded"
  // hook.
  if (auto intro = panel("intro")) intro->play();
}

void AppShell::introEnded() {
  online().newgamepromotionHandler(*this);
  // A player who has not yet seen the language panel is sent there first; the others go straight
  // to the title.
  goTo(LangPanelSaw ? "Title" : "LangBg");
}

}  // namespace qm::shell
