// Locked episodes, the player-type choice, the daily reward and the update reward.
#include <cctype>
#include <ctime>

#include "economy/economy.h"
#include "economy/panels.h"

namespace qm::economy {

using namespace detail;

// ---- the locked-episode panel ----

void Economy::cantUsefun(AppShell& sh) {
  // Called again by openfunn after it moves the panel to state 4, so each call binds for the state
  // the panel shows at that moment. In any state but 3 and 4 only the close button and the key
  // figure are set up.
  ClipPtr p = sh.panel("cantUse_Panel");
  if (!p) return;
  if (ClipPtr c = p->child("closeBtn"))
    c->on(EventType::Press, "closepanel", [this, &sh](const Event&) { closepanel(sh); });
  const std::string keys = std::to_string(sh.REQUIRED_OPEN_LEVEL_KEYS);
  // State 3 offers to pay for the episode with keys through openfunn; state 4 is where openfunn
  // sends a player who has too few.
  if (p->state() == 3) {
    localize(sh, p, {"txt2", "txt1", "mc"});
    if (ClipPtr c = p->child("cbtn"))
      c->on(EventType::Press, "openfunn", [this, &sh](const Event&) { openfunn(sh); });
  } else if (p->state() == 4) {
    localize(sh, p, {"mc", "txt1", "txt2", "txt3", "stxt1"});
    if (ClipPtr c = p->child("wad"))
      c->on(EventType::Press, "wadfub", [this, &sh](const Event&) { wadfub(sh); });
    if (ClipPtr c = p->child("rbtn"))
      c->on(EventType::Press, "refifub", [this, &sh](const Event&) { refifub(sh); });
    if (ClipPtr x = p->child("xreward")) {
      x->setVisible(true);
      x->gotoAndStop(1);
    }
  }
  // Placed after both branches, once localize has dealt with txt1, so the required number of keys
  // is written whichever state is shown.
  if (ClipPtr t = p->child("txt1")) setText(t, "ktxt", keys);
}

void Economy::openfunn(AppShell& sh) {
  ClipPtr p = sh.panel("cantUse_Panel");
  sh.ClickSound();
  // Having exactly the required number is enough: with a requirement of 5, 7 keys leave 2 and 5
  // leave 0, while 4 change nothing and lead to state 4. The count therefore can't drop below zero
  // here.
  if (sh.NewTotalKeyCount >= sh.REQUIRED_OPEN_LEVEL_KEYS) {
    show(p, false);
    sh.NewTotalKeyCount -= sh.REQUIRED_OPEN_LEVEL_KEYS;
    sh.sharedobj3->set("NewTotalKeyCount", Value(sh.NewTotalKeyCount));
    sh.updateCoins();
    sh.online().CheckNetBeforeSave(sh);
    sh.MainStorage();
    // The episode in ssst goes on both lists, and each list is stored under its own key.
    for (auto [list, key] : {std::pair{sh.RarrWaitingRemove, "RarrWaitingRemove"},
                             std::pair{sh.LevelOpenedArr2, "LevelOpenedArr2"}}) {
      // An episode already on a list isn't added again, so unlocking it twice leaves one entry.
      if (!AppShell::arrayHolds(list, sh.ssst)) list->push_back(Value(sh.ssst));
      sh.sharedobj3->set(key, Value(list));
    }
    sh.flow().openLockedEpisode(sh, sh.ssst);
    return;
  }
  if (p) p->gotoAndStop(4);
  // The buttons of state 4 are bound only while the panel is at that state, so the set-up has to
  // run again after the jump. Without it wadfub and refifub would have no handlers.
  cantUsefun(sh);
}

void Economy::wadfub(AppShell& sh) {
  // Starts the spinner and asks for the ad. No key or hint is granted in this method.
  playSpinner(sh.panel("cantUse_Panel"));
  sh.online().displayIncentivizedAd(sh);
}

void Economy::refifub(AppShell& sh) {
  sh.ClickSound();
  show(sh.panel("cantUse_Panel"), false);
  earnCoins(sh, 2);
}

void Economy::closepanel(AppShell& sh) {
  show(sh.panel("cantUse_Panel"), false);
  sh.ClickSound();
}

// ---- player type ----

void Economy::playerfun(AppShell& sh) {
  // Once a type is chosen the question isn't asked again; Selecttypefun sets and stores this flag.
  if (sh.playertype) return;
  ClipPtr p = sh.panel("playerpopup");
  if (!p) return;
  p->gotoAndStop(2);
  p->setVisible(true);
  sh.bringToFront(p.get());
  localize(sh, p, {"txt", "txt1", "txt2"});
  for (const char* b : {"p1", "p2"})
    if (ClipPtr c = p->child(b))
      c->on(EventType::Press, "Selecttypefun", [this, &sh, name = std::string(b)](const Event&) {
        // The handler holds its own copy of the button's name, since the loop variable is gone by
        // the time of a press. The number taken from that name is what tells the two choices
        // apart.
        Selecttypefun(sh, numberOfName(name));
      });
}

void Economy::Selecttypefun(AppShell& sh, int number) {
  // 1 selects the expert; every other number selects the beginner. The two stored flags are both
  // derived from this one value, so they are always opposites.
  const bool expert = number == 1;
  sh.online().logPlayerTypeEvent(sh, expert ? "EXPERT_PLAYER" : "BIGINNER_PLAYER");
  sh.btnSoundFun();
  sh.ExpertPlayer = expert;
  sh.BiginnerPlayer = !expert;
  sh.playertype = true;
  sh.sharedobj3->set("ExpertPlayer", Value(sh.ExpertPlayer));
  sh.sharedobj3->set("BiginnerPlayer", Value(sh.BiginnerPlayer));
  sh.sharedobj3->set("playertype", Value(true));
  if (ClipPtr p = sh.panel("playerpopup")) {
    p->gotoAndStop(1);
    p->setVisible(false);
  }
}

// ---- daily reward ----

bool parseServerSeconds(std::string_view body, double& seconds) {
  // Whitespace around the number is tolerated, and a fraction (whose whole seconds count); a
  // sign, an exponent or more than 12 whole digits are not.
  while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front())))
    body.remove_prefix(1);
  while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
    body.remove_suffix(1);
  // Measured after trimming, so surrounding whitespace doesn't use up the 32 characters. This also
  // limits the fraction, which has no length check of its own.
  if (body.size() > 32) return false;
  const size_t point = body.find('.');
  // Without a point `point` is npos, and substr then takes the whole body. For "1700000000.75" the
  // parts are "1700000000" and "75".
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  // Refuses an empty body as well as ".5". Twelve digits stay far below 2^53, so the double holds
  // every accepted number of seconds exactly.
  if (whole.empty() || whole.size() > 12) return false;
  // A point must be followed by digits: "12" passes and "12." does not.
  if (point != std::string_view::npos && fraction.empty()) return false;
  double v = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // The digits are checked but not added to the value. A second point fails here too, since
  // "1.2.3" leaves "2.3" as the fraction.
  for (char c : fraction)
    if (c < '0' || c > '9') return false;
  // Written only on success, so a refused body leaves the caller's variable as it was.
  seconds = v;
  return true;
}

// Passing either limit is enough. With a last accepted time of 1000000 and a device clock at
// 5000000, an answer of 5086400 is kept and 5086401 is not. If the device clock is set far back,
// answers up to a day past the last accepted one still pass.
bool plausibleServerSeconds(double seconds, double lastAccepted, double deviceSeconds) {
  constexpr double kDay = 86400;
  return seconds <= lastAccepted + kDay || seconds <= deviceSeconds + kDay;
}

bool Economy::dailyRewardEligible(const AppShell& sh) {
  // The day must have been granted by gettime and not yet shown. Beyond that one sign of earlier
  // play is enough: a second session, adsshow, or a LearderValue of at least 1.
  return sh.gift_Timer_checked && !sh.isDailyRewardShow &&
         (sh.SessionNumber >= 2 || sh.adsshow || sh.LearderValue >= 1);
}

std::string Economy::timeServiceUrl(AppShell& sh) const {
  // The id is the current time in milliseconds, so requests made at different moments have
  // different addresses and a cache keyed by address doesn't answer them with an old time.
  return sh.setting("time_service.url") + "?id=" + std::to_string(sh.svc.wall.unixMillis());
}

void Economy::fetchTime(AppShell& sh, std::function<void(double)> onSeconds) {
  Handlers h;
  // The request may outlive the shell. The handler holds it weakly, so a pending request doesn't
  // keep it alive, and tests it before the first use of sh.
  std::weak_ptr<Clip> alive = std::static_pointer_cast<Clip>(sh.shared_from_this());
  h.onComplete = [alive, onSeconds, &sh](const Response& r) {
    double t = 0;
    // A missing shell, a status other than 200 or an unreadable body ends here without calling
    // onSeconds. Callers get no sign of failure, so nothing in them may depend on being called
    // back.
    if (!alive.lock() || r.status != 200 || !parseServerSeconds(r.text(), t)) return;
    // A time far ahead of every clock the game knows would hold off every later reward day if it
    // were kept: such an answer counts as none.
    const double device = static_cast<double>(sh.svc.wall.unixMillis() / 1000);
    if (!plausibleServerSeconds(t, sh.gift_opened_server_Time, device)) {
      sh.svc.player.context().report("time service: an answer far ahead of the clocks ignored");
      return;
    }
    onSeconds(t);
  };
  h.onError = [](const std::string&) {};  // timeloadingError: nothing changes
  Request req;
  // Far more than parseServerSeconds accepts after trimming, which is 32 characters, yet it keeps
  // a wrong page from being read in full.
  req.maxBodyBytes = 1024;
  (http_ ? *http_ : sh.svc.http).get(timeServiceUrl(sh), req, std::move(h));
}

void Economy::gettime(AppShell& sh) {
  fetchTime(sh, [this, &sh](double t) {  // htmlLoaded
    // More than a full day must have passed since the stored time: after 1000000, an answer of
    // 1086400 is too early and 1086401 counts. An answer that gets through lies beyond the first
    // limit of plausibleServerSeconds, so it was the device clock that let it in.
    if (t - sh.gift_opened_server_Time > 86400) {
      sh.gift_Timer_checked = true;
      sh.sharedobj3->set("gift_Timer_checked", Value(true));
      // Must come before the test below: dailyRewardEligible refuses while isDailyRewardShow is
      // still set from the previous reward day.
      resetvalues(sh);
      if (dailyRewardEligible(sh)) DailyRewardFun(sh);
    }
  });
}

void Economy::gettime1(AppShell& sh) {
  fetchTime(sh, [&sh](double t) {  // htmlLoaded1
    // This is the time gettime measures the next day from. It changes when the answer arrives, not
    // when the request is sent, and a failed request leaves the old time in place.
    sh.gift_opened_server_Time = t;
    sh.sharedobj3->set("gift_opened_server_Time", Value(t));
  });
}

void Economy::resetvalues(AppShell& sh) {
  // Makes both gifts claimable again. gift_Timer_checked isn't touched, because gettime has just
  // set it for the new day.
  sh.isDailyRewardShow = sh.hintcollect = sh.keycollect = false;
  for (const char* k : {"isDailyRewardShow", "hintcollect", "keycollect"})
    sh.sharedobj3->set(k, Value(false));
}

void Economy::DailyRewardFun(AppShell& sh) {
  // Marks the day as shown, which keeps dailyRewardEligible false until resetvalues runs. Also
  // used by animendpopuphint to redraw an open panel, so it must not clear the claimed flags.
  sh.isDailyRewardShow = true;
  sh.gift_Timer_checked = true;
  sh.sharedobj3->set("isDailyRewardShow", Value(true));
  sh.sharedobj3->set("gift_Timer_checked", Value(true));
  gettime1(sh);
  ClipPtr p = sh.panel("dailyreward");
  if (!p) return;
  p->setVisible(true);
  p->gotoAndStop(2);
  sh.bringToFront(p.get());
  localize(sh, p, {"rtxt"});
  // claimfunn shows "ss" when a gift is taken, and it stays until animendpopuphint hides it again.
  showChildren(p, {"closepanel", "ss"}, false);
  if (ClipPtr c = p->child("btnclose"))
    c->on(EventType::Press, "dailyrewardclose",
          [this, &sh](const Event&) { dailyrewardclose(sh); });
  setText(p, "htxt", formatNumber(sh.TotalHintCount));
  setText(p, "ktxt", formatNumber(sh.NewTotalKeyCount));
  // Gift 1 is the hints, with c1, p1 and hintcollect; gift 2 is the key, with c2, p2 and
  // keycollect. claimfunn uses the same numbers.
  for (int g = 1; g <= 2; ++g) {
    ClipPtr btn = p->child(g == 1 ? "c1" : "c2"), pic = p->child(g == 1 ? "p1" : "p2");
    const bool taken = g == 1 ? sh.hintcollect : sh.keycollect;
    for (const ClipPtr& c : {btn, pic})
      if (c) c->setAlpha(taken ? 0.5 : 1);
    if (btn) {
      // Bound even for a gift already taken and drawn at half alpha; claimfunn is what turns the
      // second claim away.
      btn->on(EventType::Press, "claimfunn", [this, &sh, g](const Event&) { claimfunn(sh, g); });
      if (ClipPtr t = btn->child("txt")) {
        t->gotoAndStop(std::string_view(sh.Language));
        t->setSubtreeInput(false);
      }
    }
  }
  for (const char* a : {"anim", "anim1"})
    if (ClipPtr c = p->child(a)) {
      c->setSubtreeInput(false);
      c->gotoAndStop(1);
      const int last = c->stateCount();
      // A clip with one state gets no script: its last state would be state 1, where the clip
      // rests and where animendpopuphint sends it back to.
      if (last > 1) c->bindScript(last, [this, &sh] { animendpopuphint(sh); });
    }
}

void Economy::claimfunn(AppShell& sh, int gift) {
  ClipPtr p = sh.panel("dailyreward");
  if (!p) return;
  const bool coins = gift == 1;
  bool& taken = coins ? sh.hintcollect : sh.keycollect;
  // For any gift other than 1, `taken` refers to the key's flag, so an unknown number has to be
  // refused here, before anything is written through the reference.
  if (taken || (gift != 1 && gift != 2)) return;
  sh.online().logDailyRewardAdEvent(sh, coins ? "DAILYREWARD_FREEHINT" : "DAILYREWARD_FREEKEY");
  // Set before the animation starts, so a second press while it plays gives nothing more.
  taken = true;
  sh.sharedobj3->set(coins ? "hintcollect" : "keycollect", Value(true));
  showChildren(p, {"ss"}, true);
  // State 1 is the resting state, so play starts at 2 and runs to the last state, whose script
  // calls animendpopuphint.
  if (ClipPtr a = p->child(coins ? "anim" : "anim1")) a->gotoAndPlay(2);
  sh.Playsound("coincollect");
  if (coins) {
    // The total rises at once, but the panel's figure waits for the end of the animation: 12 hints
    // are already 17 here while htxt still reads 12.
    sh.TotalHintCount += 5;
    sh.sharedobj3->set("TotalHintCount", Value(sh.TotalHintCount));
  } else {
    sh.NewTotalKeyCount += 1;
    sh.sharedobj3->set("NewTotalKeyCount", Value(sh.NewTotalKeyCount));
  }
}

void Economy::animendpopuphint(AppShell& sh) {
  ClipPtr p = sh.panel("dailyreward");
  if (!p) return;
  // Serves both animations without knowing which one ended, so both are put back to rest.
  for (const char* a : {"anim", "anim1"}) jump(p->child(a), 1);
  setText(p, "htxt", formatNumber(sh.TotalHintCount));
  setText(p, "ktxt", formatNumber(sh.NewTotalKeyCount));
  sh.updateCoins();
  sh.after(500, [this, &sh] {
    if (ClipPtr d = sh.panel("dailyreward")) {
      showChildren(d, {"ss"}, false);
      // The player may have closed the panel during the delay, and it mustn't reopen by itself. If
      // still open it is drawn afresh, which dims the claimed gift and also requests the server
      // time again.
      if (d->visible()) DailyRewardFun(sh);
    }
  });
}

void Economy::dailyrewardclose(AppShell& sh) {
  sh.online().logDailyRewardFreeClose(sh, std::string("Free_Hint, ") +
                                              (sh.hintcollect ? "true" : "false") + "Free_Key, " +
                                              (sh.keycollect ? "true" : "false"));
  sh.btnSoundFun();
  if (ClipPtr p = sh.panel("dailyreward")) {
    p->setVisible(false);
    p->gotoAndStop(1);
  }
}

void Economy::DailyRewardCheck(AppShell& sh) {
  // Dates are recorded only once a daily reward has been shown. They come from the device's local
  // calendar, while gettime decides on server seconds.
  if (!sh.isDailyRewardShow) return;
  const std::time_t now = static_cast<std::time_t>(sh.svc.wall.unixMillis() / 1000);
  std::tm day{};
  localtime_r(&now, &day);
  // Dayvalue4 lets the first date be stored a single time; later calls update only the
  // rewardcurrent fields below.
  if (!sh.Dayvalue4) {
    sh.Dayvalue4 = true;
    sh.rewarddays = day.tm_mday;
    // The C library counts months from 0 and years from 1900, so tm_mon 2 becomes 3 and, on the
    // next line, tm_year 124 becomes 2024.
    sh.rewardmonth = day.tm_mon + 1;
    sh.rewardyear = day.tm_year + 1900;
    sh.sharedobj3->set("Dayvalue4", Value(true));
    sh.sharedobj3->set("rewarddays", Value(sh.rewarddays));
    sh.sharedobj3->set("rewardmonth", Value(sh.rewardmonth));
    sh.sharedobj3->set("rewardyear", Value(sh.rewardyear));
  }
  sh.rewardcurrentday = day.tm_mday;
  sh.rewardcurrentmonth = day.tm_mon + 1;
  sh.rewardcurrentyear = day.tm_year + 1900;
}

void Economy::InitDailyBonus(AppShell& sh) {
  // No gift box is ever on offer, so the title's gift icon and its timer always show.
  showChildren(std::static_pointer_cast<Clip>(sh.shared_from_this()), {"bonus", "GiftTimer"}, true);
  // mcEarnCoins holds a child of the same name, and it is that inner clip's GiftTimer that gets
  // hidden, provided the outer clip is visible.
  if (ClipPtr ep = sh.panel("Emc1"))
    if (ClipPtr c = ep->child("mcEarnCoins"); c && c->visible())
      if (ClipPtr p = c->child("mcEarnCoins")) showChildren(p, {"GiftTimer"}, false);
}

// ---- update reward ----

void Economy::ClaimBonus(AppShell& sh) {
  ClipPtr p = sh.panel("rewardPanel");
  // Both the open panel and the flag are needed. The flag is cleared and stored below, so another
  // press, or a later showing of the panel, adds no second 10 hints unless the flag is set again.
  if (!shown(p) || !sh.IsUpdateClicked) return;  // claimable once
  sh.TotalHintCount += 10;
  sh.sharedobj3->set("TotalHintCount", Value(sh.TotalHintCount));
  sh.updateCoins();
  p->setVisible(false);
  sh.IsUpdateClicked = false;
  sh.sharedobj3->set("IsUpdateClicked", Value(false));
  sh.MainStorage();
  sh.ClickSound();
}

}  // namespace qm::economy
