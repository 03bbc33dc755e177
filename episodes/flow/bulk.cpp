// The bulk-download pop-up: the downloadable episodes in four groups, fetched a file at a time
// (stored ones skipped), deleted a group at a time, and the switch that lets a completion delete
// the other completed episodes' packs.
#include <algorithm>
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

std::string num(const char* name, int k) {
  return name + std::to_string(k);
}

// Duplicates are refused, so tapping a group that already waits leaves its place in the queue as
// it was.
void addOnceTo(std::vector<int>& v, int n) {
  if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
}

bool isStored(shell::AppShell& sh, int n) {
  return sh.svc.storage.exists(shell::AppShell::storedModuleName(n));
}

}  // namespace

// Group 1 starts right after the packaged episodes, so its size follows offcount: with offcount 3
// it runs from 4 to 10, seven episodes. An unknown group gives 0 here and -1 from groupLast, so a
// loop from first to last runs zero times.
int EpisodeFlow::groupFirst(const AppShell& sh, int group) {
  static constexpr int kFirst[] = {0, 0, 11, 16, 21};
  if (group < 1 || group > kGroups) return 0;
  return group == 1 ? sh.offcount + 1 : kFirst[group];
}

int EpisodeFlow::groupLast(int group) {
  static constexpr int kLast[] = {0, 10, 15, 20, 25};
  return group < 1 || group > kGroups ? -1 : kLast[group];
}

void EpisodeFlow::resetBulkDownload(AppShell& sh) {
  // The title's entry: the group queue empties; a file still on its way is dropped with it, so
  // no request of an old queue can steer a new one.
  page_num = starting_point = ending_point = 1;
  bulk_delete = false;
  downloadQueArray.clear();
  sh.bulkdownloadprocessArray->clear();
  downloadproceesing = false;
  // leaveFetch drops this waiter without calling its callback, so the flags and counters have to
  // be cleared here by hand. The transfer itself is cancelled only if nobody else waits for the
  // same episode.
  leaveFetch(sh, bulkTicket);
  bulkTicket = 0;
  download_count = end_limit = 0;
  if (ClipPtr pop = downloadPopup(sh)) {
    pop->gotoAndStop(1);
    pop->setVisible(false);
  }
}

void EpisodeFlow::Downloadlevelpopup(AppShell& sh) {
  bulk_delete = false;
  sh.ClickSound();
  ClipPtr pop = downloadPopup(sh);
  if (!pop) return;
  sh.showOnTop(pop);
  Downloadpop_visible(sh);
}

// Runs on opening and again after each page turn, since the texts to translate carry the page's
// number. The group rows are filled in on page 1 only.
void EpisodeFlow::Downloadpop_visible(AppShell& sh) {
  ClipPtr pop = downloadPopup(sh);
  if (!pop) return;
  // 1.
  ClipPtr offline = pop->child("txtInfo1");
  show(offline, false);
  toLanguage(offline, sh.Language);
  ClipPtr box = pop->child("chk_box");
  onTap(box, "chk_box_clicked", [this, &sh] { chk_box_clicked(sh); });
  onTap(pop->child("closeBtn"), "Downloadlevelpopup_close",
        [this, &sh] { Downloadlevelpopup_close(sh); });
  onTap(pop->child("nextBtn"), "Downloadlevel_next", [this, &sh, pop] {
    sh.ClickSound();
    if (pop->state() < pop->stateCount()) pop->gotoAndStop(pop->state() + 1);
    Downloadpop_visible(sh);
  });
  onTap(pop->child("prevBtn"), "Downloadlevel_prev", [this, &sh, pop] {
    sh.ClickSound();
    if (pop->state() > 1) pop->gotoAndStop(pop->state() - 1);
    Downloadpop_visible(sh);
  });
  if (box) box->gotoAndStop(sh.completed_levels_delete ? 2 : 1);
  // 2.
  page_num = pop->state();
  toLanguage(pop->child(num("h_txt", page_num)), sh.Language);
  toLanguage(pop->child(num("conform_txt", page_num)), sh.Language);
  if (page_num != 1) return;
  // 3.
  const bool offlineNow = sh.online().isNetworkFailed(sh);
  for (int k = 1; k <= kGroups; ++k) {
    setRow(sh, k, 1);
    if (ClipPtr bar = pop->child(num("loader", k))) bar->gotoAndStop(1);
    toLanguage(pop->child(num("p_txt", k)), sh.Language);
    ClipPtr del = pop->child(num("delete_btn", k));
    show(del, false);
    onTap(del, "Bulk_deleteinit", [this, &sh, k] { Bulk_deleteinit(sh, k); });
    ClipPtr down = pop->child(num("down_btn", k));
    if (offlineNow) {
      show(offline, true);
      // A handler bound on an earlier pass while online would still be there, so it is taken off.
      if (down) down->off(EventType::Click, "Bulk_Downloadinit");
    } else {
      onTap(down, "Bulk_Downloadinit", [this, &sh, k] { Bulk_Downloadinit(sh, k); });
    }
    // Comes after the reset to state 1 above, so a running or queued group keeps its mark when the
    // page is drawn again. The recount below can still turn a full group's row to state 2.
    if (AppShell::arrayHolds(sh.bulkdownloadprocessArray, k)) setRow(sh, k, 3);
  }
  // 4.
  level_download_checks(sh);
}

// Row states are 1 for idle, 2 for complete and 3 for running or queued. The label is looked up
// after the switch, so the language goes to the one the new state holds. A closed pop-up or absent
// row is skipped, which lets download callbacks call this at any time.
void EpisodeFlow::setRow(AppShell& sh, int row, int state) {
  ClipPtr pop = downloadPopup(sh);
  ClipPtr text = pop ? pop->child(num("down_text", row)) : nullptr;
  if (!text) return;
  text->gotoAndStop(state);
  toLanguage(text->child("mc"), sh.Language);
}

// Counts come from the files in storage, not from a running tally, so skipped, fetched and deleted
// episodes all come out right.
void EpisodeFlow::level_download_checks(AppShell& sh) {
  for (int k = 1; k <= kGroups; ++k) {
    int count = 0;
    for (int n = groupFirst(sh, k); n <= groupLast(k); ++n) count += isStored(sh, n);
    sh.loader_count[k] = count;
  }
  level_loader_check(sh);
}

void EpisodeFlow::level_loader_check(AppShell& sh) {
  ClipPtr pop = downloadPopup(sh);
  if (pop && pop->state() == 1) {
    for (int k = 1; k <= kGroups; ++k) {
      // The bar's first state is an empty group and its last a complete one.
      ClipPtr bar = pop->child(num("loader", k));
      ClipPtr del = pop->child(num("delete_btn", k));
      if (bar) {
        // With 3 of group 2's five episodes stored, the bar goes to state 4 and the text reads "3
        // / 5". The clamp keeps a larger count on the last state, which is what marks the group
        // complete.
        bar->gotoAndStop(std::min(bar->stateCount(), sh.loader_count[k] + 1));
        if (bar->state() == bar->stateCount()) {
          setRow(sh, k, 2);
          show(del, true);
        }
        if (bar->state() == 1) show(del, false);
      }
      if (ClipPtr t = pop->child(num("txt", k)))
        t->setText(std::to_string(sh.loader_count[k]) + " / " +
                   std::to_string(groupLast(k) - groupFirst(sh, k) + 1));
    }
  }
  // Outside the page check, so the counts are saved even when no bar is on show.
  for (int k = 1; k <= 16; ++k)
    sh.sharedobj3->set(num("loader_count", k), Value(sh.loader_count[k]));
}

void EpisodeFlow::Bulk_Downloadinit(AppShell& sh, int group) {
  sh.ClickSound();
  if (sh.online().isNetworkFailed(sh)) return;
  // Marked running (in memory only).
  if (!AppShell::arrayHolds(sh.bulkdownloadprocessArray, group))
    sh.bulkdownloadprocessArray->push_back(Value(group));
  sh.online().logLevelbulkdownload(sh, "level_bulk_download :" + std::to_string(group));
  addOnceTo(downloadQueArray, group);
  // One request at a time: a group tapped while a file is out waits in the queue.
  if (downloadproceesing || bulkTicket != 0) return;
  download_limit = group;
  sh.loader_count[group] = 0;
  download_count = groupFirst(sh, group);
  end_limit = groupLast(group);
  Bulk_level_download_init(sh);
}

// Handles one episode at download_count. A stored one moves straight on without a request: in
// group 2 with 11 and 12 stored, the first fetch is for 13.
void EpisodeFlow::Bulk_level_download_init(AppShell& sh) {
  ClipPtr pop = downloadPopup(sh);
  if (pop && pop->state() == 1) setRow(sh, download_limit, 3);
  // Zero is the idle mark left by a finished queue and by resetBulkDownload.
  if (download_count > end_limit || download_count == 0) return;
  if (isStored(sh, download_count)) return bulk_levelDownload_Direction(sh);
  downloadproceesing = true;
  const int n = download_count;
  bulkTicket = fetchEpisode(sh, n, nullptr, [this, &sh](bool ok, bool) {
    // Cleared first, because moving on below may start the next file and set a new ticket, which a
    // later clear would wipe out.
    bulkTicket = 0;
    ClipPtr pop = downloadPopup(sh);
    if (!ok) {
      // The group stays first in the queue and marked running until a download button is
      // tapped again.
      downloadproceesing = false;
      setRow(sh, download_limit, 1);
      return;
    }
    if (pop && pop->state() == 1) {
      // State 2 lasts only until the next file of the group sets the row back to 3.
      setRow(sh, download_limit, 2);
      level_download_checks(sh);
    }
    bulk_levelDownload_Direction(sh);
  });
}

// Steps to the next episode, or closes the group and starts the next one queued. With groups 1 and
// 3 queued, the end of episode 10 removes group 1 and sets the range to 16 to 20.
void EpisodeFlow::bulk_levelDownload_Direction(AppShell& sh) {
  if (download_count < end_limit) {
    ++download_count;
    return Bulk_level_download_init(sh);
  }
  end_limit = download_count = 0;
  downloadproceesing = false;
  if (!downloadQueArray.empty()) downloadQueArray.erase(downloadQueArray.begin());
  auto& running = sh.bulkdownloadprocessArray;
  if (!running->empty()) running->erase(running->begin());
  if (downloadQueArray.empty()) {
    // Needed even after a group with nothing to fetch, as Bulk_Downloadinit set its count to 0 and
    // no fetch callback has recounted it.
    level_download_checks(sh);
    return;
  }
  download_limit = downloadQueArray.front();
  download_count = groupFirst(sh, download_limit);
  end_limit = groupLast(download_limit);
  Bulk_level_download_init(sh);
}

void EpisodeFlow::Bulk_deleteinit(AppShell& sh, int group) {
  bulk_delete = true;
  // The confirmation pop-up is not passed the group, so it is kept here before that pop-up opens.
  bulk_delete_num = group;
  if (!sh.level_delete_conform) return level_delete_popupshow(sh);
  bulkDeleteGroup(sh, group);
}

void EpisodeFlow::bulkDeleteGroup(AppShell& sh, int group) {
  for (int n = groupFirst(sh, group); n <= groupLast(group); ++n) Deleteleve2(sh, n);
  ClipPtr pop = downloadPopup(sh);
  if (!pop) return;
  setRow(sh, group, 1);
  if (ClipPtr bar = pop->child(num("loader", group))) bar->gotoAndStop(1);
  if (ClipPtr t = pop->child(num("txt", group)))
    t->setText("0 / " + std::to_string(groupLast(group) - groupFirst(sh, group) + 1));
  show(pop->child(num("delete_btn", group)), false);
}

void EpisodeFlow::chk_box_clicked(AppShell& sh) {
  sh.ClickSound();
  ClipPtr pop = downloadPopup(sh);
  ClipPtr box = pop ? pop->child("chk_box") : nullptr;
  if (!box) return;
  // The box's own state decides: 2 means on, so a tap there turns the option off. shared_object
  // reads the flag when an episode is completed.
  sh.completed_levels_delete = box->state() != 2;
  box->gotoAndStop(sh.completed_levels_delete ? 2 : 1);
  sh.sharedobj3->set("completed_levels_delete", Value(sh.completed_levels_delete));
}

// The queue is left alone, so a bulk download carries on with the pop-up hidden.
void EpisodeFlow::Downloadlevelpopup_close(AppShell& sh) {
  bulk_delete = false;
  sh.ClickSound();
  show(downloadPopup(sh), false);
  sh.MainStorage();
  if (sh.screen() == shell::kSelectionLevel) levelinitialState(sh);
}

}  // namespace qm::flow
