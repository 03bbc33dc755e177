// Help prices, the bought-help lists and the six help requests with their panels and charges.
#include <array>

#include "economy/economy.h"
#include "economy/panels.h"

namespace qm::economy {

using namespace detail;

namespace {

// The match is exact, and the result only selects the puzzle-skip price row in pricesFor; the
// hint, walkthrough and video prices ignore it.
bool isBigPuzzleLabel(const std::string& label) {
  return label == "zoom51" || label == "zoom52" || label == "zoom53" || label == "zoom54";
}

// Gives an empty label when no episode runs or the episode has no scene yet, so callers can
// compare the result without a null check.
std::string sceneLabel(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  ClipPtr scene = gc ? gc->gameMc() : nullptr;
  return scene ? scene->currentLabel() : std::string();
}

// The running episode offers beginner help: the episode says so, as it does to the engine.
bool beginnerEpisode(const engine::EpisodeContainer* gc) {
  return gc && gc->offersBeginnerHelp();
}

// Beginner treatment: free help in an episode that offers it.
bool beginner(const AppShell& sh) {
  // ExpertPlayer overrides BiginnerPlayer: with both flags set the player pays. The requests test
  // this before comparing coins, so a beginner with an empty purse is still served.
  return beginnerEpisode(sh.gamecontainer()) && sh.BiginnerPlayer && !sh.ExpertPlayer;
}

// Only puts the balance into sharedobj3. The charging methods each follow it with MainStorage, and
// a new one should keep that pair together.
void saveCoins(AppShell& sh) {
  sh.sharedobj3->set("TotalHintCount", Value(sh.TotalHintCount));
}

// The four panels a hint charge and the float hide.
void hideChargePanels(AppShell& sh) {
  for (const char* h : {"Lskip", "Hmc2", "Hmc1", "Smc1"}) show(hosted(sh, h), false);
}

// Null when either the host's panel or the inner clip is absent. The panel helpers accept null, so
// the handlers pass the result on unchecked.
ClipPtr innerOf(AppShell& sh, const char* host, const char* inner) {
  ClipPtr c = hosted(sh, host);
  return c ? c->child(inner) : nullptr;
}

}  // namespace

// Prices rise in three tiers, at 5 and at 10 completed episodes. With 7 completed the tier is 1:
// hint 5, walkthrough 20, video 10, and a skip costs 20 for a big puzzle or 10 for another. The
// hint price does not move until the third tier.
TierPrices pricesFor(int completed, bool bigPuzzle) {
  const int tier = completed >= 10 ? 2 : completed >= 5 ? 1 : 0;
  static constexpr std::array<int, 3> hint{5, 5, 10}, walk{10, 20, 40}, skipBig{10, 20, 40},
      skip{5, 10, 20}, video{5, 10, 20};
  const auto t = static_cast<size_t>(tier);
  return {hint[t], walk[t], bigPuzzle ? skipBig[t] : skip[t], video[t]};
}

// Joins the two numbers as decimal text, so episode 12 with number 3 gives "123". The key carries
// no kind of help; that is told apart by which list holds it, so a key must be looked up in the
// list it was added to.
std::string boughtHelpKey(int episode, int number) {
  return std::to_string(episode) + std::to_string(number);
}

// Refreshes the four shell price fields that the charging methods read later. A request must call
// this before it sets a price to 0 for a beginner, or the free price would be overwritten. It also
// clears values left by an earlier charge, such as the substitute amount written for the spent
// tally.
void Economy::DeductionValue(AppShell& sh) {
  // No episode: the puzzle-skip price of the big puzzles.
  const bool big = !sh.gamecontainer() || isBigPuzzleLabel(sceneLabel(sh));
  const TierPrices p = pricesFor(sh.LearderValue, big);
  sh.REQUIRED_HINT_PUZZLE_COINS = p.hint;
  sh.REQUIRED_WALKTHROUGH_COINS = p.walkthrough;
  sh.REQUIRED_SKIP_PUZZLE_COINS = p.skip;
  sh.REQUIRED_VIDEO_PUZZLE_COINS = p.video;
}

void Economy::setLinkTables(AppShell& sh) {
  // There are 51 slots so that the episode number is the index; slot 0 is a filler.
  arrWalkthroughUrl.assign(51, "");
  for (int n = 1; n <= 50; ++n)
    arrWalkthroughUrl[static_cast<size_t>(n)] =
        sh.setting("walkthrough.episode." + std::to_string(n));
  // Three puzzle places per episode, but episode 2 has one, 36 four and 38 two.
  arrskipvideoUrl.assign(51, {});
  for (int n = 1; n <= 50; ++n) {
    const int places = n == 2 ? 1 : n == 36 ? 4 : n == 38 ? 2 : 3;
    auto& list = arrskipvideoUrl[static_cast<size_t>(n)];
    // One extra slot again lets the puzzle number index directly. Episode 36 gets 5 slots for
    // puzzles 1 to 4, episode 2 gets 2 slots for its single puzzle.
    list.assign(static_cast<size_t>(places) + 1, "");
    for (int p = 1; p <= places; ++p)
      list[static_cast<size_t>(p)] =
          sh.setting("puzzle_video.episode." + std::to_string(n) + ".puzzle." + std::to_string(p));
  }
}

std::string Economy::skipVideoUrl(int episode, int puzzle) const {
  // Negative numbers are rejected before the casts to size_t. The inner list has its own length
  // check because lists differ in size: puzzle 3 exists for episode 5 but lies past the end for
  // episode 38.
  if (episode < 0 || puzzle < 0 || static_cast<size_t>(episode) >= arrskipvideoUrl.size())
    return "";
  const auto& list = arrskipvideoUrl[static_cast<size_t>(episode)];
  return static_cast<size_t>(puzzle) < list.size() ? list[static_cast<size_t>(puzzle)] : "";
}

bool Economy::hasPuzzleVideo(AppShell&, int episode, int puzzle) {
  return !skipVideoUrl(episode, puzzle).empty();
}

// ---- pending answers ----

Economy::Pending Economy::pending(AppShell& sh, HelpResultCallback cb) const {
  // Ties the callback to the episode that runs now. A request made with no episode leaves
  // fromEpisode false, and answer then delivers it without any episode check.
  Pending p;
  p.cb = std::move(cb);
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
    p.episode = gc->handle();
    p.fromEpisode = true;
  }
  return p;
}

void Economy::answer(const Pending& p, bool granted) {
  // Drops the answer when there is no callback or when the asking episode has since gone, because
  // the callback may refer to that episode's objects.
  if (!p.cb || (p.fromEpisode && p.episode.expired())) return;
  HelpResultCallback cb = p.cb;  // the answer may make a new request that replaces it
  cb(granted);
}

void Economy::notePendingEpisode(AppShell& sh) {
  // With no episode running the earlier note is kept rather than cleared, so forgetLeftEpisode can
  // still notice that the noted episode has gone.
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
    pendingEpisode_ = gc->handle();
    pendingFromEpisode_ = true;
  }
}

void Economy::forgetLeftEpisode(AppShell& sh) {
  // Acts once per departed episode: it does nothing while the noted episode lives, and clearing
  // pendingFromEpisode_ stops a second pass from wiping state that belongs to a later request.
  if (!pendingFromEpisode_ || !pendingEpisode_.expired()) return;
  pendingFromEpisode_ = false;
  sh.selectedState = 0;
  sh.LevelID = 0;
  // Emptying all four pending answers drops the callbacks kept for the departed episode, so the
  // update methods cannot reuse them.
  HintfunSuccess = HintfunSuccess1 = funSuccess = funSuccesslevel = Pending{};
  // Its help panels went with it.
  for (const char* h : {"Hmc1", "Hmc2", "Smc1", "Lskip", "Wmc1", "Vmc1"})
    show(hosted(sh, h), false);
}

void Economy::bindPanel(AppShell& sh, const ClipPtr& inner, const char* id, EventType type,
                        void (Economy::*action)(AppShell&, const std::string&)) {
  // A missing panel gets no handler, and the request simply ends without controls.
  if (!inner) return;
  Clip* panelClip = inner.get();
  // The press may land on a clip nested inside a button. controlOf climbs to the panel's direct
  // child, so the action receives a name such as "btnConfirm", or an empty one for the panel
  // itself. The raw pointer refers to the very clip that the handler is registered on.
  inner->on(type, id, [this, &sh, panelClip, action](const Event& e) {
    (this->*action)(sh, controlOf(e, *panelClip));
  });
}

void Economy::toggleBox(AppShell& sh, const ClipPtr& inner, bool& flag, const char* key) {
  ClipPtr box = inner ? inner->child("chk_box") : nullptr;
  if (box) {
    // State 1 is unticked and state 2 ticked. The state is read before the jump, so a box in state
    // 1 moves to 2 and sets the flag to true. The flag follows the box, even if the two disagreed
    // before.
    const bool tick = box->state() == 1;
    box->gotoAndStop(tick ? 2 : 1);
    flag = tick;
  } else {
    // Without a box clip there is no state to read, so the stored flag itself is flipped.
    flag = !flag;
  }
  sh.sharedobj3->set(key, Value(flag));
  sh.MainStorage();
}

void Economy::CalculateCoinsSpent(AppShell& sh, int amount) {
  ArrayRef spent = sh.SpentCount;
  const auto i = static_cast<size_t>(sh.ssst);
  // The tally is indexed by episode number, so numbers below 1 are ignored. The return comes
  // before the index is used, which matters because a negative number cast to size_t becomes huge.
  // For episode 3 and an empty list, the loop below adds four zeros, and the amount then goes into
  // index 3.
  if (sh.ssst < 1) return;
  while (spent->size() <= i) spent->push_back(Value(0));
  (*spent)[i] = Value((*spent)[i].toNumber() + amount);
  sh.sharedobj3->set("SpentCount", Value(spent));
}

// The spent-coins float over the in-game bar.
void Economy::TweencoinDecrese(AppShell& sh, int amount) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  // Without an episode there is no bar to float over, so even the panel hiding here is skipped;
  // callers hide their own panel themselves.
  if (!gc) return;
  hideChargePanels(sh);
  ClipPtr bar = gc->mcGamePlayUI ? gc->mcGamePlayUI : gc->child("mcGamePlayUI");
  ClipPtr num = bar ? bar->child("num_text") : nullptr;
  if (!num) return;
  // The clip is reused for each charge and an earlier float faded it to half alpha, so position,
  // visibility and alpha are reset before the tweens start.
  num->setY(0);
  num->setVisible(true);
  num->setAlpha(1);
  setText(num, "txt", std::to_string(amount));
  // The tween callback holds only a weak reference, so it neither keeps the clip alive nor touches
  // it after the bar is gone.
  std::weak_ptr<Clip> weak = num;
  Tweens& tw = sh.svc.player.tweens();
  // No ease is named for the float: the game's default, the quadratic ease-out.
  tw.start(num, TweenProp::Alpha, 0.5, 1.0, Ease::QuadOut);
  // Only this tween carries the finishing callback, as both run for the same time. It hides the
  // charge panels again and puts the number back at its start height.
  tw.start(num, TweenProp::Y, 130, 1.0, Ease::QuadOut, [&sh, weak] {
    hideChargePanels(sh);
    if (auto n = weak.lock()) {
      n->setY(0);
      n->setVisible(true);
    }
  });
}

void Economy::rebindHintButtons(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  if (!gc) return;
  // The in-game bar outlives the episode (later episodes reuse it): the episode's own handler is
  // only ever run while that episode lives.
  ClipPtr bar = gc->mcGamePlayUI ? gc->mcGamePlayUI : gc->child("mcGamePlayUI");
  // The handler carries a copy of the episode's function together with its handle, and checks the
  // handle on each press. With no function set by the episode, the button is left as it is.
  if (ClipPtr hint = bar ? bar->child("hint_btn") : nullptr; hint && gc->BghintFun)
    hint->on(EventType::Press, "BghintFun",
             [alive = gc->handle(), fn = gc->BghintFun](const Event& e) {
               if (!alive.expired()) fn(e);
             });
  ClipPtr scene = gc->gameMc();
  ClipPtr pic = scene ? scene->child("mcHintContainer") : nullptr;
  // The picture's close button belongs to the current scene, so it is looked up and bound again
  // after each granted hint.
  if (ClipPtr but = pic ? pic->child("but") : nullptr)
    but->on(EventType::Press, "shell.hideHint", [this, &sh](const Event&) { hideHint(sh); });
}

void Economy::hideHint(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  if (!gc) return;
  gc->playsound("Mclosebtn");
  ClipPtr scene = gc->gameMc();
  if (ClipPtr pic = scene ? scene->child("mcHintContainer") : nullptr) {
    pic->setVisible(false);
    // Returning to state 1 as well as hiding means the container does not reappear on the last
    // hint shown.
    pic->gotoAndStop(1);
  }
}

// ---- hint ----

void Economy::deductHintPuzzleCoins(AppShell& sh, HelpResultCallback cb, int, int hintNo,
                                    int kind) {
  ClipPtr cont = hosted(sh, "Hmc1");
  show(cont, true);
  // Prices must be fresh before the branches below, since the beginner branch replaces the hint
  // price with 0 and HintdeductCoins reads that field, not a parameter.
  DeductionValue(sh);
  HintfunSuccess = pending(sh, std::move(cb));
  notePendingEpisode(sh);
  HpuzzNo = hintNo;
  sh.HpuzzNo = hintNo;  // the video placements read it
  BZoomID = kind;
  sh.selectedState = 7;
  ClipPtr inner = cont ? cont->child("mcHintPuzzle") : nullptr;
  const int price = sh.REQUIRED_HINT_PUZZLE_COINS;
  // Kind 0 and the other kinds keep separate lists, so the same hint number bought under one is
  // not free under the other. HintdeductCoins chooses by BZoomID in the same way, and the two
  // choices must agree.
  ArrayRef list = kind == 0 ? sh.SarrShownHint : sh.ZSarrShownHint;
  if (AppShell::arrayHolds(list, boughtHelpKey(sh.ssst, hintNo))) {
    // Bought before: given at once, whatever the coins (a short purse never blocks it).
    HintdeductCoins(sh);
  } else if (beginner(sh)) {
    // A price of 0 sends the beginner through the normal purchase path: the key is listed, the
    // balance loses nothing and the answer is yes.
    sh.REQUIRED_HINT_PUZZLE_COINS = 0;
    // The callback is already stored in HintfunSuccess at this point, which HintdeductCoins needs
    // in order to answer.
    HintdeductCoins(sh);
  } else if (sh.TotalHintCount >= price) {
    show(inner, true);
    // Remembers which face of the panel is up, because btnConfirm means "pay" here and "get coins"
    // on the short-purse face. A balance equal to the price is enough.
    isHintEnoughCoinAvaiable = true;
    if (!sh.dontshow_hintvar2) {
      jump(inner, 1);
      localize(sh, inner, {"txt1", "txt2", "txt3", "txt4"});
      showChildren(inner, {"txt2", "txt3", "txt4"}, false);
      // The sentence on the panel names the price, so exactly one is shown: txt4 for 10 and txt3
      // for 5. The choice of txt3 also decides which flag the tick box changes.
      showChildren(inner, {price == 10 ? "txt4" : "txt3"}, true);
    } else {
      HintdeductCoins(sh);
      sh.online().logHintcoinUsedEvent(sh, "video_hint");
    }
  } else {
    jump(inner, 2);
    show(inner, true);
    isHintEnoughCoinAvaiable = false;
    localize(sh, inner, {"txt1", "txt2", "txt3"});
  }
  bindPanel(sh, inner, "mcHintPuzzleAction", EventType::Press, &Economy::mcHintPuzzleAction);
}

void Economy::mcHintPuzzleAction(AppShell& sh, const std::string& control) {
  ClipPtr inner = innerOf(sh, "Hmc1", "mcHintPuzzle");
  if (control == "btnConfirm") {
    sh.ClickSound();
    // On the short-purse face the request is not answered here; HintfunSuccess stays pending while
    // the player goes to earn coins.
    if (isHintEnoughCoinAvaiable) {
      HintdeductCoins(sh);
    } else {
      show(hosted(sh, "Hmc1"), false);
      sh.LevelID = 7;
      earnCoins(sh, 7);
    }
  } else if (control == "btnConfirm1") {
    playSpinner(inner);
    videoseen = false;
    sh.ClickSound();
    sh.online().displayIncentivizedAd(sh);
  } else if (control == "btnClose") {
    sh.ClickSound();
    show(hosted(sh, "Hmc1"), false);
    // Closing must answer false, otherwise the asking episode would keep waiting for its result.
    answer(HintfunSuccess, false);
  } else if (control == "chk_box") {
    sh.ClickSound();
    // The box at price 10 keeps its own flag, which no request reads.
    ClipPtr t3 = inner ? inner->child("txt3") : nullptr;
    if (shown(t3))
      toggleBox(sh, inner, sh.dontshow_hintvar2, "dontshow_hintvar2");
    else
      toggleBox(sh, inner, sh.dontshow_hintvar, "dontshow_hintvar");
  }
}

void Economy::HintdeductCoins(AppShell& sh) {
  videoseen = false;
  const bool kind0 = BZoomID == 0;
  ArrayRef list = kind0 ? sh.SarrShownHint : sh.ZSarrShownHint;
  const char* listName = kind0 ? "SarrShownHint" : "ZSarrShownHint";
  const std::string key = boughtHelpKey(sh.ssst, HpuzzNo);
  show(hosted(sh, "Hmc1"), false);
  // The list is checked again here, so a hint that is already listed is answered without a charge,
  // whichever route led to this method.
  if (AppShell::arrayHolds(list, key)) {
    answer(HintfunSuccess, true);
    rebindHintButtons(sh);
  } else {
    // The key is listed before the coins go, and both are set before MainStorage and the answer.
    // The callback therefore already sees the purchase and the new balance.
    addListed(sh, list, listName, key);
    const int price = sh.REQUIRED_HINT_PUZZLE_COINS;
    TweencoinDecrese(sh, price);
    sh.TotalHintCount -= price;
    saveCoins(sh);
    sh.MainStorage();
    answer(HintfunSuccess, true);
    if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
      gc->SupFun();
      rebindHintButtons(sh);
      std::weak_ptr<Clip> weak = gc->shared_from_this();
      // The episode may end or be replaced during the delay. The weak reference covers the first
      // case, and the comparison with the running episode covers the second, so enabletrue is not
      // called for the wrong one.
      sh.after(200, [&sh, weak] {
        auto g = weak.lock();
        if (g && sh.gamecontainer() == g.get()) sh.gamecontainer()->enabletrue();
      });
    }
    if (!kind0) {
      // A beginner's free hint enters the spent tally as 5, although the balance lost 0. The
      // substitute is written after the subtraction, so it never reaches the balance. Kind 0 hints
      // are not tallied at all.
      if (sh.REQUIRED_HINT_PUZZLE_COINS == 0) sh.REQUIRED_HINT_PUZZLE_COINS = 5;
      CalculateCoinsSpent(sh, sh.REQUIRED_HINT_PUZZLE_COINS);
    }
  }
  hideChargePanels(sh);
}

// ---- special hint ----

void Economy::deductnewHintPuzzleCoins(AppShell& sh, HelpResultCallback cb, int, int kind) {
  HintfunSuccess1 = pending(sh, std::move(cb));
  notePendingEpisode(sh);
  ClipPtr cont = hosted(sh, "Hmc2");
  show(cont, true);
  if (sh.gamecontainer()) {
    static constexpr const char* kRooms[] = {"main1", "main2", "main3", "main4", "main5"};
    const std::string label = sceneLabel(sh);
    // The hint number comes from the room: "main3" gives 3, so in episode 4 the key is "43". With
    // any other label the number from the previous request stays in force.
    for (int r = 0; r < 5; ++r)
      if (label == kRooms[r]) HpuzzNo1 = r + 1;
  }
  BZoomID1 = kind;
  jump(cont, 2);
  show(cont, true);
  sh.selectedState = 29;
  ClipPtr inner = cont ? cont->child("mcHintPuzzle1") : nullptr;
  const std::string key = boughtHelpKey(sh.ssst, HpuzzNo1);
  if (AppShell::arrayHolds(sh.ZnewSarrShownHint, key)) {
    isHintEnoughCoinAvaiable1 = true;
    show(cont, false);
    // Already bought: the panel is closed and SupFun runs before the answer, and no coins are
    // touched.
    if (engine::EpisodeContainer* gc = sh.gamecontainer()) gc->SupFun();
    answer(HintfunSuccess1, true);
  } else if (sh.TotalHintCount >= sh.REQUIRED_NEWHINT_PUZZLE_COINS1) {
    // A watched video uses up this pass: the flag is cleared and the panel closed without a charge
    // or an answer. The callback stays in HintfunSuccess1 for a later request.
    if (videoseen) {
      videoseen = false;
      show(cont, false);
    } else if (!sh.dontshow_hintvar1) {
      isHintEnoughCoinAvaiable1 = true;
      jump(inner, 1);
      show(inner, true);
      localize(sh, inner, {"txt1", "txt2"});
    } else {
      isHintEnoughCoinAvaiable1 = true;
      HintdeductCoins1(sh);
      sh.online().logHintcoinUsedEvent(sh, "special_hint");
    }
  } else if (sh.TotalHintCount == 0) {
    // An empty purse goes straight to the coin offer; the short-purse face is kept for players who
    // have some coins but too few.
    show(cont, false);
    earnCoins(sh, 0);
  } else {
    jump(inner, 2);
    show(inner, true);
    restSpinner(inner);
    isHintEnoughCoinAvaiable1 = false;
    localize(sh, inner, {"txt1", "txt2", "txt3", "txt4", "txt5"});
  }
  if (ClipPtr v = inner ? inner->child("Vcash") : nullptr) v->gotoAndStop(1);
  bindPanel(sh, inner, "mcHintPuzzle1Action1", EventType::Press, &Economy::mcHintPuzzle1Action1);
}

void Economy::HintupdatePanel1(AppShell& sh) {
  // Runs the request again with the remembered callback and kind. The callback is passed by value,
  // so a copy exists before the request overwrites HintfunSuccess1.
  deductnewHintPuzzleCoins(sh, HintfunSuccess1.cb, sh.ssst, BZoomID1);
}

void Economy::mcHintPuzzle1Action1(AppShell& sh, const std::string& control) {
  ClipPtr inner = innerOf(sh, "Hmc2", "mcHintPuzzle1");
  if (control == "btnConfirm") {
    sh.ClickSound();
    if (isHintEnoughCoinAvaiable1) {
      HintdeductCoins1(sh);
    } else {
      sh.LevelID = 53;
      earnCoins(sh, 29);
    }
  } else if (control == "btnConfirm1") {
    sh.ClickSound();
    sh.online().displayIncentivizedAd(sh);
  } else if (control == "btnClose") {
    sh.ClickSound();
    show(hosted(sh, "Hmc2"), false);
    answer(HintfunSuccess1, false);
  } else if (control == "chk_box") {
    sh.ClickSound();
    toggleBox(sh, inner, sh.dontshow_hintvar1, "dontshow_hintvar1");
  }
}

void Economy::HintdeductCoins1(AppShell& sh) {
  videoseen = false;
  // Charging and answering happen only for kind 20; another kind merely has its panels hidden.
  if (BZoomID1 == 20) {
    const std::string key = boughtHelpKey(sh.ssst, HpuzzNo1);
    if (AppShell::arrayHolds(sh.ZnewSarrShownHint, key)) {
      show(hosted(sh, "Hmc2"), false);
      answer(HintfunSuccess1, true);
    } else {
      addListed(sh, sh.ZnewSarrShownHint, "ZnewSarrShownHint", key);
      TweencoinDecrese(sh, 10);
      sh.TotalHintCount -= 10;
      saveCoins(sh);
      sh.MainStorage();
      show(hosted(sh, "Hmc2"), false);
      if (engine::EpisodeContainer* gc = sh.gamecontainer()) gc->SupFun();
      answer(HintfunSuccess1, true);
      CalculateCoinsSpent(sh, 10);
    }
  }
  hideChargePanels(sh);
}

// ---- puzzle skip ----

void Economy::deductSkipPuzzleCoins(AppShell& sh, HelpResultCallback cb, int, int puzzle) {
  funSuccess = pending(sh, std::move(cb));
  notePendingEpisode(sh);
  SpuzzNo = puzzle;
  ClipPtr cont = hosted(sh, "Smc1");
  show(cont, true);
  // Sets the skip price from the current scene, so the same player may see 10 in an ordinary
  // puzzle and 20 in "zoom52" with 6 episodes completed.
  DeductionValue(sh);
  ClipPtr inner = cont ? cont->child("mcSkipPuzzle") : nullptr;
  const int price = sh.REQUIRED_SKIP_PUZZLE_COINS;
  if (beginner(sh)) {
    sh.REQUIRED_SKIP_PUZZLE_COINS = 0;
    // The bought list is not consulted in this method. deductCoins does that, so a puzzle already
    // listed can show the price but is not charged twice.
    deductCoins(sh);
  } else if (sh.TotalHintCount >= price) {
    if (videoseen) {
      videoseen = false;
      show(cont, false);
    } else if (!sh.dontshow_skipvar) {
      jump(inner, 1);
      show(inner, true);
      showChildren(inner, {"txt1", "txtb1", "txtb2", "txt44"}, false);
      localize(sh, inner, {"txt1", "txtb1", "txtb2", "txt44"});
      const char* t = price == 10 ? "txt1" : price == 5 ? "txt44" : price == 20 ? "txtb1" : "txtb2";
      // The guard is needed because the choice above falls back to txtb2: without it an unlisted
      // price would show the sentence meant for 40.
      if (price == 5 || price == 10 || price == 20 || price == 40) showChildren(inner, {t}, true);
      isEnoughCoinAvaiable = true;
    } else {
      isEnoughCoinAvaiable = true;
      deductCoins(sh);
      sh.online().logHintcoinUsedEvent(sh, "skip_puzzle");
    }
  } else {
    sh.ClickSound();
    jump(inner, 2);
    show(inner, true);
    restSpinner(inner);
    localize(sh, inner, {"stxt1", "txt1", "txt2", "txt3", "txt4"});
    isEnoughCoinAvaiable = false;
  }
  if (ClipPtr v = inner ? inner->child("Vcash") : nullptr) v->gotoAndStop(1);
  bindPanel(sh, inner, "mcSkipPuzzleAction", EventType::Press, &Economy::mcSkipPuzzleAction);
}

void Economy::updatePanel(AppShell& sh) {
  // Repeats the last skip request with its kept callback and puzzle number, so the panel is
  // rebuilt against the present balance.
  deductSkipPuzzleCoins(sh, funSuccess.cb, sh.ssst, SpuzzNo);
}

void Economy::mcSkipPuzzleAction(AppShell& sh, const std::string& control) {
  ClipPtr inner = innerOf(sh, "Smc1", "mcSkipPuzzle");
  if (control == "btnConfirm") {
    sh.ClickSound();
    if (isEnoughCoinAvaiable) {
      deductCoins(sh);
    } else {
      show(hosted(sh, "Smc1"), false);
      sh.LevelID = 1;
      sh.selectedState = 1;
      earnCoins(sh, 1);
    }
  } else if (control == "btnConfirm1") {
    videoseen = false;
    sh.ClickSound();
    sh.online().displayIncentivizedAd(sh);
  } else if (control == "btnClose") {
    sh.ClickSound();
    show(hosted(sh, "Smc1"), false);
    if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
      // The pause is lifted before the refusal is delivered, so the callback runs with the episode
      // no longer marked as paused.
      gc->pausevar = false;
      gc->SupFun();
    }
    answer(funSuccess, false);
  } else if (control == "chk_box") {
    sh.ClickSound();
    toggleBox(sh, inner, sh.dontshow_skipvar, "dontshow_skipvar");
  }
}

void Economy::deductCoins(AppShell& sh) {
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) gc->pausevar = false;
  const std::string key = boughtHelpKey(sh.ssst, SpuzzNo);
  videoseen = false;
  // A skip bought earlier is granted again for nothing, and returning here keeps it out of the
  // balance and the spent tally.
  if (AppShell::arrayHolds(sh.SSKarrShownHint, key)) {
    show(hosted(sh, "Smc1"), false);
    answer(funSuccess, true);
    return;
  }
  addListed(sh, sh.SSKarrShownHint, "SSKarrShownHint", key);
  sh.TotalHintCount -= sh.REQUIRED_SKIP_PUZZLE_COINS;
  saveCoins(sh);
  sh.MainStorage();
  show(hosted(sh, "Smc1"), false);
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) gc->SupFun();
  answer(funSuccess, true);
  // A free beginner skip is tallied as 25. This has to follow the subtraction above, which must
  // still use 0.
  if (sh.REQUIRED_SKIP_PUZZLE_COINS == 0) sh.REQUIRED_SKIP_PUZZLE_COINS = 25;
  CalculateCoinsSpent(sh, sh.REQUIRED_SKIP_PUZZLE_COINS);
}

void Economy::reduceSkip(AppShell& sh, HelpResultCallback cb, int, int) {
  // Grants the skip without a panel, price or list entry, so a later paid request for the same
  // puzzle is not treated as bought.
  videoseen = false;
  funSuccess = pending(sh, std::move(cb));
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) gc->pausevar = false;
  sh.MainStorage();
  answer(funSuccess, true);
}

// ---- level skip ----

void Economy::deductSkiplevelkeys(AppShell& sh, int, HelpResultCallback cb) {
  ClipPtr cont = hosted(sh, "Lskip");
  jump(cont, 2);
  show(cont, true);
  funSuccesslevel = pending(sh, std::move(cb));
  notePendingEpisode(sh);
  // This price is fixed at 25 for every tier and is not among those set by DeductionValue. No
  // bought list exists either, so each level skip is charged anew.
  sh.REQUIRED_SKIP_LEVEL_COINS = 25;
  sh.selectedState = 25;
  ClipPtr inner = cont ? cont->child("mcSkiplevel") : nullptr;
  if (beginner(sh)) {
    sh.REQUIRED_SKIP_LEVEL_COINS = 0;
    LeveldeductCoins(sh);  // free: the episode does not count as skipped
  } else if (sh.TotalHintCount >= 25) {
    if (videoseen) {
      videoseen = false;
      show(cont, false);
    } else {
      jump(inner, 1);
      show(inner, true);
      localize(sh, inner, {"txt1"});
      isLevelEnoughCoinAvaiable = true;
    }
  } else if (sh.TotalHintCount == 0) {
    show(cont, false);
    earnCoins(sh, 0);
  } else {
    jump(inner, 2);
    show(inner, true);
    localize(sh, inner, {"txt1", "txt2", "txt3"});
    isLevelEnoughCoinAvaiable = false;
  }
  bindPanel(sh, inner, "mcSkiplevelAction", EventType::Press, &Economy::mcSkiplevelAction);
}

void Economy::updatelevelPanel(AppShell& sh) {
  deductSkiplevelkeys(sh, sh.ssst, funSuccesslevel.cb);
}

void Economy::mcSkiplevelAction(AppShell& sh, const std::string& control) {
  if (control == "btnConfirm") {
    sh.ClickSound();
    if (isLevelEnoughCoinAvaiable) {
      // Completion and the skip count are stored before the charge, because LeveldeductCoins
      // answers the episode, and its callback should find them already set.
      sh.levelComplete = true;
      sh.sharedobj3->set("levelComplete", Value(true));
      ++sh.levelSkipCount;
      sh.sharedobj3->set("levelSkipCount", Value(sh.levelSkipCount));
      sh.MainStorage();
      LeveldeductCoins(sh);
    } else {
      sh.LevelID = 18;
      earnCoins(sh, 18);
    }
  } else if (control == "btnClose") {
    sh.ClickSound();
    show(hosted(sh, "Lskip"), false);
    answer(funSuccesslevel, false);
  }
}

void Economy::LeveldeductCoins(AppShell& sh) {
  videoseen = false;
  sh.TotalHintCount -= sh.REQUIRED_SKIP_LEVEL_COINS;
  saveCoins(sh);
  sh.MainStorage();
  show(hosted(sh, "Lskip"), false);
  answer(funSuccesslevel, true);
  // The free beginner skip is tallied as 25, again only after the balance was reduced by 0.
  if (sh.REQUIRED_SKIP_LEVEL_COINS == 0) sh.REQUIRED_SKIP_LEVEL_COINS = 25;
  CalculateCoinsSpent(sh, sh.REQUIRED_SKIP_LEVEL_COINS);
}

// ---- walkthrough ----

void Economy::walkthroughFun(AppShell& sh, int episode) {
  // The number must be stored first, since the request takes no episode argument and checks the
  // enabled list with this field.
  walkthorughNum = episode;
  deductWalkthroughCoins(sh);
}

void Economy::deductWalkthroughCoins(AppShell& sh) {
  ClipPtr panel = hosted(sh, "Wmc1");
  jump(panel, 1);
  show(panel, true);
  sh.selectedState = 5;
  // There is no callback to keep for this help, but the note still lets forgetLeftEpisode close
  // the panel when the episode goes.
  notePendingEpisode(sh);
  DeductionValue(sh);
  engine::EpisodeContainer* gc = sh.gamecontainer();
  const int price = sh.REQUIRED_WALKTHROUGH_COINS;
  // Free when the beginner episode has not yet set toturial4, or when the walkthrough was enabled
  // before. beginnerEpisode is false for a null episode, so it must stay first to protect the gc
  // access.
  if ((beginnerEpisode(gc) && !gc->toturial4) ||
      AppShell::arrayHolds(sh.arrWalkthroughEnabled, walkthorughNum)) {
    jump(panel, 3);
    localize(sh, panel, {"txt1"});
    isEnoughCoinAvaiable_Walkthrough = true;
  } else if (sh.TotalHintCount >= price) {
    if (videoseen) {
      videoseen = false;
      show(panel, false);
    } else if (sh.dontshow_videovar) {
      deductCoinsWalkthrough(sh);
    } else {
      showChildren(panel, {"txt1", "txtb1", "txtb2"}, false);
      // One price sentence is shown: txt1 for 10, txtb1 for 20, txtb2 for 40. With 7 episodes
      // completed the price is 20, so txtb1 appears.
      showChildren(panel, {price == 40 ? "txtb2" : price == 20 ? "txtb1" : "txt1"}, true);
      jump(panel, 1);
      localize(sh, panel, {"txt1", "txt2", "txtb1", "txtb2"});
      isEnoughCoinAvaiable_Walkthrough = true;
    }
  } else {
    show(panel, false);
    earnCoins(sh, 0);
  }
  bindPanel(sh, panel, "mcWalkthroughAction", EventType::Press, &Economy::mcWalkthroughAction);
}

void Economy::mcWalkthroughAction(AppShell& sh, const std::string& control) {
  ClipPtr panel = hosted(sh, "Wmc1");
  if (control == "btnConfirm") {
    sh.ClickSound();
    if (!isEnoughCoinAvaiable_Walkthrough) return;
    engine::EpisodeContainer* gc = sh.gamecontainer();
    // The free face and the paying face both set the same flag, so the condition is tested again
    // at the press to decide between opening the page and charging.
    if ((beginnerEpisode(gc) && !gc->toturial4) ||
        AppShell::arrayHolds(sh.arrWalkthroughEnabled, walkthorughNum)) {
      show(panel, false);
      gotoWalkthroughPage(sh, sh.ssst);
    } else {
      deductCoinsWalkthrough(sh);
    }
  } else if (control == "btnConfirm1") {
    playSpinner(panel);
    sh.ClickSound();
    sh.online().displayIncentivizedAd(sh);
  } else if (control == "btnClose") {
    sh.ClickSound();
    show(panel, false);
  } else if (control == "chk_box") {
    sh.ClickSound();
    toggleBox(sh, panel, sh.dontshow_videovar, "dontshow_videovar");
  }
}

void Economy::deductCoinsWalkthrough(AppShell& sh) {
  // Does not look at the enabled list, so callers must rule out an owned walkthrough first. The
  // purchase itself is recorded by gotoWalkthroughPage at the end.
  sh.TotalHintCount -= sh.REQUIRED_WALKTHROUGH_COINS;
  saveCoins(sh);
  sh.MainStorage();
  sh.updateCoins();
  show(hosted(sh, "Wmc1"), false);
  gotoWalkthroughPage(sh, sh.ssst);
}

void Economy::gotoWalkthroughPage(AppShell& sh, int episode) {
  walkthorughNum = episode;
  engine::EpisodeContainer* gc = sh.gamecontainer();
  // A page opened during the beginner tutorial is not entered in the enabled list, so that viewing
  // alone does not unlock the walkthrough for good.
  if (!(beginnerEpisode(gc) && gc->tutostart1)) {
    // This list holds plain episode numbers, not the joined text keys of the other help lists, and
    // the check keeps duplicates out.
    if (!AppShell::arrayHolds(sh.arrWalkthroughEnabled, episode))
      sh.arrWalkthroughEnabled->push_back(Value(episode));
    sh.sharedobj3->set("arrWalkthroughEnabled", Value(sh.arrWalkthroughEnabled));
    sh.MainStorage();
  }
  const std::string url = episode >= 0 && static_cast<size_t>(episode) < arrWalkthroughUrl.size()
                              ? arrWalkthroughUrl[static_cast<size_t>(episode)]
                              : "";
  if (!url.empty()) (void)sh.svc.links.openUrl(url);
}

// ---- puzzle video ----

void Economy::PuzzleVideoFun(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  // With no running episode the puzzle number becomes 0, the filler slot of the table, so the
  // check below ends the request.
  skippuzzleNum = gc ? gc->videoID1 : 0;
  gameIdNum = sh.ssst;
  // A puzzle without a video is not offered: nothing is charged for a page that is not there.
  if (skipVideoUrl(gameIdNum, skippuzzleNum).empty()) return;
  deductvideoPuzzleCoins(sh);
}

void Economy::deductvideoPuzzleCoins(AppShell& sh) {
  ClipPtr cont = hosted(sh, "Vmc1");
  jump(cont, 2);
  show(cont, true);
  sh.selectedState = 6;
  notePendingEpisode(sh);
  DeductionValue(sh);
  ClipPtr inner = cont ? cont->child("mcVideoPuzzle") : nullptr;
  engine::EpisodeContainer* gc = sh.gamecontainer();
  const int price = sh.REQUIRED_VIDEO_PUZZLE_COINS;
  // Tested before the enabled list, so a beginner never sees a panel here: the price becomes 0 and
  // the video opens at once.
  if (beginner(sh)) {
    sh.REQUIRED_VIDEO_PUZZLE_COINS = 0;
    deductCoins1(sh);
  } else if ((beginnerEpisode(gc) && gc->tutostart1) ||
             AppShell::arrayHolds(sh.arrpuzzvideoEnabled,
                                  boughtHelpKey(gameIdNum, skippuzzleNum))) {
    isEnoughCoinAvaiable1 = true;
    jump(inner, 3);
    show(inner, true);
    localize(sh, inner, {"txt1"});
  } else if (sh.TotalHintCount >= price) {
    jump(inner, 1);
    show(inner, true);
    if (videoseen) {
      videoseen = false;
      show(cont, false);
    } else if (!sh.dontshow_puzzlevideovar) {
      showChildren(inner, {"txt1", "txtb1", "txtb2"}, false);
      // The sentences map differently from the walkthrough panel: 5 shows txtb2, 10 shows txtb1
      // and 20 shows txt1. Other prices show none.
      if (price == 10 || price == 5 || price == 20)
        showChildren(inner, {price == 10 ? "txtb1" : price == 5 ? "txtb2" : "txt1"}, true);
      localize(sh, inner, {"txt1", "txt2", "txtb1", "txtb2"});
      isEnoughCoinAvaiable1 = true;
    } else {
      deductCoins1(sh);
    }
  } else {
    show(cont, false);
    earnCoins(sh, 0);
  }
  bindPanel(sh, inner, "mcVideoPuzzleAction", EventType::Click, &Economy::mcVideoPuzzleAction);
}

void Economy::mcVideoPuzzleAction(AppShell& sh, const std::string& control) {
  ClipPtr cont = hosted(sh, "Vmc1");
  ClipPtr inner = cont ? cont->child("mcVideoPuzzle") : nullptr;
  if (control == "btnConfirm" || control == "btn7") {
    // The flag is set only by the faces that may lead to the video, so a confirm press does
    // nothing until one of them has been shown.
    if (!isEnoughCoinAvaiable1) return;
    engine::EpisodeContainer* gc = sh.gamecontainer();
    if ((gameIdNum == 1 && gc && gc->tutostart1) ||
        AppShell::arrayHolds(sh.arrpuzzvideoEnabled, boughtHelpKey(gameIdNum, skippuzzleNum))) {
      show(cont, false);
      gotoskipvideoPage(sh);
    } else {
      deductCoins1(sh);
    }
  } else if (control == "btnConfirm1") {
    playSpinner(inner);
    sh.ClickSound();
    sh.online().displayIncentivizedAd(sh);
  } else if (control == "btnClose") {
    show(cont, false);
  } else if (control == "chk_box") {
    toggleBox(sh, inner, sh.dontshow_puzzlevideovar, "dontshow_puzzlevideovar");
  }
}

void Economy::deductCoins1(AppShell& sh) {
  // Charges without checking the list; the request and the confirm handler look there first for
  // paying players. The entry that makes later viewings free is added by gotoskipvideoPage, called
  // last.
  sh.TotalHintCount -= sh.REQUIRED_VIDEO_PUZZLE_COINS;
  saveCoins(sh);
  sh.MainStorage();
  show(hosted(sh, "Vmc1"), false);
  sh.updateCoins();
  // A free beginner video is tallied as 20, set after the balance was reduced by 0.
  if (sh.REQUIRED_VIDEO_PUZZLE_COINS == 0) sh.REQUIRED_VIDEO_PUZZLE_COINS = 20;
  CalculateCoinsSpent(sh, sh.REQUIRED_VIDEO_PUZZLE_COINS);
  gotoskipvideoPage(sh);
}

void Economy::gotoskipvideoPage(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  // During the first episode's tutorial the video opens without being listed as bought. Otherwise
  // addListed adds the key once, and the list is stored before the link opens.
  if (!(gameIdNum == 1 && gc && gc->tutostart1)) {
    addListed(sh, sh.arrpuzzvideoEnabled, "arrpuzzvideoEnabled",
              boughtHelpKey(gameIdNum, skippuzzleNum));
    sh.MainStorage();
  }
  const std::string url = skipVideoUrl(gameIdNum, skippuzzleNum);
  if (!url.empty()) (void)sh.svc.links.openUrl(url);
}

}  // namespace qm::economy
