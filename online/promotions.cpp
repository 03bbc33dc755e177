// Cross-promotion: the new-game promotion panel with its launch and quit checks, the icon of the
// new-game bar, and the exit-promotion view of the four promotion placements.
//
// Nothing downloaded runs. Each promotion is a signed data pack, verified before it is stored and
// again when it is loaded, whose classes the game's own code shows; a promotion reaches the game
// only through the narrow operations here (open an allowed link, count its showing, keep its
// counters). Links from remote documents and packs open only when allowRemoteLink accepts them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "online/online_services.h"
#include "online/remote_links.h"
#include "online/remote_number.h"

namespace qm::online {

namespace {

constexpr const char* kNewGameModule = "newGamepromotionsize3new";
constexpr const char* kExitModule = "Exit_promo";
constexpr int64_t kDay1EndMs = 86399000;
constexpr int64_t kDay2StartMs = 86400000;
constexpr int64_t kDay2EndMs = 172799000;
constexpr int kFrameMs = 1000 / 24;

// A stored module's version is a 32-bit field: a document's version beyond it could never be
// recorded, so its module would download at every launch.
std::optional<int32_t> moduleVersion(const XmlElement& e) {
  auto v = remoteInt(e.attr("id"), 0, std::numeric_limits<int32_t>::max());
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

// Launches to wait after a remind-later; more than this is no gap a document means.
constexpr int64_t kMaxLaunchGap = 1000000;

// One more, never past the largest count (a saved count may be anything a record holds).
void countUp(int32_t& n) {
  if (n < std::numeric_limits<int32_t>::max()) ++n;
}

std::string storedName(const char* module) {
  return std::string(module) + ".qpk";
}

// A domain of its own under the shell's, for one promotion pack.
std::shared_ptr<ClassDomain> promotionDomain(shell::AppShell& sh, const char* module) {
  return ClassDomain::make(module, sh.ownDomain(), sh.svc.player.context(),
                           sh.svc.player.registry());
}

}  // namespace

// ---- shared: documents and pack downloads ----

void OnlineServices::fetchText(const std::string& url, std::function<void(std::string)> done) {
  Handlers h;
  h.onComplete = guarded([done](const Response& r) {
    if (r.status >= 200 && r.status <= 299) done(r.textCopy());
  });
  h.onError = [](const std::string&) {};  // a failed request is ignored, and one far too long
  Request req;
  req.maxBodyBytes = kMaxPromotionDocumentBytes;
  sh().svc.http.get(url, req, std::move(h));
}

void OnlineServices::downloadPack(const std::string& module, const std::string& first,
                                  const std::string& fallback,
                                  std::function<void(bool fromFallback)> stored, bool useFallback) {
  Handlers h;
  h.onComplete = guarded([this, module, first, fallback, stored, useFallback](const Response& r) {
    if (r.status == 404 && !useFallback) {
      downloadPack(module, first, fallback, stored, true);  // the fallback, once
      return;
    }
    if (r.status < 200 || r.status > 299) return;
    // Verified before it is stored: a pack with a bad signature never reaches storage.
    if (!sh().svc.modules.verify(r.body, module)) {
      sh().svc.player.context().report("promotion pack \"" + module + "\" refused");
      return;
    }
    // Written whole to a temporary name and renamed; the version is saved only after that.
    if (!sh().svc.storage.write(storedName(module.c_str()), r.body)) return;
    stored(useFallback);
  });
  h.onError = [](const std::string&) {};
  sh().svc.http.get(useFallback ? fallback : first, Request{}, std::move(h));
}

bool OnlineServices::openRemoteLink(const std::string& url) {
  if (!allowRemoteLink(url, sh().setting("links.allowed_hosts"),
                       sh().setting("links.store_scheme"))) {
    sh().svc.player.context().report("promotion link refused");
    return false;
  }
  return static_cast<bool>(sh().svc.links.openStorePage(url));
}

// ---- the new-game promotion ----

void OnlineServices::newgamepromotionHandler(shell::AppShell& shell) {
  use(shell);
  Record& rec = *shell.sharedobj3;
  const double now = static_cast<double>(shell.svc.wall.unixMillis());
  if (!shell.stvalue) {
    shell.stvalue = true;
    shell.entry = now;
    rec.set("stvalue", Value(true));
    rec.set("entry", Value(now));
  }
  // The start time comes from a save that may hold any number: the elapsed time is held to what
  // a whole number of milliseconds can be before it is one.
  constexpr double kLimitMs = 1e18;
  const double elapsed = std::isfinite(shell.entry) ? now - shell.entry : 0;
  day = promotionDay(static_cast<int64_t>(std::clamp(elapsed, -kLimitMs, kLimitMs)));
  newGameCheck(day == "1ST"   ? PromoCheck::Day1
               : day == "2ND" ? PromoCheck::Day2
                              : PromoCheck::Later);
}

std::string OnlineServices::promotionDay(int64_t elapsedMs) {
  if (elapsedMs <= kDay1EndMs) return "1ST";  // a clock set back counts as day 1
  if (elapsedMs >= kDay2StartMs && elapsedMs <= kDay2EndMs) return "2ND";
  return "2+";
}

void OnlineServices::newGamePromotion(shell::AppShell& shell) {
  use(shell);
  newGameCheck(PromoCheck::Quit);
}

void OnlineServices::newGameCheck(PromoCheck variant) {
  shell::AppShell& shell = sh();
  if (shell.promoshowed == 1) {
    // The last panel was never answered: it counts as a remind-later.
    Record& rec = *shell.sharedobj3;
    shell.SessionNumber = 1;
    shell.promoshowed = 2;
    shell.SessionCheckFull = 1;
    shell.remindLater = true;
    countUp(shell.remind_me);
    rec.set("SessionNumber", Value(shell.SessionNumber));
    rec.set("promoshowed", Value(shell.promoshowed));
    rec.set("SessionCheckFull", Value(shell.SessionCheckFull));
    rec.set("remindLater", Value(true));
    rec.set("remind_me", Value(shell.remind_me));
  }
  fetchText(newGameDocumentUrl(),
            [this, variant](std::string text) { newGameXMLProcess(variant, text); });
}

std::string OnlineServices::newGameDocumentUrl() const {
  return sh().setting("new_game_promo.document_base_url") + "newGamePromotion.xml?" +
         std::to_string(static_cast<long long>(nowMs()));
}

void OnlineServices::readNewGameDocument(const XmlElement& root) {
  shell::AppShell& shell = sh();
  shell.newGamelaunch = root.child("NewGameLaunch").attr("id");
  const std::string link = root.child("NewGamelink").attr("id");
  shell.newGamelaunchLink = allowRemoteLink(link, shell.setting("links.allowed_hosts"),
                                            shell.setting("links.store_scheme"))
                                ? link
                                : "";
  shell.ChangeIdNewgame = root.child("ChangeId").attr("id");
  shell.NewgameNameId = root.child("NewGameName").attr("id");
  shell.MaxsessionId = root.child("MaxsessionId").attr("id");
  shell.PromoAirIDFullProm = root.child("PromoID").attr("id");
}

void OnlineServices::newGameXMLProcess(PromoCheck variant, const std::string& text) {
  shell::AppShell& shell = sh();
  auto doc = parseXml(text);
  if (!doc) return;
  const XmlElement root = doc->root();
  readNewGameDocument(root);
  Record& rec = *shell.sharedobj3;
  const bool launch = shell.newGamelaunch == "YES";
  // The module's version: downloaded whatever the tests below decide.
  if (variant != PromoCheck::Quit) {
    const auto version =
        moduleVersion(root.child(variant == PromoCheck::Later ? "Corvandel" : "Gravenhold"));
    if (version && shell.FullPromotion < *version) {
      const std::string file = std::string(kNewGameModule) + ".qpk?";
      downloadPack(kNewGameModule, shell.setting("new_game_promo.module_base_url") + file,
                   shell.setting("new_game_promo.document_base_url") + file,
                   [this, version](bool fromFallback) {
                     // Sent when the pack has been stored, not before.
                     if (fromFallback) {
                       logGameCLOUDserver(sh(), "ingamepromotion");
                     } else {
                       logGameVexoserver(sh(), "ingamepromotion");
                     }
                     sh().FullPromotion = *version;
                     sh().sharedobj3->set("FullPromotion", Value(sh().FullPromotion));
                   });
    }
  }
  if (shell.PromoAirIDFullProm == shell.MyAirID || shell.SessionNumber < 3) return;
  // A new campaign, compared as text: "9" is above "10".
  if (launch && shell.ChangeIdNewCheck < shell.ChangeIdNewgame) {
    if (shell.remind_me >= 1) {
      shell.stvalue = false;
      shell.entry = 0;
      rec.set("stvalue", Value(false));
      rec.set("entry", Value(0.0));
    }
    shell.dont_showN = shell.remindLater = shell.get_now = false;
    shell.remind_me = 0;
    for (const char* k : {"dont_showN", "remindLater", "get_now"}) rec.set(k, Value(false));
    rec.set("remind_me", Value(0));
  }
  bool show = false;
  if (variant == PromoCheck::Day1) {
    const double current = parseNumber(shell.CurrentVer);
    if (shell.lastVer < current) {
      shell.lastVer = current;
      rec.set("lastVer", Value(current));
      show = true;
    }
  }
  if (launch && !shell.dont_showN && shell.remind_me < 5) {
    if (!shell.remindLater) {
      show = true;
    } else if (auto gap = remoteInt(shell.MaxsessionId, 0, kMaxLaunchGap);
               gap && static_cast<int64_t>(shell.SessionNumber) >=
                          static_cast<int64_t>(shell.SessionCheckFull) + *gap + 1) {
      show = true;
      shell.remindLater = false;
      rec.set("remindLater", Value(false));
    }
  }
  if (launch) loadNewGameIcon();
  if (show) newGameSwfLoad();
}

void OnlineServices::newGameSwfLoad() {
  shell::AppShell& shell = sh();
  const std::string name = storedName(kNewGameModule);
  if (!shell.svc.storage.exists(name)) return;
  auto domain = promotionDomain(shell, kNewGameModule);
  shell.svc.modules.loadFile(shell.svc.storage.pathOf(name), kNewGameModule, domain,
                             guarded([this](Result<std::shared_ptr<ClassDomain>> r) {
                               if (r) NewgameComplete(*r);  // a refused pack shows nothing
                             }));
}

void OnlineServices::NewgameComplete(const std::shared_ptr<ClassDomain>& domain) {
  shell::AppShell& shell = sh();
  Record& rec = *shell.sharedobj3;
  shell.ChangeIdNewCheck = shell.ChangeIdNewgame;
  rec.set("ChangeIdNewCheck", Value(shell.ChangeIdNewCheck));
  rec.set("NewgameNameIdChange", Value(shell.ChangeIdNewgame));
  if (shell.screen() == shell::kGamePage)
    if (auto* gc = shell.gamecontainer())
      if (ClipPtr scene = gc->gameMc(); scene && scene->currentLabel() != "cong") return;
  if (!domain->hasClass("NewGamePanel")) return;
  auto built = domain->create("NewGamePanel");
  if (!built) return;
  if (NewGameMC) NewGameMC->removeFromParent();
  NewGameMC = *built;
  newGameDomain_ = domain;
  shell.promoshowed = 1;
  rec.set("promoshowed", Value(1));
  logMoreGameTitlePage(shell, shell.NewgameNameId + " " + day + "DAY " + "promotionshow");
  ClipPtr container = shell.panel("NG");
  if (!container) return;
  container->addChild(NewGameMC);
  shell.bringToFront(container.get());
  ClipPtr panel = NewGameMC;
  for (const char* t : {"txt", "remind_mc", "dont_mc", "newReleaseButton_mc.newReleaseButton"})
    toLanguage(panel->find(t), shell.Language);
  auto click = [](const ClipPtr& c, const char* id, std::function<void()> fn) {
    if (c) c->on(EventType::Click, id, [fn](const Event&) { fn(); });
  };
  click(panel->find("newReleaseButton_mc.newReleaseButton"), "newgamenavigate",
        [this] { newgamenavigate(); });
  click(panel->child("remind_mc"), "remindFun", [this] { remindFun(); });
  click(panel->child("close_mc"), "remindFun", [this] { remindFun(); });
  click(panel->child("dont_mc"), "dontmcFun", [this] { dontmcFun(); });
  ClipPtr anim = panel->child("newReleaseButton_mc");
  ClipPtr close = panel->child("close_mc"), remind = panel->child("remind_mc");
  if (close) close->setVisible(false);
  if (remind) remind->setVisible(false);
  auto offerLater = [this, weak = std::weak_ptr<Clip>(panel)] {
    ClipPtr p = weak.lock();
    if (!p) return;
    if (ClipPtr a = p->child("newReleaseButton_mc")) a->stop();
    // The fifth showing of a campaign offers close instead of remind later.
    ClipPtr offer = p->child(sh().remind_me >= 4 ? "close_mc" : "remind_mc");
    if (offer) {
      offer->setVisible(true);
      toLanguage(offer, sh().Language);
    }
  };
  if (anim && anim->stateCount() > 1) {
    anim->gotoAndPlay(2);
    shell.after((anim->stateCount() - 1) * kFrameMs, offerLater);
  } else {
    offerLater();
  }
  // The title's badge rule, here without its condition on completed episodes.
  if (shell.screen() == shell::kTitle)
    if (ClipPtr badge = shell.panel("exm")) {
      badge->setVisible(shell.newsBadgeShown(false));
      if (!badge->visible()) badge->gotoAndStop(1);
    }
}

void OnlineServices::closeNewGamePanel() {
  shell::AppShell& shell = sh();
  shell.promoshowed = 2;
  shell.sharedobj3->set("promoshowed", Value(2));
  if (NewGameMC) NewGameMC->removeFromParent();
  NewGameMC.reset();
}

void OnlineServices::glitterFun() {
  shell::AppShell& shell = sh();
  ClipPtr container = shell.panel("GL");
  ClipPtr glitter = shell.getClass("glitter");
  if (!container || !glitter) return;
  container->addChild(glitter);
  ClipPtr mc = glitter->child("mc");
  glitter->setVisible(true);
  if (!mc || mc->stateCount() < 2) {
    glitter->removeFromParent();
    return;
  }
  mc->gotoAndPlay(2);
  // Its run from "a1" to "a2"; then it goes.
  const int frames = std::max(1, mc->stateCount() - 1);
  shell.after(frames * kFrameMs, [weak = std::weak_ptr<Clip>(glitter)] {
    if (ClipPtr g = weak.lock()) {
      g->setVisible(false);
      g->removeFromParent();
    }
  });
}

void OnlineServices::remindFun() {
  shell::AppShell& shell = sh();
  closeNewGamePanel();
  glitterFun();
  Record& rec = *shell.sharedobj3;
  shell.SessionNumber = 0;
  countUp(shell.remind_me);
  shell.SessionCheckFull = 0;
  shell.remindLater = true;
  rec.set("SessionNumber", Value(shell.SessionNumber));
  rec.set("remind_me", Value(shell.remind_me));
  rec.set("SessionCheckFull", Value(0));
  rec.set("remindLater", Value(true));
  logMoreGameTitlePage(shell, shell.NewgameNameId + " " + day + "DAY " + "remind_later " +
                                  std::to_string(shell.remind_me));
}

void OnlineServices::dontmcFun() {
  shell::AppShell& shell = sh();
  closeNewGamePanel();
  glitterFun();
  shell.dont_showN = true;
  shell.sharedobj3->set("dont_showN", Value(true));
  logMoreGameTitlePage(shell, shell.NewgameNameId + " " + day + "DAY " + "dont_show");
}

void OnlineServices::newgamenavigate() {
  shell::AppShell& shell = sh();
  closeNewGamePanel();
  shell.ClickSound();
  if (!shell.newGamelaunchLink.empty())
    openRemoteLink(shell.newGamelaunchLink + "&" + shell.setting("new_game_promo.referrer_tag"));
  shell.dont_showN = shell.get_now = true;
  shell.sharedobj3->set("dont_showN", Value(true));
  shell.sharedobj3->set("get_now", Value(true));
  logMoreGameTitlePage(shell, shell.NewgameNameId + " " + day + "DAY " + " installed remindme" +
                                  std::to_string(shell.remind_me) + " time");
}

// ---- the new-game bar's icon ----

void OnlineServices::newGamePromotion1(shell::AppShell& shell) {
  use(shell);
  fetchText(newGameDocumentUrl(), [this](std::string text) {
    auto doc = parseXml(text);
    if (!doc) return;
    readNewGameDocument(doc->root());
    if (sh().newGamelaunch == "YES" && sh().PromoAirIDFullProm != sh().MyAirID) loadNewGameIcon();
  });
}

void OnlineServices::loadNewGameIcon() {
  // Straight from the promotion bucket, not from storage; a later load replaces an earlier one.
  Handlers h;
  h.onComplete = guarded([this](const Response& r) {
    if (r.status < 200 || r.status > 299) return;
    auto domain = promotionDomain(sh(), kNewGameModule);
    sh().svc.modules.loadBytes(r.body, kNewGameModule, domain,
                               guarded([this](Result<std::shared_ptr<ClassDomain>> loaded) {
                                 if (!loaded || !(*loaded)->hasClass("newgame1")) return;
                                 auto icon = (*loaded)->create("newgame1");
                                 if (!icon) return;
                                 iconDomain_ = *loaded;
                                 icon_ = *icon;
                                 sh().newgameswf = true;
                               }));
  });
  h.onError = [](const std::string&) {};
  sh().svc.http.get(sh().setting("new_game_promo.document_base_url") + kNewGameModule + ".qpk?",
                    Request{}, std::move(h));
}

// ---- the exit promotion ----

void OnlineServices::ExitpromotionHandler(shell::AppShell& shell) {
  use(shell);
  shell.promoLoaded = false;
  const std::string base = shell.setting("exit_promo.base_url");
  fetchText(base + "Exitpromotion.xml", [this](std::string text) {
    auto doc = parseXml(text);
    if (!doc) return;
    const auto version = moduleVersion(doc->root().child("Exitpromo_version"));
    if (version && sh().ExitPromotion_version < *version) {
      const std::string file = std::string(kExitModule) + ".qpk";
      downloadPack(kExitModule, sh().setting("exit_promo.base_url") + file,
                   sh().setting("exit_promo.fallback_base_url") + file, [this, version](bool) {
                     sh().ExitPromotion_version = *version;
                     sh().sharedobj3->set("ExitPromotion_version",
                                          Value(sh().ExitPromotion_version));
                     LoadexitPromo();
                   });
      return;
    }
    LoadexitPromo();
  });
}

void OnlineServices::LoadexitPromo() {
  shell::AppShell& shell = sh();
  const std::string name = storedName(kExitModule);
  if (!shell.svc.storage.exists(name)) return;
  auto domain = promotionDomain(shell, kExitModule);
  shell.svc.modules.loadFile(shell.svc.storage.pathOf(name), kExitModule, domain,
                             guarded([this](Result<std::shared_ptr<ClassDomain>> r) {
                               if (!r || !(*r)->hasClass("ExitPromoView")) return;
                               auto view = (*r)->create("ExitPromoView");
                               if (!view) return;
                               exitDomain_ = *r;
                               sh().exitPromoLoader = *view;
                               sh().promoLoaded = true;
                             }));
}

void OnlineServices::TonewPromotion(shell::AppShell& shell) {
  use(shell);
  ClipPtr view = shell.exitPromoLoader;
  if (!view) return;
  // The view's entries: a button per title, its title text and its store link as data.
  for (const char* entry : {"newrelease", "recommended", "trending", "latest"}) {
    ClipPtr e = view->child(entry);
    if (!e) continue;
    e->on(EventType::Click, "promoEntry", [this, weak = std::weak_ptr<Clip>(e)](const Event&) {
      ClipPtr c = weak.lock();
      if (!c) return;
      ClipPtr title = c->child("title"), link = c->child("link");
      promoEntryClicked(link ? link->text() : "", title ? title->text() : "");
    });
  }
}

void OnlineServices::promoEntryClicked(const std::string& link, const std::string& title) {
  shell::AppShell& shell = sh();
  if (!openRemoteLink(link)) return;
  if (shell.congrate_promo) {
    logGamecongrate_promo(title);
  } else if (shell.pause_promo) {
    logGamepause_promo(title);
  } else if (shell.deactivate_promo) {
    logGamedeactivate_promo(title);
  } else if (shell.Exit_promo) {
    logGameExit_promo(title);
  }
}

void OnlineServices::offlineGplay_btn_clicked(shell::AppShell& shell) {
  use(shell);
  OnlineSeam::offlineGplay_btn_clicked(shell);
  if (shell.congrate_promo || shell.pause_promo || shell.deactivate_promo || shell.Exit_promo)
    logGameoffline_promo(shell.setting("offline_promo.title"));
}

}  // namespace qm::online
