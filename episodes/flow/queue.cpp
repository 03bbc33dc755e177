// The selection's download badges: a tap queues an episode (after a confirmation the player may
// switch off) or deletes its stored pack. The queue fetches one episode at a time.
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

bool stored(shell::AppShell& sh, int n) {
  return n > sh.offcount && sh.svc.storage.exists(shell::AppShell::storedModuleName(n));
}

void removeValue(const ArrayRef& list, int n) {
  if (!list) return;
  for (size_t i = list->size(); i-- > 0;)
    if ((*list)[i].isNumeric() && (*list)[i].toNumber() == n) list->erase(list->begin() + long(i));
}

// A pop-up's box, whose state 2 is ticked: flips a saved "skip this question" choice and saves at
// once, so it holds even when the player then answers no.
void bindCheckBox(shell::AppShell& sh, const ClipPtr& pop, bool& flag, const char* key) {
  ClipPtr box = pop ? pop->child("chk_box") : nullptr;
  if (!box) return;
  box->gotoAndStop(flag ? 2 : 1);
  onTap(box, "chk_box_checked", [&sh, box, &flag, key] {
    sh.ClickSound();
    flag = box->state() != 2;
    box->gotoAndStop(flag ? 2 : 1);
    sh.sharedobj3->set(key, Value(flag));
    sh.MainStorage();
  });
}

}  // namespace

ClipPtr EpisodeFlow::badge(int n) const {
  ClipPtr pages = lpan();
  return pages ? pages->child("d" + std::to_string(n)) : nullptr;
}

void EpisodeFlow::Downloadlevelclicked1(AppShell& sh, int episode) {
  sh.ClickSound();
  d_level_num = str_num = episode;
  ClipPtr b = badge(episode);
  const int state = b ? b->state() : 0;
  if (state == 3) return Downloadlevelclicked(sh);
  if (state != 1) return;  // queued, or comes with the game
  if (sh.online().isNetworkFailed(sh)) return nointernet_popup_show(sh);
  if (sh.level_download_conform) return Downloadlevelclicked(sh);
  level_load_popupshow(sh);
}

void EpisodeFlow::Downloadlevelclicked(AppShell& sh) {
  ClipPtr b = badge(str_num);
  const int state = b ? b->state() : 0;
  if (state == 1) {
    level_download_check(sh);
  } else if (state == 3) {
    if (sh.level_delete_conform) {
      Deletelevel(sh, d_level_num);
    } else {
      level_delete_popupshow(sh);
    }
  }
}

void EpisodeFlow::nointernet_popup_show(AppShell& sh) {
  ClipPtr pop = sh.panel("nointernet_popup");
  if (!pop) return;
  if (!sh.online().isNetworkFailed(sh)) {
    pop->setVisible(false);
    return;
  }
  sh.showOnTop(pop);
  toLanguage(pop->child("txtInfo1"), sh.Language);
  onTap(pop->child("close_btn"), "nointernet_popup_close", [&sh, pop] {
    pop->setVisible(false);
    sh.ClickSound();
  });
}

void EpisodeFlow::level_load_popupshow(AppShell& sh) {
  ClipPtr pop = sh.panel("level_load_popup");
  if (!pop) return;
  sh.showOnTop(pop);
  for (int i = 1; i <= 4; ++i) toLanguage(pop->child("txt" + std::to_string(i)), sh.Language);
  bindCheckBox(sh, pop, sh.level_download_conform, "level_download_conform");
  onTap(pop->child("yes_btn"), "conformdownload", [this, &sh, pop] {
    sh.ClickSound();
    pop->setVisible(false);
    Downloadlevelclicked(sh);
  });
  onTap(pop->child("no_btn"), "Downloadpopup_close", [&sh, pop] {
    sh.ClickSound();
    pop->setVisible(false);
  });
}

void EpisodeFlow::level_delete_popupshow(AppShell& sh) {
  ClipPtr pop = sh.panel("level_delete_popup");
  if (!pop) return;
  sh.showOnTop(pop);
  for (int i = 1; i <= 5; ++i) toLanguage(pop->child("txt" + std::to_string(i)), sh.Language);
  // One question: a whole group's, or one episode's.
  show(pop->child("txt5"), bulk_delete);
  show(pop->child("txt1"), !bulk_delete);
  bindCheckBox(sh, pop, sh.level_delete_conform, "level_delete_conform");
  onTap(pop->child("yes_btn"), "conformdelete", [this, &sh, pop] {
    sh.ClickSound();
    pop->setVisible(false);
    if (bulk_delete) {
      bulkDeleteGroup(sh, bulk_delete_num);
    } else {
      Deletelevel(sh, d_level_num);
    }
  });
  onTap(pop->child("no_btn"), "deletepopup_close", [&sh, pop] {
    sh.ClickSound();
    pop->setVisible(false);
  });
}

void EpisodeFlow::level_download_check(AppShell& sh) {
  const int n = d_level_num;
  if (stored(sh, n)) return;
  auto& queue = sh.download_progressArr;
  if (queue->empty() && !sh.leveldownload_proccesing) {
    queue->push_back(Value(n));
    stateChange(sh);
    sh.leveldownload_proccesing = true;
    level_download_init(sh);
  } else if (!AppShell::arrayHolds(queue, n)) {
    queue->push_back(Value(n));
    stateChange(sh);
  }
}

void EpisodeFlow::level_download_init(AppShell& sh) {
  auto& queue = sh.download_progressArr;
  if (queue->empty()) return;
  const int n = queue->front().toInt();
  sh.level_download = n;
  // The network monitor restarts the head without knowing whether it is still out: one
  // request of the queue at a time.
  if (queueTicket != 0) return;
  // The badge counts the download up while it runs.
  auto progress = [this, n](uint64_t loaded, uint64_t total) {
    ClipPtr b = badge(n);
    ClipPtr face = b && b->state() == 2 ? b->child("face") : nullptr;
    if (face && total > 0) face->setText("\u2193 " + std::to_string(loaded * 100 / total) + "%");
  };
  queueTicket = fetchEpisode(sh, n, progress, [this, &sh, n](bool ok, bool) {
    queueTicket = 0;
    if (ok) {
      addOnce(sh, sh.download_completedArr, "download_completedArr", n);
      sh.online().logLeveldownload(sh, "level_download :" + std::to_string(n));
      removeFromQueue(sh, n);
      stateChange(sh);
      sh.leveldownload_proccesing = false;
      if (!sh.download_progressArr->empty()) level_download_init(sh);
      return;
    }
    if (sh.screen() == shell::kSelectionLevel) stateChange(sh);
    sh.leveldownload_proccesing = false;
    // Offline: the head waits for the network to come back. Otherwise this episode cannot be
    // had now; it leaves the queue, its badge offers it again and the next one goes on.
    if (sh.online().isNetworkFailed(sh)) return;
    removeFromQueue(sh, n);
    levelinitialState(sh);
    if (!sh.download_progressArr->empty()) {
      sh.leveldownload_proccesing = true;
      level_download_init(sh);
    }
  });
}

void EpisodeFlow::removeFromQueue(AppShell& sh, int n) {
  removeValue(sh.download_progressArr, n);
}

void EpisodeFlow::stateChange(AppShell& sh) {
  sh.MainStorage();
  if (sh.screen() != shell::kSelectionLevel) return;
  const int p = sh.pageNumber;
  if (p < 1 || p > 3) return;
  for (int k = Level1[p]; k <= Level2[p]; ++k) {
    ClipPtr b = badge(k);
    if (!b) continue;
    const bool done = AppShell::arrayHolds(sh.download_completedArr, k);
    if (AppShell::arrayHolds(sh.download_progressArr, k) && !done) {
      b->gotoAndStop(2);
      if (ClipPtr face = b->child("face"); face && !(queueTicket && k == sh.level_download))
        face->restoreStateText();  // its own "Queued", in the language shown
    }
    // A listed episode whose file has gone since (deleted by the version list) is not shown
    // as stored.
    if (done && stored(sh, k)) b->gotoAndStop(3);
  }
}

void EpisodeFlow::Deletelevel(AppShell& sh, int n) {
  if (n <= sh.offcount) return;
  Deleteleve2(sh, n);
  if (ClipPtr b = badge(n)) b->gotoAndStop(1);
}

void EpisodeFlow::Deleteleve2(AppShell& sh, int n) {
  if (n <= sh.offcount) return;
  removeValue(sh.download_completedArr, n);
  sh.sharedobj3->set("download_completedArr", Value(sh.download_completedArr));
  DeleteFile(sh, n);
}

void EpisodeFlow::DeleteFileCheck(AppShell& sh, int current) {
  for (int k = 1; k <= 50; ++k) {
    if (k == current || !AppShell::arrayHolds(sh.DeleteCheckArray, k)) continue;
    DeleteFile(sh, k);
    if (AppShell::arrayHolds(sh.download_completedArr, k)) {
      removeValue(sh.download_completedArr, k);
      sh.sharedobj3->set("download_completedArr", Value(sh.download_completedArr));
    }
  }
}

}  // namespace qm::flow
