// The two ends of an episode inside the shell: the hand-over of a loaded module to its engine,
// and MainMenu, the one way out, which saves, takes the episode down and unloads its module.
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

std::string sceneLabel(const engine::EpisodeContainer& gc) {
  ClipPtr scene = gc.gameMc();
  return scene ? scene->currentLabel() : std::string();
}

// Moves the scene clip to a scene; one it does not have is skipped and logged.
void moveScene(shell::AppShell& sh, engine::EpisodeContainer& gc, std::string_view label) {
  ClipPtr scene = gc.gameMc();
  if (!scene || scene->stateOf(label) == 0) {
    sh.svc.player.context().report("flow: the episode's scene clip has no scene \"" +
                                   std::string(label) + "\"");
    return;
  }
  scene->gotoAndStop(label);
}

void setProgress(shell::AppShell& sh, int episode, Value v) {
  const auto slot = static_cast<size_t>(episode);
  if (episode < 1 || slot >= sh.PROGRESS_COUNT->size()) return;
  (*sh.PROGRESS_COUNT)[slot] = std::move(v);
  // The key holds a copy of the list.
  sh.sharedobj3->set("PROGRESS_COUNT", Value(makeArray(*sh.PROGRESS_COUNT)));
}

}  // namespace

void EpisodeFlow::FileAfterloaded(AppShell& sh) {
  // 1., 2.
  sh.initial_level_loaded = true;
  sh.sharedobj3->set("initial_level_loaded", Value(true));
  addOnce(sh, sh.RarrWaitingRemove, "RarrWaitingRemove", sh.ssst);
  addOnce(sh, sh.LevelOpenedArr2, "LevelOpenedArr2", sh.ssst);
  sh.lastEntryNo = sh.ssst;
  sh.sharedobj3->set("lastEntryNo", Value(sh.lastEntryNo));

  // 3. The loading view gives way to the episode; 4. episodes after the first leave the banner
  // area covered.
  ClipPtr mc1 = sh.panel("MC1");
  if (!mc1 || !sh.MainRefMc) return;
  mc1->addChild(sh.MainRefMc);
  loadingViewGivesWay(sh);

  engine::EpisodeContainer* gc = sh.gamecontainer();
  if (!gc) {
    sh.svc.player.context().report("flow: episode " + std::to_string(sh.ssst) +
                                   " has no gamecontainer");
    return;
  }
  // 5. The UI bridge before getAccess.
  gc->objCommon = sh.commonObj;
  setCommonLanguage(sh);
  // 6., 7.
  sh.WalkThrough_url_no = sh.walkNO = sh.ssst;
  gc->getAccess(sh, sh.Language, sh.walkNO);
  // 8. to 13.
  gc->effctsound = sh.effctsound;
  gc->bgsoundon = sh.bgsoundon;
  levelplaycontxy(sh);
  sh.updateCoins();
  sh.online().logLevelStartEvent(sh, std::to_string(sh.walkNO));
  sh.svc.sound.stopAll();
  // 14. Already there after getAccess: the move runs nothing a second time.
  moveScene(sh, *gc, "start");
  // 15.
  RecordRef record = currentRecord(sh, *gc);
  if (!record || !record->has("saved")) {
    gc->resets();
    clearRecord(sh, *gc);
  }
  moveScene(sh, *gc, "game");
}

void EpisodeFlow::loadingViewGivesWay(AppShell& sh) {
  for (const char* c : {"loadTxt", "LoaderBar3", "board", "info", "weak", "LHomebtn"})
    show(sh.panel(c), false);
  if (sh.ssst != 1) {
    show(sh.panel("hidepanel"), true);
    if (ClipPtr mc1 = sh.panel("MC1")) mc1->setY(0);
  }
}

void EpisodeFlow::gamePageOverLoadedGame(AppShell& sh) {
  loadingViewGivesWay(sh);
}

void EpisodeFlow::setCommonLanguage(AppShell& sh) {
  if (auto* bridge = dynamic_cast<shell::UiBridge*>(sh.commonObj.get())) bridge->attachShell(sh);
}

void EpisodeFlow::levelplaycontxy(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  ClipPtr scene = gc ? gc->gameMc() : nullptr;
  if (!scene) return;
  // The engine's own Play and Continue go below the screen; its title page has its own.
  for (const char* h : {"playbt", "btnCon"})
    if (ClipPtr c = scene->child(h)) c->setY(950);
}

void EpisodeFlow::eneryadded(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  if (!gc || !gc->titilepage) return;
  std::weak_ptr<Clip> weakGc = gc->shared_from_this();
  auto call = [weakGc](Handler engine::EpisodeContainer::*member) {
    return [weakGc, member](const Event& e) {
      auto clip = weakGc.lock();
      auto* g = dynamic_cast<engine::EpisodeContainer*>(clip.get());
      if (g && !g->disposed() && g->*member) (g->*member)(e);
    };
  };
  RecordRef bbj = gc->bbj;
  if (!bbj) {
    auto it = sh.Game.find(sh.walkNO);
    if (it != sh.Game.end()) bbj = it->second;
  }
  ClipPtr cont = gc->titilepage->child("btncontinue");
  if (!bbj || !bbj->has("saved")) {
    gc->resets();
    if (cont) {
      cont->setAlpha(0.4);
      cont->off(EventType::Press, "btnContinueclickfun");
    }
  } else if (cont) {
    cont->on(EventType::Press, "btnContinueclickfun",
             call(&engine::EpisodeContainer::btnContinueclickfun));
  }
  if (ClipPtr play = gc->titilepage->child("btnplay"))
    play->on(EventType::Press, "btnPlayclickfun", call(&engine::EpisodeContainer::btnPlayclickfun));
  sh.updateCoins();
}

void EpisodeFlow::MainMenu(AppShell& sh) {
  // 1.
  sh.svc.sound.stopAll();
  sh.economy().LanSet(sh);
  sh.online().outerfalse(sh);

  // 2.
  if (sh.episodeLoaded()) {
    ClipPtr mc1 = sh.panel("MC1");
    engine::EpisodeContainer* gc = sh.gamecontainer();
    const std::string label = gc ? sceneLabel(*gc) : std::string();
    const bool inPlay = gc && engine::isPlayLabel(label);
    if (gc) {
      RecordRef record = currentRecord(sh, *gc);
      if (label == "cong") {
        const int finished = nextBtnClick ? sh.ssst - 1 : sh.ssst;
        nextBtnClick = false;
        setProgress(sh, finished, Value(100));
        // Leaving for the next episode: the finished record was stored when it was emptied,
        // and a store now would land under the next episode's number.
        if (finished == sh.ssst) sh.storeData1(record);
      } else if (inPlay) {
        setProgress(sh, sh.ssst, Value(gc->pcount));
        sh.svc.player.clearTimer(gc->id);
        gc->id = 0;
        gc->removel();  // also the scene's release and pointer-leave handlers
        sh.storeData1(record);
      } else {
        sh.storeData1(record);
      }
      gc->removegame = true;
    }
    sh.MainStorage();
    if (mc1)
      while (mc1->numChildren() > 0) mc1->childAt(0)->removeFromParent();
    if (inPlay) sh.online().CheckNetBeforeSave(sh);
  }

  // 3. to 6. The module goes with everything it made: clips, timers, tweens.
  sh.sharedobj3->set("effctsound", Value(sh.effctsound));
  sh.sharedobj3->set("bgsoundon", Value(sh.bgsoundon));
  sh.svc.player.clearTimer(drive);
  drive = 0;
  abandonLoader(sh);
  show(sh.panel("hidepanel"), false);
  if (sh.bgsoundon) sh.gamesound1();
  sh.MainStorage();

  // 7.
  if (sh.LevelVar) {
    sh.goTo("selectionLevel");
  } else if (sh.MenuVar) {
    sh.goTo("Title");
  } else {
    sh.goTo("selectionLevel");
  }
}

void EpisodeFlow::NextlevelFun(AppShell& sh) {
  if (sh.nextstop) return;
  sh.lastEntryNo = sh.ssst;
  sh.sharedobj3->set("lastEntryNo", Value(sh.lastEntryNo));
  nextBtnClick = true;
  sh.ssst += 1;
  sh.sharedobj3->set("ssst", Value(sh.ssst));
  MainMenu(sh);
  if (AppShell::arrayHolds(sh.LevelOpenedArr2, sh.ssst)) {
    sh.ClickSound();
    GameLoadfun1(sh);
    return;
  }
  st = sh.ssst;
  if (ClipPtr locked = sh.panel("cantUse_Panel")) {
    locked->gotoAndStop(3);
    locked->setVisible(true);
    sh.bringToFront(locked.get());
  }
  sh.economy().cantUsefun(sh);
}

}  // namespace qm::flow
