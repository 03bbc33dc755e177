// Hints: the episode's rule table picks one and fills the registers; the engine decides whether it
// is free, bought before or charged through the economy, and shows it on the scene's hint
// layers. Every shown hint is cleared before anything else changes on the screen.
#include <algorithm>

#include "engine/bound.h"
#include "engine/room_engine.h"
#include "runtime/display/stage.h"
#include "runtime/player/player.h"
#include "shell/app_shell.h"

namespace qm::engine {

namespace {

// Picks a hint, settles whether it must be paid for, and shows it. A request runs the episode's
// rules; the first match fills registers such as ComeId, HID, hintId and zoomID through act.
// Scene, inventory and picture hints then go to ShowHintCheckzoom, which shows them at once or
// waits for the economy's answer, while the hand and the way out show straight away, uncharged.
// showHint reads the registers back by ComeId, so they must be set before it is called.
// GlowVisFalseFun takes the layers down and comes before a new hint.
constexpr const char* kHintLayers[] = {"DownHintpath_mc", "BGHintpath_mc", "FreeZoomHintpath_mc",
                                       "InvenHintpath_mc"};

}  // namespace

// The list here is empty, so with it a request clears what is shown and adds nothing. It is static
// because a reference to it is returned.
const std::vector<RoomEngine::HintRule>& RoomEngine::hintRules() const {
  static const std::vector<HintRule> none;
  return none;
}

// An open close-up takes precedence over the scene, so a rule's where holds a close-up label or a
// scene label, compared as plain text.
std::string RoomEngine::hintPlace() const {
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  if (panell && panell->visible()) return panell->currentLabel();
  return sceneLabel();
}

// "main3" gives 3; "main6", "main12" and other names give 0.
int RoomEngine::roomNumber(std::string_view scene) {
  if (scene.size() == 5 && scene.substr(0, 4) == "main" && scene[4] >= '1' && scene[4] <= '5')
    return scene[4] - '0';
  return 0;
}

// ---- requests ----

void RoomEngine::runHintRules() {
  // The prologue every table starts with: the item highlight back to its yellow, nothing shown.
  glow = GlowFilter{};
  glow.alpha = 1;
  glow.blurX = glow.blurY = 5;
  glow.color = 0xFFFF00;
  glow.inner = false;
  GlowVisFalseFun();
  Groupinerfun();
  const std::string place = hintPlace();
  // Order matters: the first rule for this place that is still unmet wins, and a rule without an
  // unmet test applies whenever its place matches.
  for (const HintRule& r : hintRules()) {
    if (r.where != place || (r.unmet && !r.unmet(*this))) continue;
    act(r.act);
    return;
  }
}

void RoomEngine::act(const HintAction& a) {
  using K = HintAction::Kind;
  switch (a.kind) {
    case K::SceneGlow:
      backGoLabel = a.label;
      // HID serves twice, as the state of the background layer and as the key the hint is bought
      // under.
      HID = a.n;
      ComeId = 2;
      zoomID = HID;
      ShowHintCheckzoom();
      break;
    case K::Inventory:
      invDisNo = a.n;
      // m is both flag and value: 0 means point at the item only, anything else also shows the
      // drag and names the layer's state for it.
      invDrag = a.m != 0;
      if (invDrag) dragId = a.m;
      ComeId = 1;
      // ComeId and invDisNo must already be set, since paidHintKey builds the key from them. A
      // rule's own nonzero key wins.
      zoomID = a.key ? a.key : paidHintKey();
      ShowHintCheckzoom();
      break;
    case K::Picture:
      hintId = a.n;
      ComeId = 4;
      zoomID = a.m;  // the rule's key, unless the episode derives its own
      zoomID = a.key ? a.key : paidHintKey();
      ShowHintCheckzoom();
      break;
    case K::Hand:
      DummyNo = a.n;
      DummyHandVis();
      break;
    case K::Leave:
      DownVisible();
      break;
    case K::Nothing:
      break;
  }
}

// The key by the kind in the registers: a base of the episode's plus the item or picture, or the
// rule's own key where the episode derives none.
int32_t RoomEngine::paidHintKey() const {
  const EpisodeTables& t = tables();
  // With a base of 100 and item 7 the key is 107; a base of 0 falls through to zoomID.
  if (ComeId == 1 && t.inventoryKeyBase > 0) return t.inventoryKeyBase + invDisNo;
  if (ComeId == 4 && t.pictureKeyBase > 0) return t.pictureKeyBase + hintId;
  return zoomID;
}

// Unlike paidHintKey, this ignores ComeId, so the picture base applies whatever kind of hint came
// last.
int32_t RoomEngine::puzzleHintKey() const {
  const EpisodeTables& t = tables();
  return t.pictureKeyBase > 0 ? t.pictureKeyBase + hintId : zoomID;
}

int RoomEngine::identifyPicture() const {
  const auto& pick = tables().identifyPicture;
  return pick ? pick(*this) : hintId;
}

void RoomEngine::requestHint() {
  pausevar = false;
  runHintRules();
}

// A whole-scene hint for main1 and main2 only. It does nothing over an open close-up, nor in main1
// while the tutorial shows.
void RoomEngine::newBghintFun() {
  pausevar = false;
  if (!gameMc_) return;
  ClipPtr panell = gameMc_->child("panell");
  if (panell && panell->visible()) return;
  ClipPtr tutorial = gameMc_->child("tutorial");
  const std::string scene = sceneLabel();
  int32_t hid = 0, key = 0;
  if (scene == "main1" && !(tutorial && tutorial->visible())) {
    // States above 20 lie outside the range where BGHintGlow attaches the moving glow.
    hid = 21;
    key = 1234;
  } else if (scene == "main2") {
    hid = 22;
    key = 1235;
  } else {
    return;
  }
  GlowVisFalseFun();
  backGoLabel = scene;
  HID = hid;
  // 20 selects the separate list and charge in ShowHintCheckzoom; showHint treats it like 2.
  ComeId = 20;
  zoomID = key;
  ShowHintCheckzoom();
}

void RoomEngine::ShowHintCheckzoom() {
  if (!shell()) return;
  auto& sh = *shell();
  // Beginner help: everything shows, nothing is asked or recorded. An episode without it charges
  // every paid hint from the start.
  if (tables().beginnerHelp && !toturial4) {
    showHint();
    return;
  }
  const int episode = WalkThrough_url_no;
  // The answer reaches this engine at most once, and never once the episode is gone.
  WeakHandle life = owned_.scope() ? owned_.scope()->handle() : WeakHandle{};
  auto answer = [this, life, done = std::make_shared<bool>(false)](
                    void (RoomEngine::*fn)(bool)) -> std::function<void(bool)> {
    // The done flag is shared by copies of the callback, so a second answer through another copy
    // is dropped.
    return [life, done, call = bound(this, fn)](bool granted) {
      if (*done) return;
      *done = true;
      if (!life.expired()) call(granted);
    };
  };
  if (ComeId == 20) {
    // Keyed by episode and room, not by zoomID: episode 12 in main2 gives "122".
    const std::string key = std::to_string(episode) + std::to_string(roomNumber(sceneLabel()));
    if (shell::AppShell::arrayHolds(sh.ZnewSarrShownHint, key)) {
      showHint();
      return;
    }
    sh.economy().deductnewHintPuzzleCoins(sh, answer(&RoomEngine::funHintCallBackFunction1),
                                          episode, 20);
    return;
  }
  const std::string key = std::to_string(episode) + std::to_string(zoomID);
  if (shell::AppShell::arrayHolds(sh.ZSarrShownHint, key)) {
    showHint();
    return;
  }
  sh.economy().deductHintPuzzleCoins(sh, answer(&RoomEngine::funHintCallBackFunction), episode,
                                     zoomID, ComeId);
}

void RoomEngine::funHintCallBackFunction(bool granted) {
  if (!granted) return;  // the panel was closed: nothing shown, charged or recorded
  arrShownHint->push_back(Value(HID));
  if (sharedobj.data) sharedobj.data->set("arrShownHint", Value(makeArray(*arrShownHint)));
  funHintCallBackFunction1(true);
}

void RoomEngine::funHintCallBackFunction1(bool granted) {
  if (!granted || !shell()) return;
  saveCloud();
  hintCountFun();
  updateCoins();
  showHint();
}

void RoomEngine::saveCloud() {
  if (shell()) shell()->flow().cloudFun(*shell(), WalkThrough_url_no);
}

void RoomEngine::hintCountFun() {
  // Only a negative count changes, to 0; 3 stays 3.
  if (shell() && shell()->TotalHintCount <= 0) shell()->TotalHintCount = 0;
}

// ---- display ----

void RoomEngine::showHint() {
  if (!gameMc_) return;
  if (ComeId == 2 || ComeId == 20) {
    playsound("Marrowsnd");
    if (gameMc_->state() >= 26 && !lastobj.empty())
      withChild(mcContent, "mcContainer." + lastobj, [](Clip& c) { c.setVisible(true); });
    // The close-up must close first, or it would stay open over the scene that is about to glow.
    if (isRoom(sceneLabel())) {
      withChild(gameMc_, "panell", [](Clip& c) {
        c.setVisible(false);
        c.gotoAndStop(1);
      });
      withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
    }
    // The scene is changed before the glow is placed, because a scene state may set up its hint
    // layers anew.
    gotoScene(backGoLabel);
    if (tables().sceneGlowMusic) gamesound();
    BGHintGlow();
    updatecheckFun();
    for (int k = 1; k <= kSlots; ++k)
      withChild(slot(k), "oc", [](Clip& c) {
        c.clearFilters();
        c.gotoAndStop(1);
      });
  } else if (ComeId == 1) {
    playsound("Marrowsnd");
    InventoryDisplay();
  } else if (ComeId == 4) {
    ClipPtr pic = gameMc_->child("mcHintContainer");
    if (!pic) return;
    pic->setVisible(true);
    pic->gotoAndStop(hintId);
    if (tables().pictureCue) playsound("Marrowsnd");
    if (shell())
      withChild(pic, "txt", [&](Clip& c) { c.gotoAndStop(std::string_view(shell()->Language)); });
    // Once this picture's key is in the bought list, the puzzle's hint button loses its text.
    if (puzzle_design && puzzle_design->visible() && shell() &&
        shell::AppShell::arrayHolds(shell()->ZSarrShownHint,
                                    std::to_string(WalkThrough_url_no) + std::to_string(zoomID)))
      withChild(puzzle_design, "hint_btn.txt", [](Clip& c) { c.setVisible(false); });
  }
}

void RoomEngine::BGHintGlow() {
  ClipPtr layer = gameMc_ ? gameMc_->child("BGHintpath_mc") : nullptr;
  if (!layer) return;
  layer->setVisible(true);
  layer->gotoAndStop(HID);
  // Input is off, so the layer does not take taps meant for the scene.
  layer->setSubtreeInput(false);
  if (hintGlow) hintGlow->setVisible(true);
  playsound("Mglowsnd1");
  hintnewvar = false;
  if (HID >= 1 && HID <= 20) {
    // Scene glows sit in the layer's holder; the whole-scene states are their own art.
    if (ClipPtr holder = layer->child("mcHintVis"); holder && hintGlow) {
      // One hintGlow serves several layers; adding it here moves it out of its last parent.
      holder->addChild(hintGlow);
      holder->setVisible(true);
      tweenanimation(hintGlow, 2);
    }
  }
}

void RoomEngine::InventoryDisplay() {
  ClipPtr layer = gameMc_ ? gameMc_->child("InvenHintpath_mc") : nullptr;
  if (!layer || !mcContent) return;
  // Keeps the count within the array below, which has one extra place so windows can be numbered
  // from 1.
  const int count = std::clamp(inventoryWindows(), 1, kMaxWindows);
  ClipPtr windows[kMaxWindows + 1];
  for (int w = 1; w <= count; ++w) windows[w] = mcContent->child("Hhit" + std::to_string(w));
  int itemSlot = 0, firstWindowSlot = 0;
  bool found = false;
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    if (!s) continue;
    const bool holds = s->state() == invDisNo;
    if (holds) itemSlot = k;
    if (windows[1] && s->hitTestClip(*windows[1])) firstWindowSlot = k;
    for (int w = 1; w <= count; ++w)
      if (holds && windows[w] && s->hitTestClip(*windows[w])) {
        GetFinNo = k;
        FHitHHno = w;
        found = true;
      }
  }
  // If window 1 shows slot 5 and the item lies in slot 2, 5 > 2 and the arrow points backwards.
  if (!found) {
    // The arrow points the way the item lies from the slots in view.
    arrowBackwards = firstWindowSlot > itemSlot;
    // State 7 is the arrow and 8 the item in view; InvenHintVis branches on it.
    layer->gotoAndStop(7);
  } else {
    layer->setVisible(true);
    layer->gotoAndStop(8);
  }
  InvenHintVis();
}

void RoomEngine::InvenHintVis() {
  ClipPtr layer = gameMc_ ? gameMc_->child("InvenHintpath_mc") : nullptr;
  if (!layer) return;
  layer->setVisible(true);
  layer->setSubtreeInput(false);
  ClipPtr back = layer->child("mcHintVis"), ahead = layer->child("mcHintVis1");
  for (const ClipPtr& h : {back, ahead})
    if (h) h->setVisible(true);
  // Tells GlowVisFalseFun that cells and mj parts need resetting.
  GolwDISINV = true;
  if (layer->state() == 7) {
    // Marks that only the arrow shows, so TYROncompleteFunction skips putting a hand away.
    reomvFin = true;
    if (ClipPtr holder = arrowBackwards ? back : ahead; holder && hintGlow2)
      holder->addChild(hintGlow2);
    playsound("Mglowsnd1");
    tweenanimation(hintGlow2, 2);
    return;
  }
  // The item is in view: the arrow gives way to the blink or the hand.
  reomvFin = false;
  if (hintGlow2) {
    tweenanimation(hintGlow2, 1);
    hintGlow2->removeFromParent();
  }
  if (invDrag) {
    // Set before GlowInventory looks for the hand's holder and target, which it takes from the
    // layer in this state.
    layer->gotoAndStop(dragId);
    GlowInventory();
    return;
  }
  if (ahead) ahead->setVisible(false);
  hintnewvar = false;
  for (int w = 1; w <= inventoryWindows(); ++w)
    withChild(mcContent, "Hhit" + std::to_string(w), [](Clip& c) { c.setSubtreeInput(false); });
  for (int k = 1; k <= kSlots; ++k) withChild(cell(k), "", [](Clip& c) { c.gotoAndStop(1); });
  withChild(cell(GetFinNo), "", [](Clip& c) { c.gotoAndPlay(2); });
  playsound("Mglowsnd1");
}

void RoomEngine::GlowInventory() {
  ClipPtr layer = gameMc_ ? gameMc_->child("InvenHintpath_mc") : nullptr;
  ClipPtr holder = layer ? layer->child("ImcHintVis" + std::to_string(FHitHHno)) : nullptr;
  reomvFin1 = true;
  if (!holder) {
    // Without a holder the finish runs at once, so input and the hint button are set as after a
    // full move.
    TYROncompleteFunction();
    return;
  }
  holder->setSubtreeInput(false);
  // Kept so the finish can put the holder back at its starting place for the next hint.
  handHome = {holder->x(), holder->y()};
  handHolder = holder;
  // No new hint can start while the hand moves.
  owned_.off(mcGamePlayUI ? mcGamePlayUI->child("hint_btn") : nullptr, EventType::Press,
             "BghintFun");
  if (Hand_mc1) holder->addChild(Hand_mc1);
  for (int k = 1; k <= kSlots; ++k) withChild(cell(k), "", [](Clip& c) { c.gotoAndStop(1); });
  withChild(cell(GetFinNo), "", [](Clip& c) { c.gotoAndPlay(2); });
  holder->setVisible(true);
  enablefalse();
  playsound("Mglowsnd2");
  // With no target the holder moves to its own place: nothing travels, but the tween still ends in
  // the finish.
  Point to = handHome;
  if (ClipPtr drop = layer->child("mcHintVis1")) to = {drop->x(), drop->y()};
  owned_.tween(holder, TweenProp::X, to.x, kHandSeconds, Ease::QuadOut, {});
  // Both tweens last equally long, and only this one carries the finish, so it runs once.
  owned_.tween(holder, TweenProp::Y, to.y, kHandSeconds, Ease::QuadOut,
               bound(this, &RoomEngine::TYROncompleteFunction));
}

void RoomEngine::TYROncompleteFunction() {
  for (int k = 1; k <= kSlots; ++k) withChild(cell(k), "", [](Clip& c) { c.gotoAndStop(1); });
  // True only after GlowInventory with the item in view; GlowVisFalseFun clears reomvFin1, and
  // then there is no hand to put away.
  if (reomvFin1 && !reomvFin) {
    withChild(cell(GetFinNo), "", [](Clip& c) { c.gotoAndStop(1); });
    if (ClipPtr h = handHolder.lock()) {
      h->setVisible(false);
      h->setPosition(handHome.x, handHome.y);
    }
    withChild(slot(GetFinNo), "mj", [](Clip& c) { c.setVisible(false); });
  }
  hintnewvar = false;
  invDrag = false;
  enabletrue();
  // Wires the hint button again under the name GlowInventory removed it by.
  owned_.on(mcGamePlayUI ? mcGamePlayUI->child("hint_btn") : nullptr, EventType::Press, "BghintFun",
            BghintFun);
}

void RoomEngine::DummyHandVis() {
  hintnewvar = false;
  ClipPtr layer = gameMc_ ? gameMc_->child("FreeZoomHintpath_mc") : nullptr;
  if (!layer) return;
  layer->setVisible(true);
  // DummyNo picks the layer's state first, since the holder is looked up below in that state.
  layer->gotoAndStop(DummyNo);
  layer->setSubtreeInput(false);
  if (hintGlow) {
    hintGlow->setVisible(true);
    if (ClipPtr holder = layer->child("mcHintVis")) holder->addChild(hintGlow);
    tweenanimation(hintGlow, 2);
  }
  playsound("Mglowsnd1");
}

void RoomEngine::DownVisible() {
  ClipPtr layer = gameMc_ ? gameMc_->child("DownHintpath_mc") : nullptr;
  if (layer) {
    layer->setVisible(true);
    layer->setSubtreeInput(false);
    if (hintGlow) {
      hintGlow->setVisible(true);
      layer->addChild(hintGlow);
      tweenanimation(hintGlow, 2);
    }
  }
  // The sound and the flags follow even when the layer is absent.
  playsound("Mglowsnd1");
  hintnewvar = false;
  closecheck = true;  // the way out is shown: closing is allowed again
}

void RoomEngine::GlowVisFalseFun() {
  if (!gameMc_) return;
  withChild(gameMc_, "mcHintContainer", [](Clip& c) { c.setVisible(false); });
  // The guided tick leaves a message the player's own action has just shown.
  Player* player = owned_.player();
  // Only the guided tick spares the message, and only within kFreshMessageMs of its showing; a
  // negative time means none was shown.
  const bool fresh = tickHiding_ && player && messageShownAt_ >= 0 &&
                     player->now() - messageShownAt_ < msToUs(kFreshMessageMs);
  if (!fresh) withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });
  if (hintGlow) hintGlow->setVisible(false);
  reomvFin1 = false;
  // Read again each time: a scene state may place the layers anew.
  for (const char* n : kHintLayers)
    withChild(gameMc_, n, [](Clip& c) {
      if (c.visible()) c.setVisible(false);
    });
  // This loop touches the slots only after an inventory hint has set the flag.
  if (GolwDISINV) {
    GolwDISINV = false;
    for (int k = 1; k <= kSlots; ++k) {
      withChild(cell(k), "", [](Clip& c) { c.gotoAndStop(1); });
      withChild(slot(k), "mj", [](Clip& c) { c.setVisible(false); });
    }
  }
  Groupinerfun();
  tweenanimation(hintGlow2, 1);
  tweenanimation(hintGlow, 1);
}

void RoomEngine::GlowObjFlash() {
  Player* player = owned_.player();
  if (!GlowObjMc || !gameMc_ || !player) return;
  // Where the finger is, above the whole scene (the item's flight included); it never takes the
  // taps that follow.
  const Point at = stageToLocal(player->stage().pointer());
  GlowObjMc->setSubtreeInput(false);
  GlowObjMc->setPosition(at.x, at.y);
  addChild(GlowObjMc);
  GlowObjMc->setVisible(true);
  GlowObjMc->gotoAndPlay(1);
  std::weak_ptr<Clip> flash = GlowObjMc;
  owned_.after(kFlashMs, *this, [flash] {
    if (ClipPtr f = flash.lock()) f->setVisible(false);
  });
}

void RoomEngine::hideHint() {
  playsound("Mclosebtn");
  ClipPtr pic = gameMc_ ? gameMc_->child("mcHintContainer") : nullptr;
  if (!pic) return;
  // Read before the clip goes back to 1, or hintPictureClosed could not be told which picture was
  // closed.
  const int closed = pic->state();
  pic->setVisible(false);
  pic->gotoAndStop(1);
  hintPictureClosed(closed);
}

void RoomEngine::hintfuncom() {
  if (gameMc_)
    if (ClipPtr pic = gameMc_->child("mcHintContainer"))
      owned_.on(pic->child("but"), EventType::Press, "hideHint",
                [this](const Event&) { hideHint(); });
  hintCountFun();
}

void RoomEngine::mcHintAdd() {
  if (hintpanel) {
    hintpanel->setSubtreeInput(false);
    hintpanel->gotoAndStop(2);
  }
  withChild(gameMc_, "mcHintContainer", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
}

}  // namespace qm::engine
