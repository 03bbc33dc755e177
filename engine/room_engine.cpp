#include "engine/room_engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/bound.h"
#include "engine/ui/common_code.h"
#include "shell/app_shell.h"

namespace qm::engine {

namespace {

constexpr const char* kMusicChannel = "music";

}  // namespace

std::string clockText(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

RoomEngine::RoomEngine() {
  OverAllTime = 600;  // five stars up to ten minutes
}

RoomEngine::~RoomEngine() = default;

void RoomEngine::onConstructed() {
  init();
}

void RoomEngine::onDisposed() {
  owned_.end();
}

void RoomEngine::init() {
  if (initDone_) return;
  // The handlers the shell and the flow bind reach this engine only while it lives.
  btnPlayclickfun = bound(this, &RoomEngine::onPlay);
  btnContinueclickfun = bound(this, &RoomEngine::onContinue);
  BghintFun = bound(this, &RoomEngine::requestHint);
  gameMc_ = child("gameMc");
  if (!gameMc_) {
    if (context()) context()->report("room engine: no scene clip gameMc");
    return;
  }
  initDone_ = true;
  const EpisodeTables& t = tables();
  LastFNo = t.lastFNo;
  fields_.declare(t.intKeys, t.boolKeys, t.intResets, t.resetOnlyInts);
  gameMc_->stop();
  bindLabels();
}

// Every scene label L runs the handler named L + "Handler"; a label without one is a plain state.
void RoomEngine::bindLabels() {
  std::map<std::string, std::function<void()>, std::less<>> h = {
      {"empty", [this] { emptyHandler(); }}, {"start", [this] { startHandler(); }},
      {"add", [this] { addHandler(); }},     {"inst", [this] { instHandler(); }},
      {"game", [this] { gameHandler(); }},   {"reset", [this] { resetHandler(); }},
      {"cong", [this] { congHandler(); }},
  };
  sceneHandlers(h);
  for (const auto& st : gameMc_->definition().states) {
    for (const auto& label : st.labels) {
      auto it = h.find(label);
      if (it == h.end()) continue;
      // The scene clip is the engine's child: the script can only run while the engine lives.
      gameMc_->bindScript(st.number, bound(this, [fn = it->second](RoomEngine& e) {
                            fn();
                            e.heldBoxBesideStrip();
                          }));
      boundLabels_[label] = st.number;
    }
  }
}

// ---- hand-over ----

void RoomEngine::getAccess(shell::AppShell& sh, const std::string& language, int episode) {
  Language = language;
  parentContainer = &sh;
  WalkThrough_url_no = episode;
  isMobilePlatform = false;
  owned_.start(sh.svc.player, domain());
  // The bridge must know the shell and its language before any interface clip is made; the
  // hand-over's first step, made sure of here whoever hands over.
  if (!objCommon) objCommon = CommonCode::getInstance(context());
  if (auto* bridge = dynamic_cast<UiBridge*>(objCommon.get())) bridge->attachShell(sh);
  auto& rec = sh.Game[episode];
  if (!rec) rec = makeRecord();  // the shell makes one before loading; keep sharing if not
  bbj = rec;
  gotoScene("empty");
}

void RoomEngine::gotoScene(std::string_view label) {
  if (!gameMc_) return;
  if (!gameMc_->stateOf(label)) {
    if (context()) context()->report("room engine: no scene \"" + std::string(label) + "\"");
    return;
  }
  gameMc_->gotoAndStop(label);
}

void RoomEngine::emptyHandler() {
  gotoScene("start");
}

void RoomEngine::placeIn(const ClipPtr& clip, std::string_view holder) {
  if (!clip || !gameMc_) return;
  if (ClipPtr h = gameMc_->find(holder)) h->addChild(clip);
}

void RoomEngine::startHandler() {
  if (!shell()) return;
  auto& sh = *shell();
  // A second pass replaces the first pass's clips rather than stacking them.
  for (ClipPtr* c : {&titilepage, &MSharepopup, &btnPlay, &btnContinue})
    if (*c) (*c)->removeFromParent();
  titilepage = sh.getClass("MtitileMc");
  placeIn(titilepage, "titilebtn");
  MSharepopup = sh.getClass("MSharepop");
  placeIn(MSharepopup, "sharebtn");
  if (MSharepopup) MSharepopup->setVisible(false);
  btnPlay = sh.getClass("Mplaybtn");
  placeIn(btnPlay, "playbt");
  owned_.on(btnPlay, EventType::Press, "btnPlayclickfun", btnPlayclickfun);
  btnContinue = sh.getClass("MbtnContinue");
  placeIn(btnContinue, "btnCon");
  fcall();
  sh.online().outerfalse(sh);
  sh.flow().levelplaycontxy(sh);
}

void RoomEngine::addHandler() {
  if (gameMc_) gameMc_->stop();
}

void RoomEngine::instHandler() {
  if (!shell()) return;
  auto& sh = *shell();
  if (instmc) instmc->removeFromParent();
  instmc = sh.getClass("instUI");
  placeIn(instmc, "imc");
  withChild(gameMc_, "Ttxt1", [&](Clip& t) {
    t.gotoAndStop(std::string_view(sh.Language));
    t.setSubtreeInput(false);
  });
  if (instmc)
    owned_.on(instmc->child("nxtbtn"), EventType::Press, "nextbtnfun",
              [this](const Event&) { nextbtnfun(); });
}

void RoomEngine::nextbtnfun() {
  playsound("Marrowsnd");
  gotoScene("game");
}

void RoomEngine::resetHandler() {
  gotoScene(currentlabel);
}

// ---- title page ----

void RoomEngine::onContinue() {
  playsound("Marrowsnd");
  owned_.off(btnContinue, EventType::Press, "btnContinueclickfun");
  gotoScene("game");
}

void RoomEngine::onPlay() {
  playsound("Marrowsnd");
  if (MSharepopup) MSharepopup->setVisible(false);
  if (!sharedobj.data || !sharedobj.data->has("saved")) {
    resets();
    if (sharedobj.clear) sharedobj.clear();
    gotoScene("game");
    return;
  }
  if (!MSharepopup) return;
  MSharepopup->setVisible(true);
  owned_.on(MSharepopup->child("btnPlay"), EventType::Press, "btnPlayclickfun1",
            [this](const Event&) { onPlayConfirmed(); });
  owned_.on(MSharepopup->child("btnContinue"), EventType::Press, "btnContinueclickfun",
            btnContinueclickfun);
}

void RoomEngine::onPlayConfirmed() {
  if (MSharepopup) {
    owned_.off(MSharepopup->child("btnPlay"), EventType::Press, "btnPlayclickfun1");
    MSharepopup->setVisible(false);
  }
  playsound("Marrowsnd");
  resets();
  if (sharedobj.clear) sharedobj.clear();
  gotoScene("game");
}

void RoomEngine::stopbtnContinue() {
  owned_.on(btnContinue, EventType::Press, "btnContinueclickfun", btnContinueclickfun);
}

// ---- record ----

void RoomEngine::fcall() {
  sharedobj.data = bbj ? bbj : makeRecord();
  sharedobj.clear = bound(this, &RoomEngine::clean);
  if (!sharedobj.data->has("saved")) {
    resets();
    if (btnContinue) btnContinue->setAlpha(0.5);
  } else {
    sharedfun();
    if (btnContinue) btnContinue->setAlpha(1);
    stopbtnContinue();
  }
}

void RoomEngine::sharedfun() {
  const Record& r = *sharedobj.data;
  // A record with `saved` but no scene cannot come from this engine; it resumes at the start.
  const Value& label = r.get("labelname");
  currentlabel = label.isText() && !label.toText().empty() ? label.toText() : "main1";
  // Lists are shared with the record, so later changes through the field are saved too.
  if (r.get("invFrameHint").isArray()) invFrameHint = r.get("invFrameHint").array();
  if (r.get("arrShownHint").isArray()) arrShownHint = r.get("arrShownHint").array();
  if (r.get("anyalearray").isArray()) anyalearray = r.get("anyalearray").array();
  fields_.restore(r);
  pcount = fields_.num("pcount");
  toturial4 = fields_.flag("toturial4");
  tutostart1 = fields_.flag("tutostart1");
  timeCount = r.get("timeCount").toInt();
}

void RoomEngine::resets() {
  if (shell()) {
    effctsound = shell()->effctsound;
    bgsoundon = shell()->bgsoundon;
  }
  timeCount = 0;
  currentlabel = "main1";
  removegame = false;
  anyalearray = makeArray();
  invFrameHint = makeArray();
  arrShownHint = makeArray();
  fields_.reset();
  pcount = 0;
  toturial4 = false;
  tutostart1 = false;
}

void RoomEngine::clean() {
  sharedobj.data = makeRecord();
  if (shell()) shell()->storeData1(sharedobj.data);
}

void RoomEngine::setNum(std::string_view key, int32_t v) {
  fields_.setNum(key, v);
  if (key == "pcount") pcount = v;
  if (sharedobj.data) sharedobj.data->set(key, Value(v));
}

void RoomEngine::setFlag(std::string_view key, bool v) {
  fields_.setFlag(key, v);
  if (key == "toturial4") toturial4 = v;
  if (key == "tutostart1") tutostart1 = v;
  if (sharedobj.data) sharedobj.data->set(key, Value(v));
}

void RoomEngine::recordScene(const std::string& label) {
  currentlabel = label;
  if (!sharedobj.data) return;
  sharedobj.data->set("labelname", Value(label));
  sharedobj.data->set("saved", Value("saved"));
}

// ---- the in-game interface ----

ClipPtr RoomEngine::uiClip(const std::string& field, const std::string& className, int resetState) {
  if (!shell()) return nullptr;
  auto& sh = *shell();
  if (sh.isVersionNumber <= 0) return sh.getClass(className);
  const std::string key = "vq_" + field;
  auto it = sh.vq.find(key);
  if (it != sh.vq.end() && it->second && !it->second->disposed()) {
    ClipPtr c = it->second;
    if (resetState) {
      // Through the reset state and back: the clip's set-up runs again with today's values.
      c->gotoAndStop(resetState);
      c->gotoAndStop(1);
    }
    return c;
  }
  ClipPtr c = sh.getClass(className);
  if (c) {
    c->setName(field);  // the shell and the runner find it by the engine's field name
    sh.vq[key] = c;
  }
  return c;
}

void RoomEngine::tweenanimation(const ClipPtr& clip, int mode) {
  if (!clip) return;
  if (clip == tweenbox) {
    // The name box's spark, where its art has one.
    if (ClipPtr spark = clip->child("mcSparkAnimation")) {
      if (mode == 1) spark->stop();
      if (mode == 2) spark->play();
    }
    return;
  }
  if (clip != hintGlow && clip != hintGlow2) return;
  if (mode == 1) clip->gotoAndStop(2);
  if (mode == 2) clip->gotoAndPlay(1);
}

void RoomEngine::gameHandler() {
  if (!shell() || !gameMc_) return;
  auto& sh = *shell();
  const EpisodeTables& t = tables();
  // 1. Every interface clip, from the cache or made by name.
  tweenbox = uiClip("tweenbox", "invtweenbox", 4);
  invUI_mc = uiClip("invUI_mc", "MinvUI", 2);
  taskpan = uiClip("taskpan", "taskpan", 2);
  zoomUI1 = uiClip("zoomUI1", "zoomUI", 0);
  settingMc = uiClip("settingMc", "setting_mc", 2);
  Hand_mc1 = uiClip("Hand_mc1", "Hand_mc", 0);
  hintGlow = uiClip("hintGlow", "MHintani_mc1", 0);
  hintGlow1 = uiClip("hintGlow1", "MHintani_mc1", 0);
  hintGlow2 = uiClip("hintGlow2", "MHintani_mc2", 0);
  puzzle_design = uiClip("puzzle_design", "puzzle_design", 2);
  mcGamePlayUI = uiClip("mcGamePlayUI", "MfGamePlayUI", 2);
  GlowObjMc = uiClip("GlowObjMc", "MGlow_mc", 0);
  level_comps = uiClip("level_comps", "level_comp1", 0);
  pauseMc = uiClip("pauseMc", "MPauseUI", 0);
  hintpanel = uiClip("hintpanel", "MHintpanel", 0);
  sparks.clear();
  for (int i = 1; i <= t.sparks; ++i)
    sparks.push_back(uiClip("spark" + std::to_string(i), "hitspark", 0));

  // 2-4. Glows parked; task panel, close-up overlay and message at rest.
  tweenanimation(hintGlow, 1);
  tweenanimation(hintGlow2, 1);
  placeIn(taskpan, "taskcompl.mpan");
  placeIn(zoomUI1, "zoomUI2");
  withChild(gameMc_, "zoomUI2", [](Clip& c) { c.setVisible(false); });
  if (zoomUI1) zoomUI1->setSubtreeInput(false);
  withChild(gameMc_, "taskcompl", [](Clip& c) {
    c.gotoAndStop(1);
    c.setSubtreeInput(false);
    c.setVisible(false);
  });
  for (const char* n : {"taskalpha", "tp"})
    withChild(gameMc_, n, [](Clip& c) { c.setVisible(false); });
  for (const char* n : {"Mtxt", "p_mc"})
    withChild(gameMc_, n, [](Clip& c) { c.setSubtreeInput(false); });

  // 5-7. Menu, inventory cells, hint layers.
  placeIn(settingMc, "S_mc");
  if (settingMc) settingMc->setVisible(false);
  if (GlowObjMc) GlowObjMc->setVisible(false);
  placeIn(invUI_mc, "mcContent.mcContainer.inventoryUI");
  // The cells lie over the slots: a press on a marker is a press on the item beneath.
  if (invUI_mc) invUI_mc->setSubtreeInput(false);
  withChild(gameMc_, "DownHintpath_mc", [](Clip& c) {
    c.setSubtreeInput(false);
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  withChild(gameMc_, "InvenHintpath_mc", [](Clip& c) {
    c.setVisible(false);
    c.setSubtreeInput(false);
  });
  withChild(gameMc_, "BGHintpath_mc", [](Clip& c) { c.setVisible(false); });
  withChild(gameMc_, "FreeZoomHintpath_mc", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  placeIn(level_comps, "level_comp");
  if (level_comps) {
    level_comps->stop();
    level_comps->setVisible(false);
  }

  // 8. Puzzle bar.
  if (puzzle_design) {
    owned_.on(puzzle_design->child("Menu"), EventType::Press, "onclickMenuSET",
              [this](const Event&) { onclickMenuSET(); });
    owned_.on(puzzle_design->child("Earn_btn"), EventType::Press, "Earn_btnfun",
              [this](const Event&) { Earn_btnfun(); });
    owned_.on(puzzle_design->child("hint_btn"), EventType::Press, "BghintFun", BghintFun);
    for (const char* n : {"hint_btn.txt", "skipbtn.txt"})
      withChild(puzzle_design, n, [](Clip& c) { c.setVisible(true); });
    placeIn(puzzle_design, "puzzlebtn");
    puzzle_design->setVisible(false);
  }

  // 9-10. The in-game bar, the pause clip; hint panel and picture at rest.
  placeIn(mcGamePlayUI, "gamebtn");
  placeIn(pauseMc, "pausebtn");
  mcHintAdd();

  // 11. The in-game bar's buttons.
  if (mcGamePlayUI) {
    withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
    owned_.on(mcGamePlayUI->child("s_hint"), EventType::Press, "newBghintFun",
              [this](const Event&) { newBghintFun(); });
    withChild(mcGamePlayUI, "taskl", [](Clip& c) { c.gotoAndStop(1); });
    owned_.on(mcGamePlayUI->child("taskl"), EventType::Press, "tasknewfun",
              [this](const Event&) { tasknewfun(); });
    for (const char* n : {"Ltxt1", "Ltxt2"})
      withChild(mcGamePlayUI, n, [&](Clip& c) { c.gotoAndStop(std::string_view(sh.Language)); });
    withChild(mcGamePlayUI, "txtobject_mc", [](Clip& c) { c.setVisible(false); });
    withChild(mcGamePlayUI, "Menu", [](Clip& c) { c.setHandCursor(true); });
    owned_.on(mcGamePlayUI->child("Menu"), EventType::Press, "onclickMenu",
              [this](const Event&) { onclickMenu(); });
    withChild(mcGamePlayUI, "hint_btn.txt", [](Clip& c) { c.setVisible(false); });
    owned_.on(mcGamePlayUI->child("hint_btn"), EventType::Press, "BghintFun", BghintFun);
  }

  // 12. Pickup points, inventory window, inspection box.
  for (const char* n : {"pobjMc", "pobjMc1"})
    withChild(gameMc_, n, [](Clip& c) { c.setSubtreeInput(false); });
  Invbox = gameMc_->find("Invbox");
  mcContent = gameMc_->find("mcContent");
  // Every window marker of the episode's strip lets taps through to the slots beneath.
  for (int k = 1; k <= std::clamp(inventoryWindows(), 1, kMaxWindows); ++k)
    withChild(mcContent, "Hhit" + std::to_string(k), [](Clip& c) { c.setSubtreeInput(false); });
  mcScrollbar = gameMc_->find("_mcScrollbar");
  if (Invbox) Invbox->gotoAndStop(LastFNo);
  if (pauseMc) pauseMc->gotoAndStop(1);
  withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });

  // An open close-up takes the taps none of its objects take: its shade, under the view and over
  // the room, becomes their target, so no tap beside its objects reaches the room behind it. (A
  // box grown on the frame itself would be drawn, covering the room with a plain fill.)
  if (ClipPtr panell = gameMc_->child("panell"))
    withChild(panell, "shade", [](Clip& c) { c.setSubtreeInput(true); });

  // 13-15.
  updateCoins();
  redrawProgress();
  initStopMcs();
  startgame();
  afterBuild();
}

void RoomEngine::initStopMcs() {
  if (!shell()) return;
  const std::string& lang = shell()->Language;
  for (const char* n : {"_tween12", "InvenHintpath_mc", "BGHintpath_mc", "FreeZoomHintpath_mc",
                        "taskcompl.txt", "taskcompl.txt.txt"})
    withChild(gameMc_, n, [](Clip& c) { c.gotoAndStop(1); });
  withChild(taskpan, "", [](Clip& c) { c.gotoAndStop(1); });
  withChild(taskpan, "tpan", [](Clip& c) { c.gotoAndStop(1); });
  for (const char* n : {"txt", "tpan.txt"})
    withChild(taskpan, n, [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
}

void RoomEngine::Earn_btnfun() {
  reomvFin = false;  // an arrow waiting for a scroll is dropped with the other hints
  GlowVisFalseFun();
  playsound("Marrowsnd");
  if (shell()) shell()->economy().EarnPanelFun(*shell());
}

// ---- play ----

void RoomEngine::startgame() {
  if (!shell()) return;
  auto& sh = *shell();
  buildScrollbar();
  backFrame.clear();
  lastobj.clear();
  hintfuncom();  // the hint picture's close button, the coins clamped at 0
  pausevar = false;
  effctsound = sh.effctsound;
  bgsoundon = sh.bgsoundon;
  gamesound();
  interaction();
  inventaryitemcount = 34;
  layoutInventory();
  zoomFun = bound(this, &RoomEngine::sceneTap);
  owned_.on(gameMc_, EventType::Press, "zoomFun", zoomFun);
  resuming_ = true;
  gotoScene(currentlabel);
  resuming_ = false;
  if (gameMc_) gameMc_->setHandCursor(false);
  redrawProgress();
  resumeRules();
}

void RoomEngine::interaction() {
  if (!owned_.player()) return;
  // One clock: whatever is left running is cleared first.
  owned_.clear(id);
  id = owned_.every(1000, *this, bound(this, &RoomEngine::timerfun));
  // A new game starts at 0:0. A resumed one shows its time at once: the in-game bar's set-up has
  // just put its own text back, which would otherwise stand until the first tick.
  const bool fresh = !sharedobj.data || !sharedobj.data->has("saved");
  withChild(mcGamePlayUI, "timeText",
            [&](Clip& c) { c.setText(fresh ? "0:0" : clockText(timeCount)); });
  updateCoins();
}

void RoomEngine::timerfun() {
  if (pausevar || sceneLabel() == "cong" || (settingMc && settingMc->visible())) return;
  soundcontrolfun();
  ++timeCount;
  if (sharedobj.data) sharedobj.data->set("timeCount", Value(timeCount));
  sec = timeCount % 60;
  min = timeCount / 60;
  withChild(mcGamePlayUI, "timeText", [&](Clip& c) { c.setText(clockText(timeCount)); });
  guidedTick();
}

void RoomEngine::soundcontrolfun() {
  const std::string scene = sceneLabel();
  const auto& own = tables().sceneVolumes;
  if (auto it = own.find(scene); it != own.end()) {
    // A scene of its own volume leaves the special-hint button as it is.
    musicVolume_ = it->second;
    if (shell()) shell()->svc.sound.setVolume(kMusicChannel, static_cast<float>(musicVolume_));
    return;
  }
  const auto& full = tables().fullVolumeScenes;
  const bool fullScene = std::find(full.begin(), full.end(), scene) != full.end();
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  const bool closeUp = panell && panell->visible();
  const bool loud = fullScene && !closeUp;
  musicVolume_ = loud ? 1.0 : 0.3;
  if (shell()) shell()->svc.sound.setVolume(kMusicChannel, static_cast<float>(musicVolume_));
  withChild(mcGamePlayUI, "s_hint", [&](Clip& c) { c.setAlpha(loud ? 1 : 0.5); });
}

void RoomEngine::gamesound() {
  if (!shell()) return;
  auto& snd = shell()->svc.sound;
  snd.stopChannel(kMusicChannel);
  const std::string track = musicFor(sceneLabel());
  if (track.empty() || !shell()->bgsoundon) return;
  musicVolume_ = 1;
  CurrentDomain own(context(), domain());  // the music is the episode module's
  snd.play(track, kMusicChannel, 1.0f, true);
}

std::string RoomEngine::musicFor(std::string_view scene) const {
  const EpisodeTables& t = tables();
  if (t.musicFor) return t.musicFor(*this, scene);
  auto it = t.music.find(scene);
  return it == t.music.end() ? std::string() : it->second;
}

void RoomEngine::playsound(const std::string& name) {
  if (!shell() || !shell()->effctsound) return;
  // A channel of its own each time, so interface cues overlap.
  static unsigned n = 0;
  shell()->svc.sound.play(name, "ui:" + name + ":" + std::to_string(++n % 8), 1.0f, false);
}

void RoomEngine::stopCue() {
  if (shell()) shell()->svc.sound.stopChannel(kCueChannel);
}

void RoomEngine::playsoundk(const std::string& cue) {
  if (!shell() || !shell()->effctsound) return;
  auto& snd = shell()->svc.sound;
  stopCue();
  CurrentDomain own(context(), domain());  // the cues are the episode module's
  snd.play(cue + "_" + std::to_string(tables().episode), kCueChannel, 1.0f, false);
}

void RoomEngine::updateCoins() {
  if (!shell()) return;
  const std::string coins = formatNumber(shell()->TotalHintCount);
  withChild(mcGamePlayUI, "store.tCoin_txt", [&](Clip& c) { c.setText(coins); });
  withChild(puzzle_design, "tCoin_txt", [&](Clip& c) { c.setText(coins); });
}

void RoomEngine::enablefalse() {
  inputOn_ = false;
  if (gameMc_) gameMc_->setSubtreeInput(false);
}

void RoomEngine::enabletrue() {
  inputOn_ = true;
  if (gameMc_) gameMc_->setSubtreeInput(true);
}

void RoomEngine::SupFun() {
  if (!shell() || sceneLabel() == "cong") return;
  if (sceneLabel() == "zoom12") hintfuncom();
}

void RoomEngine::removel() {
  if (!shell()) return;
  cancelDrag();  // a dragged item goes home before its slot's handlers go
  shell()->svc.sound.stopAll();
  shell()->svc.player.clearTimer(id);
  id = 0;
  for (int k = 1; k <= inventaryitemcount; ++k)
    if (ClipPtr slot =
            gameMc_ ? gameMc_->find("mcContent.mcContainer.i" + std::to_string(k)) : nullptr) {
      owned_.off(slot, EventType::Press, "downFun");
      slot->off(EventType::Press, "downFun");  // the shell's rebinding on resume
    }
  if (gameMc_) {
    for (auto [type, name] :
         {std::pair{EventType::PointerLeave, "upFun1"}, std::pair{EventType::Release, "upFun"},
          std::pair{EventType::Press, "zoomFun"}}) {
      owned_.off(gameMc_, type, name);
      gameMc_->off(type, name);
    }
  }
}

}  // namespace qm::engine
