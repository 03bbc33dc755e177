// The wallet's displays: every coin and key count on screen, refreshed and saved in one go.
#include "shell/app_shell.h"

namespace qm::shell {

namespace {

// The first clip of that name anywhere below `root`, nearest levels first.
ClipPtr findBelow(const ClipPtr& root, std::string_view name) {
  if (!root) return nullptr;
  std::vector<ClipPtr> level{root};
  while (!level.empty()) {
    std::vector<ClipPtr> next;
    for (const auto& c : level) {
      if (auto hit = c->child(name)) return hit;
      for (const auto& k : c->children()) next.push_back(k);
    }
    level = std::move(next);
  }
  return nullptr;
}

void setChildText(const ClipPtr& clip, std::string_view child, const std::string& text) {
  if (!clip) return;
  if (auto t = clip->child(child)) t->setText(text);
}

}  // namespace

void AppShell::updateCoins1() {
  if (screen() != kSelectionLevel) return;
  ClipPtr levels = findBelow(panel("mMc2"), "levels");
  if (!levels) return;
  setChildText(levels->child("coins_mc"), "txtCoins", formatNumber(TotalHintCount));
  setChildText(levels->child("keys_mc"), "txtCoins", formatNumber(NewTotalKeyCount));
}

void AppShell::updateCoins() {
  const std::string coins = formatNumber(TotalHintCount);
  const std::string keys = formatNumber(NewTotalKeyCount);
  // 1. The selection page.
  updateCoins1();
  // 2. The earn panel, which exists from "Maintitle" on.
  if (screen() >= kMaintitle) {
    ClipPtr host = panel("Emc1") ? panel("Emc1") : panel("mcEarnCoins");
    if (auto t = findBelow(host, "TtxtCoins1")) t->setText(coins);
    if (auto t = findBelow(host, "Ttxtkey")) t->setText(keys);
  }
  // 3. The loaded episode: its bars in play, its congratulation clip at "cong".
  if (engine::EpisodeContainer* gc = gamecontainer()) {
    ClipPtr scene = gc->gameMc();
    const std::string label = scene ? scene->currentLabel() : "";
    if (engine::isPlayLabel(label)) {
      gc->SupFun();
      gc->updateCoins();
    } else if (label == "cong") {
      ClipPtr engineClip = gc->shared_from_this();
      setChildText(findBelow(engineClip, "mcGameCong"), "starText", coins);
    }
  }
  // 4., 5.
  updateCoins1();
  if (screen() == kTitle) {
    setChildText(panel("coins_mc"), "txtCoins", coins);
    setChildText(panel("keys_mc"), "txtCoins", keys);
  }
  // 6. The whole wallet into the root file.
  sharedobj3->set("tcoin", Value(totalCoins));
  sharedobj3->set("TotalHintCount", Value(TotalHintCount));
  sharedobj3->set("TotalEnergyCount", Value(TotalEnergyCount));
  sharedobj3->set("NewTotalKeyCount", Value(NewTotalKeyCount));
  MainStorage();
}

}  // namespace qm::shell
