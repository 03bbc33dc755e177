// The episode version list: stored modules older than the listed version are deleted, so that the
// next opening of the episode downloads it again.
#include <string>

#include "shell/app_shell.h"

namespace qm::shell {

void FlowSeam::DeleteFile(AppShell& shell, int episode) {
  if (episode <= shell.offcount) return;  // packaged with the app, never in storage
  const std::string name = AppShell::storedModuleName(episode);
  if (shell.svc.storage.exists(name)) (void)shell.svc.storage.remove(name);
}

void FlowSeam::nointernet_popup_show(AppShell& shell) {
  if (auto pop = shell.panel("nointernet_popup")) pop->setVisible(true);
}

std::string AppShell::storedModuleName(int32_t episode) {
  return "QL_" + std::to_string(episode) + ".qpk";
}

void AppShell::levelVersionCheckFun() {
  auto alive = handle();
  Handlers h;
  h.onComplete = [this, alive](const Response& r) {
    if (alive.expired()) return;
    if (r.status < 200 || r.status > 299)
      return ErrorInLevelCkeck("HTTP " + std::to_string(r.status));
    LevelUpdatecheck(r.textCopy());
  };
  h.onError = [this, alive](const std::string& message) {
    if (!alive.expired()) ErrorInLevelCkeck(message);
  };
  svc.http.get(srcUrl + "LevelVersionCheck.xml", Request{}, std::move(h));
}

void AppShell::LevelUpdatecheck(const std::string& text) {
  auto parsed = parseXml(text);
  if (!parsed) return;  // the list stays empty: nothing is compared
  LevelVersionCheck = std::move(*parsed);
  const XmlElement root = LevelVersionCheck.root();
  for (int n = 1; n <= 25; ++n) {
    const std::string tag = "L" + std::to_string(n);
    int found = 0;
    XmlElement listed;
    for (const XmlElement& e : root.children())
      if (e.name() == tag) listed = e, ++found;
    // A missing, doubled or non-numeric entry never compares as newer.
    if (found != 1) continue;
    const double version = parseNumber(listed.text());
    if (L[n] < version) flow().DeleteFile(*this, n);
  }
}

void AppShell::ErrorInLevelCkeck(const std::string&) {
  // No answer: stored modules stay as they are until the next start's check.
}

}  // namespace qm::shell
