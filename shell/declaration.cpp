#include "shell/app_shell.h"

namespace qm::shell {

// Screen 2: the starting values, then the saved state over them. Entered once per start.
void AppShell::declarationSetup() {
  // The member initialisers hold the plain defaults; only the computed ones are set here.
  numInterstitialAdsInterval = 10;
  numInterstitialAdsInterval *= 60 * 1000;
  CurrentVer = setting("app.version");
  ver_bit = "v" + CurrentVer;
  if (auto v = panel("vTxt")) v->setText(ver_bit);
  MyAirID = "air." + setting("app.id");
  if (std::string arch = setting("app.architecture"); !arch.empty()) architecture = arch;
  NewgamePath1 = setting("new_game_promo.module_base_url") + "newGamepromotionsize3new.qpk?";
  NewgamePath = setting("new_game_promo.document_base_url") + "newGamepromotionsize3new.qpk?";

  readRootFile();
  openRangeFiles();

  GameEnterOnce = true;
  sharedobj3->set("GameEnterOnce", Value(true));
  MainStorage();

  if (auto ask = panel("askpanel")) ask->setVisible(false);
  // The platform's review service needs no set-up of its own.
  online().outerfalse(*this);

  stop();
  after(1, [this] { goTo("purchase"); });
  // Sent before the move above runs, so the request always leaves from this screen.
  levelVersionCheckFun();
  if (auto t = panel("titpagemc")) t->gotoAndStop(1);
}

}  // namespace qm::shell
