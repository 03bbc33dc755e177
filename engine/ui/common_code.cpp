/*
 * Forwards presses in the in-game interface to the shell, through one bridge per display that a
 * static map of weak references finds again. The shell pointer is null until attachShell runs, so
 * operations test it first and do nothing without it. The loaded episode is looked up through
 * episode() at each press and not stored. Ways out of an episode share leave(), while a level skip
 * finishes in level_skipfun, once the economy has answered.
 */
#include "engine/ui/common_code.h"

#include <map>

#include "shell/app_shell.h"

namespace qm::engine {

namespace {
std::map<DisplayContext*, std::weak_ptr<CommonCode>>& instances() {
  static std::map<DisplayContext*, std::weak_ptr<CommonCode>> m;
  return m;
}
}  // namespace

// The UI module's root clip is the bridge: the first one made is the app's instance, and the
// shell keeps it as its commonObj.
void CommonCode::onConstructed() {
  // An unknown display gets an empty weak_ptr here, which counts as expired, so a first bridge and
  // one replacing a destroyed bridge take the same path. A second root clip made while the first
  // lives changes nothing.
  auto& w = instances()[context()];
  if (w.expired()) w = std::static_pointer_cast<CommonCode>(shared_from_this());
}

std::shared_ptr<CommonCode> CommonCode::getInstance(DisplayContext* ctx) {
  auto& w = instances()[ctx];
  if (auto live = w.lock()) return live;
  auto made = std::make_shared<CommonCode>();
  ClipPtr look = Clip::make(ctx);
  made->initFromClass(ctx, look->module(), &look->definition(), {});
  made->setName("commonObj");
  // References into a std::map survive other insertions, so w still names this display's entry
  // after initFromClass. The entry is weak: the bridge lives only as long as someone holds it.
  w = made;
  return made;
}

Handler CommonCode::handler(void (CommonCode::*fn)()) {
  std::weak_ptr<Clip> weak = weak_from_this();
  // The weak capture keeps a bound button from owning the bridge; a press after the bridge is gone
  // does nothing.
  return [weak, fn](const Event&) {
    if (auto c = std::static_pointer_cast<CommonCode>(weak.lock())) ((*c).*fn)();
  };
}

void CommonCode::attachShell(shell::AppShell& shell) {
  rootAccess = &shell;
  // These are copies, so a later language change in the shell does not show here by itself.
  Language = shell.Language;
  Langstr = shell.Langstr;
}

EpisodeContainer* CommonCode::episode() const {
  return rootAccess ? rootAccess->gamecontainer() : nullptr;
}

void CommonCode::click() {
  if (rootAccess) rootAccess->btnSoundFun();
}

void CommonCode::pauseGame() {
  if (!rootAccess) return;
  click();
  rootAccess->pauseGame();
}

void CommonCode::gotostorefun() {
  if (!rootAccess) return;
  rootAccess->btnSoundFun();
  rootAccess->ClickSound();
  rootAccess->economy().EarnPanelFun(*rootAccess);
}

void CommonCode::gotowalkthrough() {
  if (!rootAccess) return;
  rootAccess->economy().walkthroughFun(*rootAccess, rootAccess->walkNO);
  click();
}

void CommonCode::funpuzzlevideo() {
  if (rootAccess) rootAccess->economy().PuzzleVideoFun(*rootAccess);
}

void CommonCode::Contact() {
  if (!rootAccess) return;
  rootAccess->ContactFun2();
  click();
}

void CommonCode::funRateUs() {
  if (!rootAccess) return;
  rootAccess->rateusFun();
  click();
}

void CommonCode::gotoshareGame() {
  if (!rootAccess) return;
  rootAccess->shareGameFun();
  click();
}

// Every way out of an episode goes through the shell's MainMenu, which reads where to go from
// LevelVar and MenuVar (named the other way round from where they lead, as saves know them).
void CommonCode::leave(bool levelVar, bool menuVar, bool reset) {
  if (!rootAccess) return;
  auto& sh = *rootAccess;
  sh.LevelVar = levelVar;
  sh.MenuVar = menuVar;
  // Only ever raised here: leaving without a reset keeps the flag as it was.
  if (reset) sh.ResetClicked = true;
  sh.flow().MainMenu(sh);
  click();
}

void CommonCode::GotoLevels() {
  leave(false, true, false);
}

void CommonCode::GotoHome() {
  leave(true, false, false);
}

void CommonCode::ResetGameFun() {
  leave(true, false, true);
}

void CommonCode::Mlevelskipfun() {
  if (!rootAccess) return;
  std::weak_ptr<Clip> weak = weak_from_this();
  // The answer arrives through the callback, and a refusal leaves the scene where it is.
  rootAccess->economy().deductSkiplevelkeys(*rootAccess, 1, [weak](bool granted) {
    if (auto c = std::static_pointer_cast<CommonCode>(weak.lock())) c->level_skipfun(granted);
  });
}

void CommonCode::level_skipfun(bool granted) {
  if (!granted) return;
  // The episode loaded now, whichever asked.
  if (EpisodeContainer* gc = episode())
    if (ClipPtr scene = gc->gameMc()) scene->gotoAndStop(std::string_view("cong"));
}

void CommonCode::bgmutefun() {
  if (!rootAccess) return;
  auto& sh = *rootAccess;
  click();
  EpisodeContainer* gc = episode();
  ClipPtr sw = gc && gc->settingMc ? gc->settingMc->child("gbtnMute") : nullptr;
  // State 1 is sound on, 2 off, as the menu's set-up shows them.
  if (sw && sw->state() == 1) {
    sw->gotoAndStop(2);
    sh.svc.sound.stopAll();  // the click included
  } else if (sw) {
    sw->gotoAndStop(1);
  }
  sh.bgsoundvarcheck();
  // Read after bgsoundvarcheck, so the music follows the setting as the shell leaves it.
  if (sh.bgsoundon && gc) gc->gamesound();
}

void CommonCode::effectmutefun() {
  if (!rootAccess) return;
  auto& sh = *rootAccess;
  click();  // heard only when effects were on
  sh.effectsoundvarcheck();
  EpisodeContainer* gc = episode();
  ClipPtr sw = gc && gc->settingMc ? gc->settingMc->child("gbtnMute1") : nullptr;
  if (!sw) return;
  if (sw->state() == 1) {
    sw->gotoAndStop(2);
  } else {
    sw->gotoAndStop(1);
    // Going from 2 to 1, this second click comes after the shell's check.
    click();
  }
}

void CommonCode::outMenuClose() {
  if (!rootAccess) return;
  click();
  if (EpisodeContainer* gc = episode(); gc && gc->settingMc) gc->settingMc->setVisible(false);
}

void CommonCode::langbtnfun() {
  if (rootAccess) rootAccess->langfun();
}

void CommonCode::coin() {
  if (rootAccess) rootAccess->Playsound("coin");
}

void CommonCode::ballhit() {
  if (rootAccess) rootAccess->Playsound("ballhit");
}

}  // namespace qm::engine
