// The cloud copy of the root record: the automatic check after sign-in, the automatic save after
// progress, the manual sync with its choice pop-up, and the save indicator.
//
// Only the count of completed episodes decides. A cloud record replaces the local one only when it
// is a save (it has "tcoin"); every key it carries that the game knows must have the right kind
// and range, and a bad one keeps its local value; the record it would become must be one the next
// start reads back (the limits of a local save), or the local game stays and the player is told.
// The local file is replaced atomically, so it stays on disk until the adopted record is written.
#include <cmath>

#include "online/cloud_record.h"
#include "online/online_services.h"

namespace qm::online {

using services::SavedGame;
using services::SaveResult;

namespace {

constexpr int kProbeLimitMs = 3000;
constexpr int kWriteAfterCreateMs = 200;
constexpr int kSaveIndicatorLimitMs = 9000;
constexpr int kRetrieveLimitMs = 20000;
constexpr double kSlideS = 0.5;

std::string countText(double v) {
  return std::isfinite(v) ? formatNumber(v) : "-";
}

}  // namespace

// ---- triggers and network probes ----

void OnlineServices::CheckNetBeforeAutoSave() {
  if (!isConnectedToGames) return;
  probe(CloudMonitor2, DelayDrive2, [this] { AutoCheckSnapShot(); });
}

void OnlineServices::CheckNetBeforeSave(shell::AppShell& shell) {
  use(shell);
  if (!isConnectedToGames) return;
  probe(CloudMonitor, DelayDrive, [this] { AutoSave(); });
}

void OnlineServices::probe(std::unique_ptr<services::ReachabilityMonitor>& m, TimerId& limit,
                           std::function<void()> then) {
  if (!m) m = deps.reachability.createMonitor(sh().setting("reachability.url"));
  if (!m) return;
  services::ReachabilityMonitor* mon = m.get();
  TimerId* lim = &limit;
  // Two calls within the limit share the monitor: one listener, the first limit ends both.
  if (!mon->running()) {
    mon->setListener([this, mon, lim, then](bool reachable) {
      if (!reachable) return;
      sh().svc.player.clearTimer(*lim);
      mon->stop();
      mon->setListener({});
      then();
    });
    mon->start();
  }
  limit = sh().after(kProbeLimitMs, [mon] {
    mon->stop();
    mon->setListener({});
  });
}

void OnlineServices::AutoSave() {
  if (!clientAvailable() || isSignInFailed || LoadAndSave) return;
  isAutoCheck = false;
  LoadAndSave = true;
  AutoCheckSnapShot();
}

void OnlineServices::AutoCheckSnapShot() {
  if (LoadAndSave && !isAutoCheck) CheckTimeToSave();
  LoadSavedGames();
}

void OnlineServices::CheckSnapShots(shell::AppShell& shell) {
  use(shell);
  shell.sync_var = false;
  if (!deps.games.clientAvailable()) return;
  if (!isSignedIn(shell)) {
    showLoginPopup();
    return;
  }
  isAutoCheck = false;
  LoadAndSave = false;
  LoadSavedGames();
  ShowRetrievePop();
}

// ---- the saved game ----

void OnlineServices::LoadSavedGames() {
  if (!clientAvailable() || !deps.games.savedGamesAvailable()) {
    LoadAndSave = false;
    return;
  }
  deps.games.listSavedGames(true, guarded([this](Result<std::vector<SavedGame>> list) {
                              if (!list) {
                                LoadAndSave =
                                    false;  // the automatic save has ended, unsuccessfully
                                return;
                              }
                              if (list->empty()) return CreateSaveGame();
                              savedGame = list->front();
                              OpenSaveGame();
                            }));
}

void OnlineServices::OpenSaveGame() {
  deps.games.openSavedGame(savedGame->name, guarded([this](Result<SavedGame> opened) {
                             if (!opened) {
                               LoadAndSave = false;
                               return;
                             }
                             savedGamesOpenSuccessHandler(*opened);
                           }));
}

void OnlineServices::CreateSaveGame() {
  deps.games.createSavedGame(kSaveName, guarded([this](Result<SavedGame> created) {
                               if (!created) {
                                 LoadAndSave = false;
                                 return;
                               }
                               savedGame = *created;
                               if (auto text = toJson(Value(sh().sharedobj3)))
                                 savedGame->data = *text;
                               deps.games.saveSavedGame(*savedGame, [](services::SaveAnswer) {});
                               // The regular write sets the description and shows the indicator.
                               sh().after(kWriteAfterCreateMs,
                                          guarded([this] { UpdateSavedGames(); }));
                             }));
}

void OnlineServices::savedGamesOpenSuccessHandler(const SavedGame& game) {
  shell::AppShell& shell = sh();
  bool overLimits = false;
  auto parsed = parseCloudRecord(game.data, &overLimits);
  if (!parsed) {
    // Unreadable: nothing is compared, written or adopted; an automatic save has ended. A copy
    // beyond a local save's limits could never be taken, which the player is told (an automatic
    // save, which runs at every bit of progress, tells it once a launch).
    const bool automaticSave = LoadAndSave && !isAutoCheck;
    LoadAndSave = false;
    if (overLimits && !(automaticSave && refusalToldOnSave_)) {
      refusalToldOnSave_ = refusalToldOnSave_ || automaticSave;
      shell.svc.player.context().report("cloud save refused: " + parsed.error());
      CheckTimeToSaveEnd();
      if (ClipPtr rt = shell.panel("RT_POP")) rt->setVisible(false);
      shell.svc.player.clearTimer(RetDrive);
      ShowCloudRefusedPop();
    }
    return;
  }
  sharedobj4 = *parsed;
  cloudText = game.data;
  if (auto v = cloudCount(*sharedobj4, "LearderValue")) CloudLevelCount = *v;
  if (auto v = cloudCount(*sharedobj4, "TotalHintCount")) CloudCoinCount = *v;
  if (auto v = cloudCount(*sharedobj4, "NewTotalKeyCount")) CloudKeyCount = *v;
  const double cloud = CloudLevelCount;
  const double local = shell.LearderValue;
  if (isAutoCheck) {
    if (cloud <= local) {
      UpdateSavedGames();
    } else if (cloud > local) {
      adoptCloudRecord(sharedobj4);
    }
  } else {
    if (ClipPtr pop = shell.panel("SYNC_POP")) {
      auto put = [&pop](const char* name, double v) {
        if (ClipPtr t = pop->child(name)) t->setText(countText(v));
      };
      put("lvl_count", CloudLevelCount);
      put("lvl_count_local", local);
      put("coin_count", CloudCoinCount);
      put("coin_count_local", shell.TotalHintCount);
      put("key_count", CloudKeyCount);
      put("key_count_local", shell.NewTotalKeyCount);
    }
    if (LoadAndSave) {
      LoadAndSave = false;
      if (cloud <= local) {
        UpdateSavedGames();
      } else if (cloud > local) {
        CheckTimeToSaveEnd();
        ShowSyncPop(2);
      }
    } else {
      CheckTimeToSaveEnd();
      ShowSyncPop(1);
    }
  }
  isAutoCheck = false;
}

void OnlineServices::UpdateSavedGames() {
  CheckTimeToSave();
  auto text = toJson(Value(sh().sharedobj3));
  if (!savedGame || !text) {
    LoadAndSave = false;
    CheckTimeToSaveEnd();
    return;
  }
  savedGame->description = kSaveDescription;
  savedGame->data = *text;
  deps.games.saveSavedGame(*savedGame, guarded([this](services::SaveAnswer answer) {
    // A conflict is not resolved: the service keeps what it holds. No retry, no message.
    if (answer.result == SaveResult::Failed) isAutoCheck = false;
    LoadAndSave = false;
    CheckTimeToSaveEnd();
  }));
}

RecordRef OnlineServices::usableCloudRecord(const RecordRef& cloud, bool tellIfNoSave) {
  RecordRef adopted = checkedCloudRecord(*cloud, *sh().sharedobj3);
  if (adopted && fitsLocalSave(adopted)) return adopted;
  if (adopted || tellIfNoSave) {
    sh().svc.player.context().report(adopted ? "cloud save refused: larger than a save may be"
                                             : "cloud save refused: it holds no save");
    ShowCloudRefusedPop();
  }
  return nullptr;
}

void OnlineServices::adoptCloudRecord(const RecordRef& cloud) {
  shell::AppShell& shell = sh();
  // A copy that is no save stays silent here, as the silent adoption always was.
  RecordRef adopted = usableCloudRecord(cloud, false);
  if (!adopted) return;  // the local record stays
  shell.sharedobj3 = adopted;
  shell.retriveDatas1();
  shell.MainStorage();
}

// ---- the save indicator ----

void OnlineServices::CheckTimeToSave() {
  shell::AppShell& shell = sh();
  ClipPtr ind = shell.panel("saveMc");
  if (ind && isSignedIn(shell)) {
    if (!saveRestX_) saveRestX_ = ind->x();
    ind->setX(-ind->width());
    ind->setVisible(true);
    shell.bringToFront(ind.get());
    std::weak_ptr<Clip> weak = ind;
    shell.svc.player.tweens().start(ind, TweenProp::X, *saveRestX_, kSlideS, Ease::QuadOut, [weak] {
      if (ClipPtr c = weak.lock())
        if (ClipPtr m = c->child("mc")) m->gotoAndPlay(2);
    });
  }
  // Each showing has its own limit; only the latest can be cancelled. A save the service never
  // answers ends there too, so the next trigger may try again.
  SaveDrive = shell.after(kSaveIndicatorLimitMs, guarded([this] {
                            LoadAndSave = false;
                            if (ClipPtr c = sh().panel("saveMc")) {
                              if (ClipPtr m = c->child("mc")) m->gotoAndStop(1);
                              sh().svc.player.tweens().cancel(c.get(), TweenProp::X);
                              c->setX(-c->width());
                              c->setVisible(false);
                            }
                          }));
}

void OnlineServices::CheckTimeToSaveEnd() {
  shell::AppShell& shell = sh();
  ClipPtr ind = shell.panel("saveMc");
  if (ind && isSignedIn(shell) && ind->visible()) {
    if (ClipPtr m = ind->child("mc")) m->gotoAndStop(1);
    std::weak_ptr<Clip> weak = ind;
    shell.svc.player.tweens().start(ind, TweenProp::X, -ind->width(), kSlideS, Ease::QuadIn,
                                    [weak] {
                                      if (ClipPtr c = weak.lock()) c->setVisible(false);
                                    });
  }
  shell.svc.player.clearTimer(SaveDrive);
}

// ---- the pop-ups ----

void OnlineServices::ShowRetrievePop() {
  shell::AppShell& shell = sh();
  shell.svc.player.clearTimer(RetDrive);
  ClipPtr pop = shell.panel("RT_POP");
  if (!pop) return;
  if (ClipPtr b = pop->child("btnClose")) b->setVisible(false);
  toLanguage(pop->child("txt1"), shell.Language);
  toLanguage(pop->child("txt2"), shell.Language);
  if (ClipPtr t = pop->child("txt1")) t->setVisible(true);
  if (ClipPtr t = pop->child("txt2")) t->setVisible(false);
  pop->setVisible(true);
  shell.bringToFront(pop.get());
  if (ClipPtr p = pop->child("pros")) p->gotoAndPlay(2);
  RetDrive = shell.after(kRetrieveLimitMs, [pop] {
    if (ClipPtr p = pop->child("pros")) p->gotoAndStop(1);
    pop->setVisible(false);
  });
}

void OnlineServices::ShowSyncPop(int variant) {
  shell::AppShell& shell = sh();
  if (shell.sync_var || shell.screen() != shell::kTitle) return;
  ClipPtr pop = shell.panel("SYNC_POP");
  if (!pop) return;
  shell.sync_var = true;
  ClipPtr alert = pop->child("alert");
  if (alert) alert->setVisible(false);
  shell.svc.player.clearTimer(RetDrive);
  if (!shell.episodeLoaded()) {
    pop->setVisible(true);
    shell.bringToFront(pop.get());
  }
  for (const char* t : {"txt1", "txt3", "txt4", "txt5", "txt6", "txt7", "txt8", "txt9", "txt10",
                        "cloud_alert.txt2", "LoadcloudSave.txt", "LoadlocalSave.txt"})
    toLanguage(pop->find(t), shell.Language);
  if (ClipPtr a = pop->child("cloud_alert")) {
    a->setVisible(true);
    a->gotoAndStop(variant);
    toLanguage(a->child("txt2"), shell.Language);
  }
  if (ClipPtr rt = shell.panel("RT_POP")) rt->setVisible(false);
  auto click = [](const ClipPtr& c, const char* id, std::function<void()> fn) {
    if (c) c->on(EventType::Click, id, [fn](const Event&) { fn(); });
  };
  click(pop->child("LoadcloudSave"), "loadMyProgressFromCloud", [this] { chooseSave(2); });
  click(pop->child("LoadlocalSave"), "loadMyProgressFromLocal", [this] { chooseSave(1); });
  if (alert) {
    click(alert->child("yes"), "proceed", [this] { proceed(); });
    click(alert->child("no"), "abort", [this] { abort(); });
  }
  click(pop->child("btnClose"), "syncClose", [this, pop] {
    sh().ClickSound();
    pop->setVisible(false);
  });
}

void OnlineServices::chooseSave(int choice) {
  shell::AppShell& shell = sh();
  shell.ClickSound();
  ClipPtr pop = shell.panel("SYNC_POP");
  ClipPtr alert = pop ? pop->child("alert") : nullptr;
  if (!alert) return;
  alert->setVisible(true);
  CloudOrLocal = choice;
  if (ClipPtr q = alert->child("sure_txt")) {
    q->gotoAndStop(choice);
    toLanguage(q->child("txt2"), shell.Language);
  }
  for (const char* t : {"txt1", "yes.txt", "no.txt"}) toLanguage(alert->find(t), shell.Language);
}

void OnlineServices::proceed() {
  shell::AppShell& shell = sh();
  ClipPtr pop = shell.panel("SYNC_POP");
  if (pop) {
    if (ClipPtr a = pop->child("alert")) a->setVisible(false);
    pop->setVisible(false);
  }
  if (CloudOrLocal == 2 && sharedobj4) {
    RecordRef adopted = usableCloudRecord(sharedobj4, true);
    if (adopted) {
      shell.sharedobj3 = adopted;
      shell.retriveDatas1();
      shell.MainStorage();
      RestoreSuccess();
    }
  } else if (CloudOrLocal == 1) {
    UpdateSavedGames();
  }
  CloudOrLocal = 0;
  if (pop) {
    for (auto [name, id] : {std::pair{"LoadcloudSave", "loadMyProgressFromCloud"},
                            std::pair{"LoadlocalSave", "loadMyProgressFromLocal"}})
      if (ClipPtr b = pop->child(name)) b->off(EventType::Click, id);
    if (ClipPtr a = pop->child("alert")) {
      if (ClipPtr b = a->child("yes")) b->off(EventType::Click, "proceed");
      if (ClipPtr b = a->child("no")) b->off(EventType::Click, "abort");
    }
  }
}

void OnlineServices::abort() {
  CloudOrLocal = 0;
  if (ClipPtr pop = sh().panel("SYNC_POP"))
    if (ClipPtr a = pop->child("alert")) a->setVisible(false);
}

void OnlineServices::RestoreSuccess() {
  CheckTimeToSaveEnd();
  ShowNotiPop();  // the same toast, its restore notice
}

}  // namespace qm::online
