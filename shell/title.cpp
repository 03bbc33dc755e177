// The title screen: the hub outside the episodes, its buttons and its links.
#include <cctype>
#include <charconv>
#include <optional>

#include "shell/app_shell.h"

namespace qm::shell {

namespace {

// A version text read as one decimal number: digits with at most one point, nothing else.
std::optional<double> decimalOf(std::string_view s) {
  int digits = 0, points = 0;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

bool AppShell::versionLower(std::string_view installed, std::string_view announced) {
  auto a = decimalOf(installed), b = decimalOf(announced);
  return a && b && *a < *b;
}

bool AppShell::newsBadgeShown(bool needsCompleted) const {
  if (needsCompleted && LearderValue < 3) return false;
  if (versionLower(CurrentVer, version1)) return true;
  return newgameavailable == "YES" && !sharedobj.data->has(newvar) && newgameswf && !get_now;
}

void AppShell::titleSetup() {
  stop();
  // 1. Every panel and pop-up of the screen starts hidden.
  if (auto n = panel("Newspanel")) n->setVisible(false);
  for (const char* p : {"privacy", "settingPanels"}) {
    if (auto c = panel(p)) {
      c->setVisible(false);
      c->gotoAndStop(1);
    }
  }
  if (auto c = panel("creditpage")) c->setVisible(false);
  for (const char* p :
       {"nointernet_popup", "level_delete_popup", "level_load_popup", "download_popup"}) {
    if (auto c = panel(p)) {
      c->setVisible(false);
      c->gotoAndStop(1);
    }
  }
  bindNewsPanelScripts();
  // 2.
  economy().InitDailyBonus(*this);

  // 3. The buttons; binding again on a later entry still calls each handler once per press.
  auto press = [this](const char* name, const char* id, std::function<void()> fn) {
    if (auto c = panel(name)) c->on(EventType::Press, id, [fn](const Event&) { fn(); });
  };
  press("start_mc", "onclickstartFun", [this] { onclickstartFun(); });
  press("levelbtn", "levelbtnFun", [this] { levelbtnFun(); });
  press("setting_mc1", "onclicksetting", [this] { onclicksetting(); });
  press("newsbtn", "onclicknews", [this] { onclicknews(); });
  press("mcearn", "onEarnFun2", [this] { onEarnFun2(); });
  press("earnbtn2", "onEarnFun2", [this] { onEarnFun2(); });
  press("mcearn1", "onEarnFun21", [this] { onEarnFun21(); });
  press("credit_btn", "credit_btnFun", [this] { credit_btnFun(); });
  press("promotion", "promotionFun", [this] { promotionFun(); });
  press("sharebtn", "shareGameFun", [this] { shareGameFun(); });
  press("showlead", "showLeaderBoard", [this] { online().showLeaderBoard(*this); });
  press("cr", "crfun", [this] { crfun(); });
  if (auto d = panel("downlolad_btn1"))
    d->on(EventType::Click, "Downloadlevelpopup",
          [this](const Event&) { flow().Downloadlevelpopup(*this); });
  if (auto page = panel("creditpage")) {
    if (auto hold = page->child("hold11")) {
      hold->on(EventType::Press, "hold_btnFun", [this](const Event&) { hold_btnFun(); });
      hold->on(EventType::Release, "hold_btnFun11", [this](const Event&) { hold_btnFun11(); });
    }
    if (auto close = page->child("clbtn"))
      close->on(EventType::Click, "closecredit", [this](const Event&) { closecredit(); });
  }

  // 4. The settings panel's tabs.
  if (auto sp = panel("settingPanels")) {
    for (const char* t : {"S1", "S2", "S3"}) {
      if (auto tab = sp->child(t)) {
        tab->gotoAndStop(1);
        tab->on(EventType::Press, "settframefun", [this](const Event& e) { settframefun(e); });
      }
    }
  }

  // 5. The star table, once per save.
  if (!sharedobj3->has("StarArray1")) {
    StarArray1->assign(static_cast<size_t>(totalLevels) + 1, Value(0));
    sharedobj3->set("StarArray1", Value(StarArray1));
  }
  // 6. The next sign-in runs the automatic cloud check again.
  CloudCheck1 = false;
  // 7., 8.
  online().outerfalse(*this);
  flow().resetBulkDownload(*this);
  newpromarr = makeArray({Value("")});
  for (int i = 1; i <= 16; ++i)
    newpromarr->push_back(Value(setting("cross_promo." + std::to_string(i) + ".store_url")));

  // 9., 10. Coins, keys and the start button; updateCoins also writes the root file.
  LevelVar = false;
  MenuVar = false;
  MManFun2();
  updateCoins();

  // 11. Back from the language panel that the settings opened: the settings again.
  if (setlangvar) {
    settingFFun1();
    setlangvar = false;
  }

  // 12. The news badge.
  if (auto exm = panel("exm")) {
    bool shown = newsBadgeShown();
    exm->setVisible(shown);
    if (!shown) exm->gotoAndStop(1);
  }

  // 13. The last episode entered; a number past the last episode shows (and is held as) 25.
  if (auto l = panel("ltxt")) {
    if (auto t = l->child("vTxt2")) {
      if (lastEntryNo == 0) {
        t->setText(std::to_string(ssst));
      } else {
        if (lastEntryNo >= 26) lastEntryNo = 25;
        t->setText(std::to_string(lastEntryNo));
      }
    }
  }
  if (auto s = panel("start_mc")) s->setInputEnabled(true);

  // 14. Texts in the language, and the version.
  for (const char* t : {"ptxt", "txt1", "txt2", "txt3"})
    if (auto c = panel(t)) c->gotoAndStop(std::string_view(Language));
  for (const char* t : {"showlead.txt", "downlolad_btn1.offlinemode"})
    if (auto c = find(t)) c->gotoAndStop(std::string_view(Language));
  if (auto v = panel("vTxt")) v->setText(ver_bit);

  // 15. News only from three completed episodes on.
  for (const char* n : {"newsbtn", "news_txt", "news_base"})
    if (auto c = panel(n)) c->setVisible(LearderValue >= 3);

  // The title banner plays once into its resting pose.
  if (auto t = panel("titpagemc")) t->play();
}

void AppShell::onclickstartFun() {
  soundStop();
  ClickSound();
  goTo("selectionLevel");
}

void AppShell::levelbtnFun() {
  onclickstartFun();
}

void AppShell::MManFun2() {
  if (auto s = panel("start_mc")) s->setVisible(true);
}

void AppShell::onclicknews() {
  ClickSound();
  NewsFun();
}

void AppShell::onEarnFun2() {
  panelSoundFun();
  LevelID = 0;  // no help request waits for the coins
  economy().earnCoins(*this, 0);
}

void AppShell::onEarnFun21() {
  panelSoundFun();
  LevelID = 0;
  economy().earnCoins(*this, 2);
}

void AppShell::crfun() {
  TotalHintCount = 0;
  sharedobj3->set("TotalHintCount", Value(TotalHintCount));
  updateCoins();
}

// ---- links ----

void AppShell::promotionFun() {
  UrlGet = setting("maker.developer_page");
  askFun();
}

void AppShell::shareGameFun() {
  if (!svc.share.available()) return;
  svc.share.share("Download now", setting("app.store_url"), "");
}

void AppShell::EmailKzr() {
  if (nextstop) return;
  (void)svc.links.openMail(mailtoLink());
  ClickSound();
}

void AppShell::FbKzr() {
  if (nextstop) return;
  (void)svc.links.openUrl(setting("social.facebook_url"));
  ClickSound();
}

void AppShell::InstaKzr() {
  if (nextstop) return;
  (void)svc.links.openUrl(setting("social.instagram_url"));
  ClickSound();
}

void AppShell::TweetKzr() {
  if (nextstop) return;
  (void)svc.links.openUrl(setting("social.twitter_url"));
  ClickSound();
}

}  // namespace qm::shell
