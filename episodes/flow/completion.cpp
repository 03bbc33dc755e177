// An episode's end: the engine reports its completion at "cong"; the flow records it (stars by
// play time, score, progress, the next episode opened, the other finished episodes' packs
// deleted) and runs the congratulation screen: the coin chest once per episode, the stars, and
// the next, replay and home buttons, which wait for the stars.
#include <cstdio>
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

constexpr const char* kStarLabels[] = {"s1", "s2", "s3", "s4", "s5", "s7", "s6"};

void setText(const ClipPtr& c, const std::string& text) {
  if (c) c->setText(text);
}

void setSlot(const ArrayRef& a, int n, Value v) {
  if (!a || n < 0) return;
  while (a->size() <= static_cast<size_t>(n)) a->push_back(Value(0));
  (*a)[static_cast<size_t>(n)] = std::move(v);
}

int slotOf(const ArrayRef& a, int n) {
  if (!a || n < 0 || static_cast<size_t>(n) >= a->size()) return 0;
  return (*a)[static_cast<size_t>(n)].toInt();
}

// The whole shell takes no taps while the stars count up.
void shellInput(shell::AppShell& sh, bool on) {
  sh.setInputEnabled(on);
  sh.setChildInputEnabled(on);
}

}  // namespace

ClipPtr EpisodeFlow::cong(AppShell& sh) const {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  return gc ? gc->mcGameCong : nullptr;
}

std::string EpisodeFlow::timeText(int seconds) {
  if (seconds <= 0) return "00:00";
  char text[24];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

int EpisodeFlow::shownScore(int stars, int score) {
  if (stars == 5) return score + 6723;
  if (stars == 4) return score + 4339;
  return score < 5000 ? 5345 : score;
}

int EpisodeFlow::NumofRewardsGiven(AppShell& sh, int spent) {
  // Every place in the cycle of 25 pays a tenth, at least 5.
  int place = sh.ssst % 25;
  if (place == 0) place = 25;
  (void)place;
  numRewards = spent / 10;
  if (numRewards < 5) numRewards = 5;
  return numRewards;
}

void EpisodeFlow::shared_object(AppShell& sh, int episode, int score) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  const int n = sh.ssst;
  (void)episode;  // the engine's walkNO, the same as ssst
  // 1.
  sh.DeleteCheckArray->push_back(Value(n));
  sh.sharedobj3->set("DeleteCheckArray", Value(sh.DeleteCheckArray));
  if (sh.completed_levels_delete) DeleteFileCheck(sh, n);
  // 2. The saved state goes; the engine installs a new empty record right after.
  RecordRef fresh = makeRecord();
  sh.Game[n] = fresh;
  sh.sharedobj3->set("Game" + std::to_string(n), Value(fresh));
  if (gc) gc->sharedobj.data = nullptr;
  // 3.
  sh.sharedobj.data->set("Game" + std::to_string(n), Value(true));
  sh.sharedobj3->set("completed", Value(sh.sharedobj.data));
  // 4. to 7.
  starcountfun(sh);
  if (!sh.levelComplete) sh.nextstop = true;
  int done = 0;
  for (int k = 1; k <= sh.totalLevels; ++k)
    done += sh.sharedobj.data->get("Game" + std::to_string(k)).toBool();
  sh.LearderValue = done;
  sh.sharedobj3->set("LearderValue", Value(done));
  nextBtnClick = false;
  // 8., 9.
  promouter(sh, score);
  setSlot(sh.PROGRESS_COUNT, n, Value(100));
  sh.sharedobj3->set("PROGRESS_COUNT", Value(makeArray(*sh.PROGRESS_COUNT)));
  // 10. to 12.
  ClipPtr c = cong(sh);
  if (c) {
    setText(c->child("timeText"), timeText(timeCount));
    setText(c->child("starText"), formatNumber(sh.TotalHintCount));
    onPress(c->find("promo2a.promo2"), "promotionFun", [&sh] { sh.promotionFun(); });
  }
  // 13., 14.
  if (gc) {
    sh.svc.player.clearTimer(gc->id);
    gc->id = 0;
  }
  sh.MainStorage();
  // 15., 16.
  if (c) show(c->child("reward"), false);
  sh.svc.sound.stopAll();
  congsound(sh);
  // 17., 18.
  sh.online().logLevelEndEvent(sh, std::to_string(n));
  sh.MainStorage();
  if (sh.online().gameServiceSupported(sh) && sh.online().isSignedIn(sh))
    sh.online().submitScore(sh);
  // 19. The stars wait on "s1" with no step bound: a clip kept from an earlier completion
  // must not count up by itself.
  if (ClipPtr star = c ? c->child("star") : nullptr) {
    for (const char* l : kStarLabels)
      if (int s = star->stateOf(l)) star->unbindScript(s);
    star->gotoAndStop("s1");
  }
  // 20. to 24.
  sh.online().CheckNetBeforeSave(sh);
  coinspent = slotOf(sh.SpentCount, n);
  congpanstop(sh);
  Nxtadd(sh);
  sh.online().logSpendCoinsEvent(sh, std::to_string(coinspent), std::to_string(n));
  setSlot(sh.SpentCount, n, Value(0));
  sh.sharedobj3->set("SpentCount", Value(sh.SpentCount));
  // 25. The next episode opens (26 after the last, which no tile shows).
  addOnce(sh, sh.RarrWaitingRemove, "RarrWaitingRemove", n + 1);
  addOnce(sh, sh.LevelOpenedArr2, "LevelOpenedArr2", n + 1);
  // 26. The cross-promotion card, 1 to 15 in turn; the last episode shows the first.
  if (ClipPtr card = c ? c->find("promo1a.promo1") : nullptr) {
    card->gotoAndStop(n == sh.totalLevels ? 1 : static_cast<int>(sh.fpromo1));
    onPress(card, "newpromocongfun", [this, &sh] { newpromocongfun(sh); });
  }
  sh.fpromo1 = sh.fpromo1 + 1 >= 16 ? 1 : sh.fpromo1 + 1;
  sh.sharedobj3->set("fpromo1", Value(static_cast<int32_t>(sh.fpromo1)));
  if (c) onPress(c->child("sharebtn"), "shareGameFun", [&sh] { sh.shareGameFun(); });
}

void EpisodeFlow::starcountfun(AppShell& sh) {
  engine::EpisodeContainer* gc = sh.gamecontainer();
  timeCount = gc ? gc->timeCount : 0;
  sh.timeValue = timeCount;
  sh.starCount = timeCount <= 1200 ? 5 : timeCount <= 1800 ? 4 : 3;
}

void EpisodeFlow::promouter(AppShell& sh, int score) {
  ClipPtr c = cong(sh);
  if (c) c->gotoAndStop(1);
  const int n = sh.ssst;
  const int stars = static_cast<int>(sh.starCount);
  if (slotOf(sh.StarArray1, n) != 5 && !sh.levelComplete) {
    setSlot(sh.StarArray1, n, Value(stars));
    sh.sharedobj3->set("StarArray1", Value(makeArray(*sh.StarArray1)));
  }
  const int shown = sh.levelComplete ? 0 : shownScore(stars, score);
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) gc->scoreValue = shown;
  if (c) setText(c->find("scorepan.score1"), std::to_string(shown));
  if (ClipPtr login = sh.panel("loginpopup")) {
    for (const char* t : {"txt1", "txt2", "txt4", "loginBtn1.txt.txt3"})
      toLanguage(login->find(t), sh.Language);
  }
}

void EpisodeFlow::congpanstop(AppShell& sh) {
  ClipPtr c = cong(sh);
  if (!c) return;
  ClipPtr star = c->child("star");
  show(star, true);
  const std::string number = std::to_string(sh.ssst);
  if (sh.levelComplete) {
    // Skipped: the banner and its number, one star's place, no chest; the buttons work at once.
    sh.nextstop = false;
    show(c->child("winn"), true);
    show(c->child("lnum"), true);
    setText(c->find("lnum.txt"), number);
    if (star) {
      star->gotoAndStop("s2");
      setText(star->find("levelNo.txt"), number);
    }
    congpanelvisible(sh);
    return;
  }
  show(c->child("winn"), false);
  show(c->child("lnum"), false);
  const bool paid = sh.sharedobj.data->get("Rew" + number).toBool();
  if (sh.ssst < sh.totalLevels && !paid) {
    sh.rewardcheck = true;
    rewardvisible(sh);
    return;
  }
  // Paid before, or the last episode, which has no chest.
  starnewfun(sh);
  Nxtadd(sh);
}

void EpisodeFlow::rewardvisible(AppShell& sh) {
  ClipPtr c = cong(sh);
  ClipPtr reward = c ? c->child("reward") : nullptr;
  if (!reward) return;
  setText(reward->child("starText"), formatNumber(sh.TotalHintCount));
  const bool paid = sh.sharedobj.data->get("Rew" + std::to_string(sh.ssst)).toBool();
  if (paid || !sh.rewardcheck) return;
  sh.rewardcheck = false;
  sh.coinclick = false;
  sh.online().outerfalse(sh);
  reward->setVisible(true);
  toLanguage(reward->child("txt"), sh.Language);
  ClipPtr coins = reward->child("coinanim");
  ClipPtr box = reward->child("box");
  if (coins) {
    coins->setVisible(true);
    coins->gotoAndStop(1);
  }
  if (box) {
    box->bindScript(20, [this, &sh] { Rewardcoinshow(sh); });
    box->bindScript(box->stateCount(), [this, &sh] { EndReward(sh); });
    box->gotoAndPlay(2);
  }
  // The music waits while the chest plays.
  sh.svc.sound.stopAll();
  if (coins) coins->bindScript(coins->stateCount(), [this, &sh] { NcoinanimStop(sh); });
}

void EpisodeFlow::Rewardcoinshow(AppShell& sh) {
  ClipPtr c = cong(sh);
  if (c)
    setText(c->find("reward.box.coinreward.txt"), std::to_string(NumofRewardsGiven(sh, coinspent)));
}

void EpisodeFlow::EndReward(AppShell& sh) {
  ClipPtr c = cong(sh);
  ClipPtr box = c ? c->find("reward.box") : nullptr;
  if (!box) return;
  box->stop();
  // The claim area is what the player taps now: it is shown however the chest's art left it.
  ClipPtr claim = box->child("claim");
  show(claim, true);
  onPress(claim, "calimclosefun", [this, &sh] { calimclosefun(sh); });
}

void EpisodeFlow::calimclosefun(AppShell& sh) {
  ClipPtr c = cong(sh);
  ClipPtr box = c ? c->find("reward.box") : nullptr;
  if (!box) return;
  if (ClipPtr look = box->child("btn")) {
    look->gotoAndStop(2);
    sh.after(200, [weak = std::weak_ptr<Clip>(look)] {
      if (auto l = weak.lock()) l->gotoAndStop(1);
    });
  }
  if (box->state() != box->stateCount()) return;
  if (ClipPtr coins = c->find("reward.coinanim")) coins->gotoAndPlay(2);
  sh.coinclick = true;
  if (ClipPtr claim = box->child("claim")) claim->off(EventType::Press, "calimclosefun");
  sh.Playsound("coinboxsnd");
}

void EpisodeFlow::NcoinanimStop(AppShell& sh) {
  if (!sh.coinclick) return;
  sh.coinclick = false;
  ClipPtr c = cong(sh);
  ClipPtr coins = c ? c->find("reward.coinanim") : nullptr;
  // 1. to 3.
  if (c) show(c->child("reward"), false);
  if (coins) coins->stop();
  sh.after(50, [this, &sh, weak = std::weak_ptr<Clip>(coins)] {
    if (auto k = weak.lock()) k->setVisible(false);
    Nxtadd(sh);
  });
  congpanelvisible(sh);
  starnewfun(sh);
  // 4., 5. The chest's mark goes into the record before the coins are saved, so a crash can
  // never pay it twice.
  sh.sharedobj.data->set("Rew" + std::to_string(sh.ssst), Value(true));
  sh.sharedobj3->set("completed", Value(sh.sharedobj.data));
  sh.TotalHintCount += numRewards;
  const std::string coinsText = formatNumber(sh.TotalHintCount);
  if (c) {
    setText(c->child("starText"), coinsText);
    setText(c->find("reward.starText"), coinsText);
  }
  sh.updateCoins();
  // 6., 7.
  congsound(sh);
  Nxtadd(sh);
}

void EpisodeFlow::starnewfun(AppShell& sh) {
  ClipPtr c = cong(sh);
  ClipPtr star = c ? c->child("star") : nullptr;
  if (!star) return;
  for (const char* l : kStarLabels) {
    const std::string label = l;
    star->bindScript(label, [this, &sh, label] { starStep(sh, label); });
  }
}

void EpisodeFlow::starStep(AppShell& sh, const std::string& label) {
  ClipPtr c = cong(sh);
  ClipPtr star = c ? c->child("star") : nullptr;
  if (!star) return;
  setText(star->find("levelNo.txt"), std::to_string(sh.ssst));
  star->stop();
  const int stars = static_cast<int>(sh.starCount);
  // The label at which this many stars are shown.
  const char* stopAt = stars == 1 ? "s3" : stars == 2 ? "s4" : stars == 3 ? "s5" : "s7";
  if (label == "s6") {
    shellInput(sh, true);
    for (int i = 1; i <= 5; ++i)
      if (ClipPtr s = star->child("s" + std::to_string(i))) s->gotoAndStop(2);
    if (stars <= 3)
      for (const char* s : {"s4", "s5"})
        if (ClipPtr k = star->child(s)) k->gotoAndStop(1);
    if (stars == 4)
      if (ClipPtr k = star->child("s5")) k->gotoAndStop(1);
    sh.nextstop = false;
    return;
  }
  if (label != "s1" && label != "s2" && stars < 5 && label == stopAt) {
    shellInput(sh, true);
    sh.nextstop = false;
    return;
  }
  if (label == "s1") shellInput(sh, false);
  star->play();
  sh.Playsound("starfix");
}

void EpisodeFlow::congpanelvisible(AppShell& sh) {
  const int n = sh.ssst;
  const bool asks = n == 3 || n == 9 || n == 13 || n == 17 || n == 21 || n == 24;
  auto loginDue = [&sh] {
    return sh.online().gameServiceSupported(sh) && !sh.online().isSignedIn(sh);
  };
  ClipPtr rate = sh.ratemeshowyes ? nullptr : sh.panel("ratemepanel");
  if (rate) sh.ratemepopfun();
  if (!asks || !loginDue()) return;
  if (!rate || !rate->visible()) {
    sh.online().congLoginPrompt(sh, n);
    return;
  }
  // One pop-up at a time: over the rate prompt, the sign-in prompt would take the taps meant for
  // it (its sign-in button lies over "Not now"). It follows the rate prompt's answer, once, while
  // this congratulation screen still shows.
  std::weak_ptr<Clip> weakRate = rate;
  auto then = [this, &sh, n, weakRate, loginDue] {
    if (ClipPtr r = weakRate.lock())
      for (const char* b : {"yes", "no"})
        if (ClipPtr c = r->child(b)) c->off(EventType::Press, "congLoginAfterRate");
    engine::EpisodeContainer* gc = sh.gamecontainer();
    ClipPtr scene = gc ? gc->gameMc() : nullptr;
    if (sh.ssst == n && cong(sh) && scene && scene->currentLabel() == "cong" && loginDue())
      sh.online().congLoginPrompt(sh, n);
  };
  for (const char* b : {"yes", "no"}) onPress(rate->child(b), "congLoginAfterRate", then);
}

void EpisodeFlow::Nxtadd(AppShell& sh) {
  ClipPtr c = cong(sh);
  if (!c) return;
  if (sh.ssst == sh.totalLevels) {
    show(c->find("promo2a.promo2"), false);
    show(c->child("mcNext"), false);
    show(c->child("nmoreg"), true);
  } else {
    show(c->child("nmoreg"), false);
  }
  onPress(c->child("nmoreg"), "promotionFun", [&sh] { sh.promotionFun(); });
  onPress(c->child("mcNext"), "NextlevelFun", [this, &sh] { NextlevelFun(sh); });
  onPress(c->child("Home_btn"), "Home_btnCong", [this, &sh] { Home_btnCong(sh); });
  onPress(c->child("playagnbtn1"), "Nplayagnfn", [this, &sh] { Nplayagnfn(sh); });
  onPress(c->child("Rate_Mc"), "RateCongFun", [&sh] {
    sh.rFun();
    sh.ClickSound();
  });
  onPress(c->find("promo1a.promo1"), "newpromocongfun", [this, &sh] { newpromocongfun(sh); });
}

void EpisodeFlow::Home_btnCong(AppShell& sh) {
  sh.ClickSound();
  if (!sh.nextstop) MainMenu(sh);
}

void EpisodeFlow::Nplayagnfn(AppShell& sh) {
  if (sh.nextstop) return;
  // 1.
  sh.lastEntryNo = sh.ssst;
  sh.levelComplete = false;
  sh.sharedobj3->set("lastEntryNo", Value(sh.lastEntryNo));
  sh.sharedobj3->set("levelComplete", Value(false));
  sh.MainStorage();
  // 2., 3.
  sh.online().outerfalse(sh);
  sh.svc.sound.stopAll();
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
    gc->playsound("Marrowsnd");
    gc->resets();
    clearRecord(sh, *gc);
  }
  // 4. Left, then the same episode again as a new play.
  MainMenu(sh);
  sh.goTo("selectionLevel");
  sh.goTo("game page");
}

void EpisodeFlow::newpromocongfun(AppShell& sh) {
  sh.ClickSound();
  ClipPtr c = cong(sh);
  ClipPtr card = c ? c->find("promo1a.promo1") : nullptr;
  const int state = card ? card->state() : 1;
  if (sh.newpromarr && static_cast<size_t>(state) < sh.newpromarr->size())
    (void)sh.svc.links.openUrl((*sh.newpromarr)[static_cast<size_t>(state)].toText());
}

}  // namespace qm::flow
