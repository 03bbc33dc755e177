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
  // Twenty-five short elements: a body far longer is refused while it arrives.
  Request req;
  req.maxBodyBytes = kMaxVersionListBytes;
  svc.http.get(srcUrl + "LevelVersionCheck.xml", req, std::move(h));
}

void AppShell::LevelUpdatecheck(const std::string& text) {
  auto parsed = parseXml(text);
  if (!parsed) return;  // the list stays empty: nothing is compared
  LevelVersionCheck = std::move(*parsed);
  // File names come from the episode number alone, never from the document.
  for (int n = 1; n <= 25; ++n) {
    const auto version = listedVersion(n);
    if (version && L[n] < *version) flow().DeleteFile(*this, n);
  }
}

std::optional<int32_t> AppShell::listedVersion(int n) const {
  const XmlElement root = LevelVersionCheck.root();
  if (!root.exists() || n < 1 || n > 25) return std::nullopt;
  const std::string tag = "L" + std::to_string(n);
  int found = 0;
  XmlElement listed;
  for (const XmlElement& e : root.children())
    if (e.name() == tag) listed = e, ++found;
  if (found != 1) return std::nullopt;
  // Only a whole number counts: "2.5", "abc" or "" never compare as newer.
  const std::string t = listed.text();
  const auto first = t.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const auto last = t.find_last_not_of(" \t\r\n");
  size_t i = first;
  if (t[i] == '+' || t[i] == '-') ++i;
  if (i > last) return std::nullopt;
  for (size_t k = i; k <= last; ++k)
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  if (last - i >= 9) return std::nullopt;  // beyond any version a file will carry
  return static_cast<int32_t>(parseXmlInt(t));
}

void AppShell::ErrorInLevelCkeck(const std::string&) {
  // No answer: stored modules stay as they are until the next start's check.
}

}  // namespace qm::shell
