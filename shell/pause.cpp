// Pause, deactivation and resume. Pausing freezes the display, stops the episode's clock and
// input and saves; only the player's resume (or an advert closing) brings them back.
#include "shell/app_shell.h"

namespace qm::shell {

namespace {

constexpr double kRunningFps = 24;
constexpr double kPausedFps = 0.01;  // holds the display still

void toLanguage(const ClipPtr& c, const std::string& language) {
  if (c) c->gotoAndStop(std::string_view(language));
}

std::string sceneLabel(const engine::EpisodeContainer& gc) {
  auto scene = gc.gameMc();
  return scene ? scene->currentLabel() : std::string();
}

// Steps shared by the pause button and deactivation: the episode paused and everything saved.
void pauseAndSave(AppShell& sh) {
  if (sh.screen() >= kPurchase) {
    if (auto* gc = sh.gamecontainer()) {
      sh.svc.player.stage().setFrameRate(kPausedFps);
      gc->pausevar = true;
      const std::string label = sceneLabel(*gc);
      if (engine::isPlayLabel(label)) {
        sh.svc.player.clearTimer(gc->id);
        gc->id = 0;
        // The in-game pause menu, wherever the engine has put it.
        ClipPtr pauseMenu = gc->pauseMc ? gc->pauseMc : gc->find("pauseMc");
        if (!pauseMenu && gc->gameMc()) pauseMenu = gc->gameMc()->find("pausebtn.pauseMc");
        if (pauseMenu) pauseMenu->gotoAndStop(1);
        gc->removel();
        const auto slot = static_cast<size_t>(sh.ssst);
        if (slot < sh.PROGRESS_COUNT->size()) (*sh.PROGRESS_COUNT)[slot] = Value(gc->pcount);
        sh.sharedobj3->set("PROGRESS_COUNT", Value(makeArray(*sh.PROGRESS_COUNT)));
      }
      // The shell's record of the episode is the one the engine writes into.
      auto rec = sh.Game.find(sh.ssst);
      if (rec != sh.Game.end()) sh.storeData1(rec->second);
    }
    sh.sharedobj3->set("bgsoundon", Value(sh.bgsoundon));
    sh.sharedobj3->set("effctsound", Value(sh.effctsound));
    sh.MainStorage();
  }
  sh.svc.sound.stopAll();
}

// The module's view may show in a pop-up unless the congratulation clip or the exit panel holds
// it now: it is one clip and stands in one card at a time.
bool popupMayShowModule(const AppShell& sh) {
  if (!sh.promoLoaded || !sh.exitPromoLoader) return false;
  if (sh.screen() == kGamePage)
    if (auto* gc = sh.gamecontainer(); gc && sceneLabel(*gc) == "cong") return false;
  if (sh.screen() >= kPreloader)
    if (auto exit = sh.panel("exit_panel"); exit && exit->visible()) return false;
  return true;
}

void promoOffline(AppShell& sh, const ClipPtr& popup) {
  ClipPtr card = popup ? popup->child("promo_mc") : nullptr;
  if (!card) return;
  if (auto b = card->child("Gplay_btn"))
    b->on(EventType::Press, "offlineGplay_btn_clicked",
          [&sh](const Event&) { sh.online().offlineGplay_btn_clicked(sh); });
  toLanguage(card->child("catagory_text"), sh.Language);
}

void promoOnline(AppShell& sh, const ClipPtr& popup, bool& ownFlag) {
  ClipPtr card = popup ? popup->child("promo_mc") : nullptr;
  if (!card) return;
  card->gotoAndStop(2);
  sh.showPromoModule(*card, 244, 154);
  if (auto heading = card->child("pro_heading")) {
    heading->gotoAndStop(sh.promocategory);
    toLanguage(heading->child("catagory_text"), sh.Language);
  }
  sh.congrate_promo = sh.pause_promo = sh.deactivate_promo = sh.Exit_promo = false;
  ownFlag = true;
  sh.online().TonewPromotion(sh);
}

void promoInit(AppShell& sh, const ClipPtr& popup, bool online, bool& ownFlag) {
  if (!popup) return;
  if (auto card = popup->child("promo_mc")) card->gotoAndStop(1);
  toLanguage(popup->child("pause_text"), sh.Language);
  if (online) {
    promoOnline(sh, popup, ownFlag);
  } else {
    promoOffline(sh, popup);
  }
}

}  // namespace

void FlowSeam::congsound(AppShell& sh) {
  auto* gc = sh.gamecontainer();
  if (!gc || sceneLabel(*gc) != "cong") return;
  const std::string music(sound::kMusicChannel);
  if (sh.effctsound) {
    sh.svc.sound.play("congg_1", music, 1.0f, true);
  } else {
    sh.svc.sound.stopChannel(music);
  }
}

void AppShell::pauseGame() {
  ClipPtr pop = panel("popupMc1");
  if (pop) {
    pop->setVisible(true);
    bringToFront(pop.get());
    toLanguage(pop->child("txt"), Language);
  }
  svc.sound.stopAll();
  Pause_promo_init();
  showOnTop(pop);
  pauseAndSave(*this);
}

void AppShell::deActivate() {
  pauseUnderCover();
  // In the background the app may be killed without a word: what was saved goes to disk now.
  svc.storage.flush();
}

void AppShell::advertOpened() {
  // The game's own pause: the app stays in the foreground, so the saves go to the writer and this
  // frame goes on; leaving the app or quitting still waits for them.
  pauseUnderCover();
}

void AppShell::pauseUnderCover() {
  // Before the title's screens are ready there is nothing to show; the chain goes on.
  if (screen() >= kPreloader) {
    svc.sound.stopAll();
    if (auto pause = panel("popupMc1")) pause->setVisible(false);
    ClipPtr pop = panel("popupMc");
    if (pop) {
      pop->setVisible(true);
      bringToFront(pop.get());
    }
    Deactivate_promo_init();
    showOnTop(pop);
  }
  pauseAndSave(*this);
}

void AppShell::Activate() {
  // The desktop and the phone both stay in landscape; nothing else resumes here.
  svc.player.stage().setFrameRate(kRunningFps);
}

void AppShell::continueFun() {
  svc.player.stage().setFrameRate(kRunningFps);
  if (screen() < kPurchase) return;
  for (const char* p : {"popupMc", "popupMc1"})
    if (auto c = panel(p)) c->setVisible(false);
  svc.sound.stopAll();
  ClickSound();
  if (episodeLoaded()) {
    soundreset();
    UrateusFun();
  } else if (bgsoundon) {
    gamesound1();
  }
}

void AppShell::soundreset() {
  if (screen() < kPurchase) return;
  if (auto* gc = gamecontainer()) {
    const std::string label = sceneLabel(*gc);
    // Outside play the engine clears the flag itself once play starts.
    if (engine::isPlayLabel(label)) gc->pausevar = false;
    if (label == "cong") {
      flow().congsound(*this);
    } else if (label != "start" && label != "inst") {
      gc->gamesound();
    }
  }
  MainStorage();
}

void AppShell::UrateusFun() {
  auto* gc = gamecontainer();
  if (!gc || !engine::isPlayLabel(sceneLabel(*gc))) return;
  // The inventory slots' and the scene's input handlers, which removel took off.
  if (ClipPtr scene = gc->gameMc()) {
    if (gc->downFun)
      for (int k = 1; k <= gc->inventaryitemcount; ++k)
        if (ClipPtr slot = scene->find("mcContent.mcContainer.i" + std::to_string(k)))
          slot->on(EventType::Press, "downFun", gc->downFun);
    if (gc->zoomFun) scene->on(EventType::Press, "zoomFun", gc->zoomFun);
    if (gc->upFun) scene->on(EventType::Release, "upFun", gc->upFun);
    if (gc->upFun1) scene->on(EventType::PointerLeave, "upFun1", gc->upFun1);
  }
  // One game clock only: whatever handle is left is cleared before the new one starts.
  svc.player.clearTimer(gc->id);
  gc->id = svc.player.every(
      1000, [gc] { gc->timerfun(); }, gc->handle());
}

void AppShell::showPromoModule(Clip& card, double width, double height) {
  ClipPtr holder = card.child("exit_promo");
  if (!holder || !exitPromoLoader) return;
  holder->addChild(exitPromoLoader);  // takes it out of the card that showed it before
  holder->setVisible(true);
  exitPromoLoader->setVisible(true);
  exitPromoLoader->setWidth(width);
  exitPromoLoader->setHeight(height);
}

void AppShell::Pause_promo_init() {
  promoInit(*this, panel("popupMc1"), popupMayShowModule(*this), pause_promo);
}
void AppShell::Pauseoffline_promo() {
  promoOffline(*this, panel("popupMc1"));
}
void AppShell::PauseOnline_promo() {
  promoOnline(*this, panel("popupMc1"), pause_promo);
}

void AppShell::Deactivate_promo_init() {
  promoInit(*this, panel("popupMc"), popupMayShowModule(*this), deactivate_promo);
}
void AppShell::Deactivateoffline_promo() {
  promoOffline(*this, panel("popupMc"));
}
void AppShell::DeactivateOnline_promo() {
  promoOnline(*this, panel("popupMc"), deactivate_promo);
}

}  // namespace qm::shell
