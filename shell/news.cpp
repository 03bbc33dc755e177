// The news panel: two bars of the maker's other titles, the new-game bar, the update notice and
// the contact row.
#include <algorithm>

#include "shell/app_shell.h"

namespace qm::shell {

namespace {
constexpr int kBar1Titles = 8, kBar2Titles = 7;
}

void AppShell::bindNewsPanelScripts() {
  ClipPtr p = panel("Newspanel");
  if (!p || newsScriptsBound_) return;
  newsScriptsBound_ = true;
  auto bindClose = [this] {
    if (auto n = panel("Newspanel"))
      if (auto c = n->child("close_btn"))
        c->on(EventType::Press, "closeFunn", [this](const Event&) { closeFunn(); });
  };
  // State 1 rests hidden; state 3 passes straight back to it, so a move to 3 resets the panel.
  // Bound from state 2 so that nothing is left pending on the state shown.
  p->gotoAndStop(2);
  p->bindScript(1, [this, bindClose] {
    if (auto n = panel("Newspanel")) {
      n->stop();
      n->setVisible(false);
    }
    bindClose();
  });
  p->gotoAndStop(3);
  p->bindScript(2, bindClose);
}

void AppShell::closeFunn() {
  if (auto n = panel("Newspanel")) n->setVisible(false);
}

void AppShell::NewsFun() {
  bindNewsPanelScripts();
  ClipPtr p = panel("Newspanel");
  if (!p) return;
  // 1.
  p->setVisible(true);
  if (auto tab = p->child("S3")) {
    if (auto t = tab->child("txt")) t->gotoAndStop(std::string_view(Language));
    tab->on(EventType::Press, "settframefun", [this](const Event& e) { settframefun(e); });
  }
  // 2. The new-game bar, while a new game is announced and its graphics are loaded.
  ClipPtr bar = p->child("gamebar");
  if (bar) {
    bar->setVisible(false);
    if (newgameswf && newgameavailable == "YES") {
      bar->setVisible(true);
      if (ClipPtr icon = online().iconmc(*this))
        if (auto ic = bar->child("ic")) ic->addChild(icon);
      if (auto n1 = bar->child("N1"))
        n1->on(EventType::Press, "gotonewgame", [this](const Event&) { gotonewgame(); });
    }
  }
  // 3.
  if (fpromonews2 >= kBar2Titles) p->gotoAndStop(2);
  // 4. Each bar shows the title its counter has reached.
  if (auto m = p->find("gamebar1.m1")) m->gotoAndStop(std::clamp(fpromonews1, 1, kBar1Titles));
  if (auto m = p->find("gamebar2.m1")) m->gotoAndStop(std::clamp(fpromonews2, 1, kBar2Titles));
  if (auto n1 = p->find("gamebar1.N1"))
    n1->on(EventType::Press, "gamebar1Fun", [this](const Event&) { gamebar1Fun(); });
  if (auto n1 = p->find("gamebar2.N1"))
    n1->on(EventType::Press, "gamebar2Fun", [this](const Event&) { gamebar2Fun(); });
  // 5. The update notice.
  if (ClipPtr up = p->child("newupdate")) {
    ClipPtr info = up->child("updtxt");
    ClipPtr button = up->child("updatemc");
    if (versionLower(CurrentVer, version1)) {
      up->setVisible(true);
      if (info) info->gotoAndStop(2);
      if (button) {
        button->setAlpha(1);  // dimmed by an earlier drawing without a newer version
        button->on(EventType::Press, "updatenewversion",
                   [this](const Event&) { updatenewversion(); });
      }
    } else {
      up->setVisible(fpromonews1 >= 9);
      if (button) button->setAlpha(0.3);
      if (info) info->gotoAndStop(1);
    }
    if (info)
      if (auto t = info->child("txt")) t->gotoAndStop(std::string_view(Language));
  }
  // 6. The contact row, unless the new-game bar takes the panel.
  if (ClipPtr reach = p->child("reach"); reach && !(bar && bar->visible())) {
    reach->setVisible(true);
    auto click = [&reach](const char* name, const char* id, std::function<void()> fn) {
      if (auto c = reach->child(name)) c->on(EventType::Click, id, [fn](const Event&) { fn(); });
    };
    if (auto m = reach->child("mailkzr")) m->setVisible(true);
    click("mailkzr", "EmailKzr", [this] { EmailKzr(); });
    click("fbkzr", "FbKzr", [this] { FbKzr(); });
    click("instakzr", "InstaKzr", [this] { InstaKzr(); });
    click("tweetkzr", "TweetKzr", [this] { TweetKzr(); });
    click("watsappkzr", "WappFKzr1", [this] { WappFKzr1(); });
  }
  // Over the settings panel when it is open: the header's tab press must reach it.
  showOnTop(p);
}

void AppShell::gamebar1Fun() {
  btnSoundFun();
  ClipPtr p = panel("Newspanel");
  auto m = p ? p->find("gamebar1.m1") : nullptr;
  const std::string k = std::to_string(m ? m->state() : 1);
  (void)svc.links.openStorePage(setting("news.bar1." + k + ".store_url"));
  online().logMoreGameNewsEvent(*this, setting("news.bar1." + k + ".label"));
  if (fpromonews1 < 9) ++fpromonews1;  // 9: all eight titles have been opened
  sharedobj3->set("fpromonews1", Value(fpromonews1));
  if (p) p->gotoAndStop(3);
  NewsFun();
}

void AppShell::gamebar2Fun() {
  btnSoundFun();
  ClipPtr p = panel("Newspanel");
  auto m = p ? p->find("gamebar2.m1") : nullptr;
  const std::string k = std::to_string(m ? m->state() : 1);
  (void)svc.links.openStorePage(setting("news.bar2." + k + ".store_url"));
  online().logMoreGameNewsEvent(*this, setting("news.bar2." + k + ".label"));
  if (fpromonews2 < kBar2Titles) {
    ++fpromonews2;
    sharedobj3->set("fpromonews2", Value(fpromonews2));
  }
  if (p) p->gotoAndStop(3);
  NewsFun();
}

}  // namespace qm::shell
