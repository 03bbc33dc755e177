// The earn panel with its pending-help close check, and the pay-out of rewarded videos.
#include "economy/economy.h"
#include "economy/panels.h"

namespace qm::economy {

using namespace detail;

namespace {

ClipPtr earnContainer(AppShell& sh) {
  ClipPtr host = sh.panel("Emc1");
  return host ? host->child("mcEarnCoins") : nullptr;
}
// The container and the panel inside it share the name "mcEarnCoins", so the path is Emc1,
// mcEarnCoins, mcEarnCoins. Null until buildEarnPanel has made both.
ClipPtr earnPanel(AppShell& sh) {
  ClipPtr c = earnContainer(sh);
  return c ? c->child("mcEarnCoins") : nullptr;
}

// The six help panels the close check hides.
void hideHelpPanels(AppShell& sh) {
  for (const char* h : {"Hmc1", "Hmc2", "Smc1", "Lskip", "Wmc1", "Vmc1"})
    show(hosted(sh, h), false);
}

constexpr std::initializer_list<const char*> kEarnTexts = {
    "LEtxt99", "txt11", "txt12", "rtxt", "Mc1", "Mc2", "txta7", "stxt1", "stxt2"};

// A collect clip calls `done` on reaching its last state, back at rest there.
void onLastState(const ClipPtr& c, std::function<void()> done) {
  // A missing clip is skipped, and so is one with fewer than two states: its last state would also
  // be its rest state.
  if (!c) return;
  const int last = c->stateCount();
  if (last < 2) return;
  // The script is bound to the clip itself, so it holds a plain pointer and adds no owning
  // reference to its own clip.
  Clip* self = c.get();
  c->bindScript(last, [self, done] {
    // Rewound before the callback, so `done` already finds the clip in state 1.
    self->gotoAndStop(1);
    done();
  });
}

}  // namespace

// ---- building, on "Maintitle" ----

void Economy::buildEarnPanel(AppShell& sh) {
  // The pop-up's collect animations rest until a claim starts them.
  if (ClipPtr pop = sh.panel("rewardpop")) {
    for (const char* c : {"coin", "coin1", "key1"}) jump(pop->child(c), 1);
    onLastState(pop->child("coin1"), [this, &sh] { RCoinAnim(sh); });
    onLastState(pop->child("coin"), [this, &sh] { RCoinAnim(sh); });
    onLastState(pop->child("key1"), [this, &sh] { RKeyAnim(sh); });
  }
  // calEarnPage
  if (ClipPtr host = sh.panel("Emc1"); host && !earnContainer(sh)) {
    // Built only while Emc1 has no such child, so a second pass through the title doesn't stack
    // another panel.
    ClipPtr cont = Clip::make(&sh.svc.player.context());
    cont->setName("mcEarnCoins");
    host->addChild(cont);
    if (ClipPtr p = sh.getClass("earncoin_mc")) {
      p->setName("mcEarnCoins");
      cont->addChild(p);
    }
    // Container and panel are hidden separately; showCoinsPanel switches both, since either one
    // hidden would keep the panel off the screen.
    cont->setVisible(false);
    show(earnPanel(sh), false);
  }
  videoseen = false;
  // The update reward's own set-up, and whether it greets the player now.
  if (ClipPtr r = sh.panel("rewardPanel")) {
    localize(sh, r, {"rwd_txt", "claim"});
    if (ClipPtr c = r->child("claim"))
      c->on(EventType::Press, "ClaimBonus", [this, &sh](const Event&) { ClaimBonus(sh); });
  }
  // The title starts with no help request outstanding: numbers go to 0 and flags to false.
  HpuzzNo1 = 0;
  isHintEnoughCoinAvaiable = isHintEnoughCoinAvaiable1 = false;
  BZoomID1 = 0;
  isEnoughCoinAvaiable = false;
  SpuzzNo = 0;
  isLevelEnoughCoinAvaiable = false;
  isEnoughCoinAvaiable_Walkthrough = false;
  isEnoughCoinAvaiable1 = false;
  HpuzzNo = 0;
  BZoomID = 0;
  sh.setlangvar = false;
}

// earnCoins calls this last, once the panel and its tabs are in their new states, and
// earnCoinsActivity calls it on each press. Two of the texts sit inside the tab clips, not on the
// panel.
void Economy::LanSet(AppShell& sh) {
  ClipPtr p = earnPanel(sh);
  if (!p) return;
  localize(sh, p, kEarnTexts);
  if (ClipPtr c = p->child("coin")) localize(sh, c, {"LEtxt9"});
  if (ClipPtr k = p->child("key")) localize(sh, k, {"LEtxt10"});
}

// ---- opening and closing ----

void Economy::earnCoins(AppShell& sh, int state) {
  // `state` 2 opens the key tab, any other value the coin tab. The chosen tab's clip stands in
  // state 1 and the other in state 2. A click on a tab comes back through here, so switching tabs
  // is a full reopening.
  ClipPtr p = earnPanel(sh);
  if (!p) return;
  const bool onMenus = sh.screen() == shell::kTitle || sh.screen() == shell::kSelectionLevel;
  show(p->child("hidepanel"), !onMenus && sh.ssst != 1);
  p->gotoAndStop(1);
  if (ClipPtr s = p->child("pros1")) {
    s->stop();
    s->setVisible(false);
  }
  ClipPtr coin = p->child("coin"), key = p->child("key");
  jump(coin, 1);
  jump(key, 2);
  if (coin)
    coin->on(EventType::Click, "coinclicked", [this, &sh](const Event&) {
      sh.ClickSound();
      earnCoins(sh, 0);
    });
  if (key)
    key->on(EventType::Click, "keyclicked", [this, &sh](const Event&) {
      sh.ClickSound();
      earnCoins(sh, 2);
    });
  // selectedState is the code checkYouHaveEnoughCoins acts on at closing, where 2 means a hint.
  // The key tab's 2 is therefore not stored, or looking at keys would turn into a hint request.
  if (state != 2) sh.selectedState = state;
  if (state == 2) {
    p->gotoAndStop(2);
    jump(key, 1);
    jump(coin, 2);
  } else {
    jump(p->child("q11"), 1);
  }
  // A pending request outlives tab clicks: with LevelID 3, a click on the coin tab sets
  // selectedState to 0 above and this puts 3 back.
  if (sh.LevelID != 0) sh.selectedState = sh.LevelID;
  showCoinsPanel(sh, true);
  Clip* panelClip = p.get();
  p->on(EventType::Press, "earnCoinsActivity", [this, &sh, panelClip](const Event& e) {
    earnCoinsActivity(sh, controlOf(e, *panelClip));
  });
  sh.updateCoins();
  LanSet(sh);
}

void Economy::EarnPanelFun(AppShell& sh) {
  // Opened for its own sake, with no request behind it: LevelID 0 lets earnCoins leave
  // selectedState at 0, so closing takes the resume case.
  sh.LevelID = 0;
  earnCoins(sh, 0);
  // showCoinsPanel has already stopped the sounds; this second stop catches those an episode
  // starts in the following half second.
  sh.after(500, [&sh] {
    if (sh.episodeLoaded()) sh.svc.sound.stopAll();
  });
}

void Economy::showCoinsPanel(AppShell& sh, bool visible) {
  ClipPtr cont = earnContainer(sh), p = earnPanel(sh);
  show(cont, visible);
  show(p, visible);
  if (visible) {
    if (ClipPtr host = sh.panel("Emc1")) sh.bringToFront(host.get());
    if (sh.episodeLoaded()) sh.svc.sound.stopAll();
    return;
  }
  // Hiding gives an episode its sound back: the "cong" scene has its own, any other scene restarts
  // through gamesound after a full stop.
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
    ClipPtr scene = gc->gameMc();
    if (scene && scene->currentLabel() == "cong") {
      sh.flow().congsound(sh);
    } else {
      sh.svc.sound.stopAll();
      gc->gamesound();
    }
  }
  // Undoes the binding earnCoins makes at each opening.
  if (p) p->off(EventType::Press, "earnCoinsActivity");
}

void Economy::earnCoinsActivity(AppShell& sh, const std::string& control) {
  ClipPtr p = earnPanel(sh);
  LanSet(sh);
  if (control == "btnClose") {
    sh.ClickSound();
    // Hidden before the check, so the panel closes even when the balance doesn't cover the pending
    // request.
    showCoinsPanel(sh, false);
    checkYouHaveEnoughCoins(sh);
  } else if (control == "mcWatchVideo" || control == "mcWatchVideokey") {
    sh.ClickSound();
    if (ClipPtr q = p ? p->child("q11") : nullptr) {
      q->gotoAndStop(2);
      std::weak_ptr<Clip> weak = q;
      sh.after(200, [weak] {
        if (auto c = weak.lock()) c->gotoAndStop(1);
      });
    }
    // Nothing is paid at the press; the pay-out is in doWatchVideoAction.
    sh.online().displayIncentivizedAd(sh);
  }
}

// ---- the close check ----

void Economy::checkYouHaveEnoughCoins(AppShell& sh) {
  // First of all, so that a request left by an unloaded episode isn't charged below.
  forgetLeftEpisode(sh);
  if (sh.LevelID != 0) sh.selectedState = sh.LevelID;
  sh.updateCoins();
  // A help panel still on screen overrides LevelID, and the last match wins: with Hmc1 and Lskip
  // both shown the code is 4. Codes 5 and 6 have no such test and come only from selectedState or
  // LevelID.
  if (shown(hosted(sh, "Hmc1"))) sh.selectedState = 2;
  if (shown(hosted(sh, "Hmc2"))) sh.selectedState = 29;
  if (shown(hosted(sh, "Smc1"))) sh.selectedState = 3;
  if (shown(hosted(sh, "Lskip"))) sh.selectedState = 4;
  const double coins = sh.TotalHintCount;
  // Code 29 is settled here and returns early. When the coins fall short it reaches the switch's
  // default, and the help panel stays open.
  if (sh.selectedState == 29 && coins >= sh.REQUIRED_NEWHINT_PUZZLE_COINS1) {
    sh.selectedState = 0;
    hideHelpPanels(sh);
    if (ClipPtr c = hosted(sh, "Hmc2")) show(c->child("mcHintPuzzle1"), false);
    sh.MainStorage();
    HintupdatePanel1(sh);
    showCoinsPanel(sh, false);
    return;
  }
  // Completes a request the balance now covers. At price 10, 12 coins hide the help panels, run
  // the charge, close the earn panel and clear LevelID; 9 coins change nothing, so the request
  // stays pending for a later check.
  auto rerun = [&](int price, void (Economy::*again)(AppShell&)) {
    if (coins < price) return;
    hideHelpPanels(sh);
    if (again) (this->*again)(sh);
    showCoinsPanel(sh, false);
    sh.LevelID = 0;
  };
  switch (sh.selectedState) {
    // No request is waiting, so a loaded episode is taken out of its pause.
    case 0:
      sh.updateCoins();
      if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
        gc->pausevar = false;
        gc->SupFun();
      }
      break;
    case 2:
      // No charge function is given: reaching the price only clears the panels away.
      rerun(sh.REQUIRED_HINT_PUZZLE_COINS, nullptr);
      break;
    case 3:
      rerun(sh.REQUIRED_SKIP_PUZZLE_COINS, &Economy::updatePanel);
      break;
    case 4:
      rerun(sh.REQUIRED_SKIP_LEVEL_COINS, &Economy::updatelevelPanel);
      break;
    case 5:
      rerun(sh.REQUIRED_WALKTHROUGH_COINS, &Economy::deductWalkthroughCoins);
      break;
    case 6:
      rerun(sh.REQUIRED_VIDEO_PUZZLE_COINS, &Economy::deductvideoPuzzleCoins);
      break;
    default:
      break;
  }
  sh.MainStorage();
}

// ---- rewarded videos ----

void Economy::doWatchVideoAction(AppShell& sh) {
  forgetLeftEpisode(sh);
  // What is on screen decides the pay-out. With the earn panel closed, the locked-episode panel
  // earns a key and an open help panel earns coins, both at once; everything else goes to the
  // pop-up, which pays on its claim button.
  if (!shown(earnContainer(sh))) {
    if (shown(sh.panel("cantUse_Panel"))) {
      sh.NewTotalKeyCount += 1;
      sh.sharedobj3->set("NewTotalKeyCount", Value(sh.NewTotalKeyCount));
      sh.MainStorage();
      sh.updateCoins();
      openfunn(sh);
      return;
    }
    // Returns at the first panel found open, so one video pays once even if two are shown.
    for (const char* h : {"Hmc1", "Hmc2", "Smc1", "Lskip", "Wmc1", "Vmc1"}) {
      if (!shown(hosted(sh, h))) continue;
      videoseen = true;
      sh.TotalHintCount += 5;
      sh.sharedobj3->set("TotalHintCount", Value(sh.TotalHintCount));
      sh.MainStorage();
      sh.updateCoins();
      // Lowered before the check, which compares against it: 6 coins become 11 and cover a skip at
      // 10.
      if (std::string_view(h) == "Smc1") sh.REQUIRED_SKIP_PUZZLE_COINS = 10;
      checkYouHaveEnoughCoins(sh);
      return;
    }
  }
  rewardPopVis(sh);  // WatchVideoSuccess
}

void Economy::rewardPopVis(AppShell& sh) {
  ClipPtr pop = sh.panel("rewardpop");
  if (!pop) return;
  pop->setVisible(true);
  sh.bringToFront(pop.get());
  ClipPtr ep = earnPanel(sh);
  // The earn panel's state tells which tab the video was started from; without a panel the reward
  // is coins. RewardAdFun repeats this test, and the two must agree or the pop-up would promise
  // one thing and pay another.
  const bool keys = ep && ep->state() == 2;
  setText(pop, "xtxt", keys ? "1" : std::to_string(sh.WATCH_VIDEO_COINS));
  jump(pop->child("coinsymbol"), keys ? 2 : 1);
  localize(sh, pop, {"txt2", "clm1"});
  if (ClipPtr c = pop->child("clm1"))
    c->on(EventType::Press, "RewardAdFun", [this, &sh](const Event&) { RewardAdFun(sh); });
  // Balances from before the reward; the claim adds to them.
  setText(pop, "txtCoins", formatNumber(sh.TotalHintCount));
  setText(pop, "TtxtKey", formatNumber(sh.NewTotalKeyCount));
  showChildren(pop, {"stxt", "stxt1"}, false);
}

void Economy::RewardAdFun(AppShell& sh) {
  ClipPtr pop = sh.panel("rewardpop");
  if (!pop) return;
  sh.ClickSound();
  if (ClipPtr c = pop->child("clm1")) c->off(EventType::Press, "RewardAdFun");  // pays once
  ClipPtr ep = earnPanel(sh);
  const bool keys = ep && ep->state() == 2;
  if (keys)
    sh.NewTotalKeyCount += 1;
  else
    sh.TotalHintCount += sh.WATCH_VIDEO_COINS;
  // The balance is already raised, but the pop-up's own figure waits for the animation. With 4
  // keys, the claim makes 5 and TtxtKey still reads 4 until key1 reaches its last state and
  // RKeyAnim writes it. Playing starts at state 2, as state 1 is the rest state.
  if (!keys) {
    if (ClipPtr c = pop->child("coin1")) c->gotoAndPlay(2);
  } else {
    if (ClipPtr k = pop->child("key1")) k->gotoAndPlay(2);
    jump(pop->child("coin1"), 1);
    jump(pop->child("coin"), 1);
  }
  sh.Playsound("coincollect");
  sh.updateCoins();
}

namespace {
// A collect animation has ended: the pop-up shows the new balance and goes 800 ms later.
void collectEnded(AppShell& sh, const char* text, double balance) {
  ClipPtr pop = sh.panel("rewardpop");
  setText(pop, text, formatNumber(balance));
  sh.updateCoins();
  // Held weakly, so the timer doesn't keep the pop-up alive and does nothing if it is gone.
  std::weak_ptr<Clip> weak = pop;
  sh.after(800, [weak] {
    if (auto p = weak.lock()) p->setVisible(false);
  });
}
}  // namespace

// Bound in buildEarnPanel to both coin clips; the balance is read when the animation ends, not at
// the claim.
void Economy::RCoinAnim(AppShell& sh) {
  collectEnded(sh, "txtCoins", sh.TotalHintCount);
}

void Economy::RKeyAnim(AppShell& sh) {
  collectEnded(sh, "TtxtKey", sh.NewTotalKeyCount);
}

}  // namespace qm::economy
