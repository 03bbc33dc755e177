// The exit panel's buttons and promotion card, and the hiding of the shell's pop-ups on a quit.
#include "shell/app_shell.h"

namespace qm::shell {

void OnlineSeam::offlineGplay_btn_clicked(AppShell& sh) {
  (void)sh.svc.links.openStorePage(sh.setting("offline_promo.store_url"));
}

void AppShell::Enter_in() {
  ClickSound();
  if (auto exit = panel("exit_panel")) exit->setVisible(false);
}

void AppShell::quitFun() {
  if (!episodeLoaded()) {
    svc.quitApp();
    return;
  }
  if (auto exit = panel("exit_panel")) exit->setVisible(false);
  if (auto* gc = gamecontainer()) gc->pausevar = true;
  sharedobj3->set("effctsound", Value(effctsound));
  sharedobj3->set("bgsoundon", Value(bgsoundon));
  flow().MainMenu(*this);
  panelfalse();
  online().newGamePromotion(*this);
  // Always the title, whichever menu screen the way out chose.
  goTo("Title");
}

void AppShell::panelfalse() {
  // The help and earn panels live in their placeholders; the panel is the placeholder's child.
  for (const char* host : {"Hmc1", "Hmc2", "Smc1", "Lskip", "Wmc1", "Vmc1", "Emc1"}) {
    ClipPtr h = panel(host);
    if (!h) continue;
    for (const auto& p : h->children()) {
      p->setVisible(false);
      if (auto inner = p->child("mcEarnCoins")) inner->setVisible(false);
    }
  }
  for (const char* name : {"popupMc", "popupMc1", "cantUse_Panel", "loginpopup", "mailpop",
                           "SYNC_POP", "RT_POP", "mcGiftNotFound"})
    if (auto p = panel(name)) p->setVisible(false);
}

void AppShell::exit_promo_init() {
  ClipPtr exit = panel("exit_panel");
  ClipPtr card = exit ? exit->child("promo_mc") : nullptr;
  if (!card) return;
  card->gotoAndStop(1);
  // The module's view is one clip: while the congratulation clip or a pop-up shows it, the
  // offline card stands in here.
  bool online = promoLoaded && exitPromoLoader;
  if (screen() == kGamePage)
    if (auto* gc = gamecontainer(); gc && gc->gameMc() && gc->gameMc()->currentLabel() == "cong")
      online = false;
  for (const char* pop : {"popupMc", "popupMc1"})
    if (auto p = panel(pop); p && p->visible()) online = false;
  if (online) {
    exitOnline_promo();
  } else {
    exitoffline_promo();
  }
}

void AppShell::exitoffline_promo() {
  ClipPtr card = panel("exit_panel") ? panel("exit_panel")->child("promo_mc") : nullptr;
  if (!card) return;
  if (auto b = card->child("Gplay_btn"))
    b->on(EventType::Press, "offlineGplay_btn_clicked",
          [this](const Event&) { online().offlineGplay_btn_clicked(*this); });
  if (auto t = card->child("catagory_text")) t->gotoAndStop(std::string_view(Language));
}

void AppShell::exitOnline_promo() {
  ClipPtr card = panel("exit_panel") ? panel("exit_panel")->child("promo_mc") : nullptr;
  if (!card) return;
  card->gotoAndStop(2);
  showPromoModule(*card, 300, 189);
  if (auto heading = card->child("pro_heading")) {
    heading->gotoAndStop(promocategory);
    if (auto t = heading->child("catagory_text")) t->gotoAndStop(std::string_view(Language));
  }
  pause_promo = deactivate_promo = congrate_promo = false;
  Exit_promo = true;
  online().TonewPromotion(*this);
}

}  // namespace qm::shell
