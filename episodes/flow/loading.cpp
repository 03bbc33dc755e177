// The game page: from the request to start an episode to the loaded module. Packaged episodes
// load from the app's own folder with nothing shown; stored ones from app storage with a loading
// text, a weak-connection notice after 30 s and an error notice with retry and home.
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

std::string moduleName(int episode) {
  return "QL_" + std::to_string(episode);
}

void toState(const ClipPtr& c, int state) {
  if (c) c->gotoAndStop(state);
}

}  // namespace

void EpisodeLoader::unload() {
  if (domain) domain->unload();
  domain.reset();
}

void EpisodeFlow::GameLoadfun1(AppShell& sh) {
  sh.levelComplete = false;
  sh.sharedobj3->set("levelComplete", Value(false));
  if (sh.ssst <= sh.offcount) urlstr = AppShell::storedModuleName(sh.ssst);
  sh.MainStorage();
  sh.goTo("game page");
}

void EpisodeFlow::GameLoadfun(AppShell& sh) {
  sh.ClickSound();
  GameLoadfun1(sh);
}

void EpisodeFlow::gamePageSetup(AppShell& sh) {
  // The selection panel is left behind; it would cover the episode.
  if (ClipPtr holder = sh.panel("mMc2"))
    while (holder->numChildren() > 0) holder->childAt(0)->removeFromParent();
  levePanel.reset();

  // 1. The developer stepping controls (never shown).
  auto scene = [&sh]() -> ClipPtr {
    auto* gc = sh.gamecontainer();
    return gc ? gc->gameMc() : nullptr;
  };
  onTap(sh.panel("nextbtn"), "gamenext", [scene] {
    if (auto s = scene()) s->gotoAndStop(s->state() + 1);
  });
  onTap(sh.panel("prevbtn"), "gameprev", [scene] {
    if (auto s = scene(); s && s->state() > 1) s->gotoAndStop(s->state() - 1);
  });
  onTap(sh.panel("prevbtn1"), "gameprev1", [scene] {
    if (auto s = scene(); s && s->stateOf("zoom51") > 0) s->gotoAndStop("zoom51");
  });

  // 2.
  if (auto r = sh.panel("rewardPanel")) r->setVisible(false);
  sh.online().outerfalse(sh);

  // 3.
  toState(sh.panel("LoaderBar3"), 1);
  toState(sh.panel("board"), 1);
  show(sh.panel("weak"), false);
  strUrl = urlstr;
  show(sh.panel("refresBtn"), false);
  show(sh.panel("LHomebtn"), false);
  abandonLoader();
  loader = std::make_shared<EpisodeLoader>();
  AD = sh.svc.player.mainDomain();
  show(sh.panel("loadTxt"), true);
  show(sh.panel("txtInfo1"), false);
  if (ClipPtr info = sh.panel("info")) {
    info->setVisible(true);
    info->gotoAndStop(sh.ssst % 2 == 0 ? 2 : 1);
  }
  for (const char* n : {"LoaderBar3", "board"}) show(sh.panel(n), true);

  // 4.
  CreateStoreFun(sh);

  // 5.
  loader = std::make_shared<EpisodeLoader>();
  show(sh.panel("LHomebtn"), true);
  onTap(sh.panel("LHomebtn"), "LHomebtn_fun", [this, &sh] { LHomebtn_fun(sh); });
  show(sh.panel("hidepanel"), false);

  // 6. The paced interstitial at game-page entry.
  sh.online().TaskcompletedFun2(sh);

  // 7., 8.
  CheckFileValidate(sh);
  obj = makeRecord();
  sh.lastEntryNo = sh.ssst;
  sh.sharedobj3->set("lastEntryNo", Value(sh.lastEntryNo));
}

void EpisodeFlow::CreateStoreFun(AppShell& sh) {
  const int n = sh.ssst;
  const int range = AppShell::rangeOf(n);
  RecordRef holder;
  switch (range) {
    case 0:
      holder = sh.Object1to10;
      break;
    case 1:
      holder = sh.Object11to20;
      break;
    case 2:
      holder = sh.Object21to30;
      break;
    case 3:
      holder = sh.Object31to40;
      break;
    case 4:
      holder = sh.Object41to50;
      break;
    default:
      break;
  }
  const std::string key = "Game" + std::to_string(n);
  // The very object of the range record, so the engine's writes land there.
  if (holder && holder->get(key).isRecord()) {
    sh.Game[n] = holder->get(key).record();
  } else {
    sh.Game[n] = makeRecord();
  }
}

void EpisodeFlow::CheckFileValidate(AppShell& sh) {
  const int n = sh.ssst;
  sh.adsshow = true;
  sh.sharedobj3->set("adsshow", Value(true));
  loader->episode = n;
  if (n <= sh.offcount) {
    // Packaged: quick, with nothing shown and no way out while it loads.
    strUrl = urlstr;
    for (const char* c : {"loadTxt", "LoaderBar3", "board", "LHomebtn"}) show(sh.panel(c), false);
    loader->stored = false;
    // The loader's own handlers hold it weakly: it owns them.
    std::weak_ptr<EpisodeLoader> l = loader;
    loader->onError = [this, &sh](const std::string& why) {  // ErrorOnLoading1
      sh.svc.player.context().report("flow: " + why);
      showLoadError(sh);
    };
    loader->onComplete = [this, &sh, l](ClipPtr root) {  // loadComple
      if (auto self = l.lock()) loadFinished(sh, self, root);
    };
    Llod(sh);
    return;
  }
  // Stored: from app storage. A missing file fails like a damaged one; downloading it is the
  // download's work.
  strUrl = sh.svc.storage.pathOf(AppShell::storedModuleName(n));
  jusDisplay(sh);
}

void EpisodeFlow::jusDisplay(AppShell& sh) {
  loader->stored = true;
  std::weak_ptr<EpisodeLoader> l = loader;
  loader->onError = [this, &sh](const std::string& why) {  // jusDisplayError
    sh.svc.player.context().report("flow: " + why);
    sh.svc.player.clearTimer(drive);
    drive = 0;
    showLoadError(sh);
  };
  loader->onComplete = [this, &sh, l](ClipPtr root) {  // jusDisplayloadComple
    sh.svc.player.clearTimer(drive);
    drive = 0;
    if (auto self = l.lock()) loadFinished(sh, self, root);
  };
  Llod(sh);
  sh.svc.player.clearTimer(drive);
  drive = sh.after(kWeakMs, [this, &sh, l] {  // myDelayedFunction
    drive = 0;
    auto self = l.lock();
    if (self && self == loader && !self->abandoned && sh.screen() == shell::kGamePage)
      show(sh.panel("weak"), true);
  });
}

void EpisodeFlow::Llod(AppShell& sh) {
  startLoad(sh);
}

void EpisodeFlow::startLoad(AppShell& sh) {
  auto l = loader;
  if (!l) return;
  const std::string module = moduleName(l->episode);
  // Each attempt gets a domain of its own; what a failed one made goes with it.
  l->unload();
  l->domain = ClassDomain::make(module, sh.svc.player.mainDomain(), sh.svc.player.context(),
                                sh.svc.player.registry());
  const std::string path = l->stored ? strUrl : sh.svc.packagedPack(module);
  std::weak_ptr<EpisodeLoader> weak = l;
  WeakHandle alive = sh.handle();
  auto done = [weak, alive, module](Result<std::shared_ptr<ClassDomain>> r) {
    auto l = weak.lock();
    if (alive.expired() || !l || l->abandoned) {
      // Home or a new entry came first: nothing of this load stays.
      if (r && *r) (*r)->unload();
      return;
    }
    if (!r) {
      if (l->onError) l->onError(r.error());
      return;
    }
    auto root = buildRoot(**r, module);
    if (root && !dynamic_cast<engine::EpisodeContainer*>((*root)->child("gamecontainer").get()))
      root = Result<ClipPtr>::fail("module \"" + module + "\" has no engine clip gamecontainer");
    if (!root) {
      l->unload();
      if (l->onError) l->onError(root.error());
      return;
    }
    auto complete = std::move(l->onComplete);  // the completion runs once
    l->onComplete = nullptr;
    if (complete) complete(*root);
  };
  if (loadModule) {
    loadModule(path, module, l->domain, std::move(done));
  } else {
    sh.svc.modules.loadFile(path, module, l->domain, std::move(done));
  }
}

Result<ClipPtr> EpisodeFlow::buildRoot(ClassDomain& domain, const std::string& module) {
  if (!domain.findClass(module))
    return Result<ClipPtr>::fail("module \"" + module + "\" has no root class \"" + module + "\"");
  return domain.create(module);
}

void EpisodeFlow::loadFinished(AppShell& sh, const std::shared_ptr<EpisodeLoader>& l,
                               ClipPtr root) {
  sh.MainRefMc = root;
  if (!l->stored) {
    toState(sh.panel("LoaderBar3"), 1);
    toState(sh.panel("board"), 1);
  }
  AD = l->domain;
  // The background fetch of the next episode comes with downloads.
  if (sh.screen() != shell::kGamePage) return;
  FileAfterloaded(sh);
}

void EpisodeFlow::showLoadError(AppShell& sh) {
  for (const char* c : {"txtInfo1", "refresBtn", "LHomebtn"}) show(sh.panel(c), true);
  show(sh.panel("loadTxt"), false);
  onPress(sh.panel("refresBtn"), "refFun", [this, &sh] { retryLoad(sh); });
}

void EpisodeFlow::retryLoad(AppShell& sh) {  // refFun1 and refFun
  sh.ClickSound();
  if (ClipPtr b = sh.panel("refresBtn")) b->off(EventType::Press, "refFun");
  for (const char* c : {"txtInfo1", "refresBtn", "LHomebtn"}) show(sh.panel(c), false);
  show(sh.panel("loadTxt"), true);
  // The same address again; the weak notice is not started a second time.
  Llod(sh);
}

void EpisodeFlow::LHomebtn_fun(AppShell& sh) {
  // 1.
  sh.svc.sound.stopAll();
  sh.gamesound1();
  sh.ClickSound();
  // 2., 3.
  const int n = loader ? loader->episode : sh.ssst;
  abandonLoader();
  sh.svc.player.clearTimer(drive);
  drive = 0;
  if (n > sh.offcount) sh.flow().DeleteFile(sh, n);
  // 4.
  toState(sh.panel("LoaderBar3"), 1);
  toState(sh.panel("board"), 1);
  loader = std::make_shared<EpisodeLoader>();
  // 5.
  if (ClipPtr b = sh.panel("LHomebtn")) b->off(EventType::Click, "LHomebtn_fun");
  if (ClipPtr b = sh.panel("refresBtn")) b->off(EventType::Press, "refFun");
  // 6.
  sh.after(kHomeDelayMs, [&sh] { sh.goTo("selectionLevel"); });
}

void EpisodeFlow::abandonLoader() {
  if (!loader) return;
  loader->abandoned = true;
  loader->onComplete = nullptr;
  loader->onError = nullptr;
  loader->unload();
}

ClipPtr EpisodeFlow::getClass1(AppShell& sh, std::string_view name) {
  std::shared_ptr<const ModuleContent> module;
  if (AD && !AD->unloaded() && AD->findClass(name, &module) && module &&
      module->content.module == AD->name()) {
    auto r = AD->create(name);
    if (r) return *r;
    sh.svc.player.context().report("getClass1(\"" + std::string(name) + "\"): " + r.error());
    return nullptr;
  }
  return sh.getClass(name);
}

}  // namespace qm::flow
