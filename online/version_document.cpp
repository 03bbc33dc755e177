// The version document: the newest app version for this processor, the update prompt and the
// announced new game. Fetched once per run, when the update panel is made at "purchase".
#include <limits>

#include "online/cloud_record.h"
#include "online/online_services.h"
#include "online/remote_number.h"

namespace qm::online {

void OnlineServices::checkAppUpdate(shell::AppShell& shell) {
  use(shell);
  if (ClipPtr panel = shell.panel("updatePanel")) {
    panel->setVisible(false);
    if (ClipPtr b = panel->child("closeBtn"))
      b->on(EventType::Click, "closeBtn", [this, panel](const Event&) {
        sh().ClickSound();
        panel->setVisible(false);
      });
  }
  load_newgamefun();
}

void OnlineServices::load_newgamefun() {
  shell::AppShell& shell = sh();
  const std::string base = shell.setting("version_doc.base_url");
  if (base.empty()) return;
  // The run time in the query keeps caches from answering.
  const auto ms = static_cast<long long>(nowMs());
  Handlers h;
  h.onComplete = guarded([this](const Response& r) {
    if (r.status >= 200 && r.status <= 299) processXML(r.textCopy());
  });
  h.onError = [](const std::string&) {};  // no document, or one far too long: no prompt
  Request req;
  req.maxBodyBytes = kMaxVersionDocumentBytes;
  shell.svc.http.get(base + "quillmere.xml?" + std::to_string(ms), req, std::move(h));
}

void OnlineServices::processXML(const std::string& text) {
  shell::AppShell& shell = sh();
  auto doc = parseXml(text);
  if (!doc) return;
  const XmlElement root = doc->root();
  shell.version1 =
      root.child(shell.architecture == "armv7" ? "Tollivanev7" : "Tollivanev8").attr("id");
  // The key marks the announced game as opened in the completion record: a document may not
  // name one of the game's own keys there.
  const std::string key = root.child("NewGame").attr("var1");
  shell.newvar = allowedNewGameKey(key) ? key : "";
  if (!key.empty() && shell.newvar.empty())
    shell.svc.player.context().report("version document: refused new-game key");
  shell.newgameavailable = root.child("NewGame").attr("available");
  Record& rec = *shell.sharedobj3;
  // Counts only kept in the record: one the game could not hold is refused and the old one stays.
  constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max() - 1;  // upcoming2 is one more
  if (auto n = remoteInt(root.child("Categorycount").attr("id1"), 0, kMaxCount)) {
    shell.upcoming1 = static_cast<int32_t>(*n);
    shell.upcoming2 = shell.upcoming1 + 1;
    rec.set("upcoming1", Value(shell.upcoming1));
    rec.set("upcoming2", Value(shell.upcoming2));
  }
  shell.cate2 = root.child("cate2").attr("id");
  shell.cate3 = root.child("cate3").attr("id");
  rec.set("cate2", Value(shell.cate2));
  rec.set("cate3", Value(shell.cate3));
  if (auto n = remoteInt(root.child("swfcount").attr("id"), 0, kMaxCount)) {
    shell.swftotal = static_cast<int32_t>(*n);
    rec.set("swftotal", Value(shell.swftotal));
  }
  panelvisible = root.child("UpdatePanel").attr("id");

  ClipPtr panel = shell.panel("updatePanel");
  if (shell::AppShell::versionLower(shell.CurrentVer, shell.version1) && panelvisible == "YES") {
    if (panel) {
      panel->setVisible(true);
      shell.bringToFront(panel.get());
      toLanguage(panel->child("txt1"), shell.Language);
      toLanguage(panel->child("txt2"), shell.Language);
      if (ClipPtr b = panel->child("goStoreBtn"))
        b->on(EventType::Click, "goStoreBtn", [this](const Event&) {
          sh().ClickSound();
          (void)sh().svc.links.openStorePage(sh()._urlStr);
        });
    }
    shell.IsUpdateClicked = true;
    rec.set("IsUpdateClicked", Value(true));
  }
  if (shell.screen() == shell::kTitle) {
    ClipPtr reward = shell.panel("rewardPanel");
    if (reward) {
      const bool due = shell.IsUpdateClicked && shell.version1 == shell.CurrentVer;
      if (due) {
        toLanguage(reward->child("rwd_txt"), shell.Language);
        toLanguage(reward->child("claim"), shell.Language);
      }
      reward->setVisible(due);
    }
  }
}

}  // namespace qm::online
