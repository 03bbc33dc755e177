// Wheel locks and keypads on one table (see code_lock.h).
#include "engine/code_lock.h"

#include <memory>

#include "engine/bound.h"
#include "engine/room_engine.h"

namespace qm::engine {

namespace {

// Runs wheel locks and keypads from a table. armCodeLock copies the table into a LockRun and wires
// the buttons; the handlers share that run, so the entry and the opened flag carry over between
// presses. A wheel press goes through stepWheel, a key press through typeKey, clearKey or
// enterKey. The verdict falls in check, which compares the answer and the gate and then calls open
// or answers a wrong try. Once open has set the opened flag, later steps, keys and checks no
// longer change the lock.
constexpr uint32_t kYellow = 16776960;

// One arming: the table, the clips, the entry typed so far. Its handlers hold it.
struct LockRun {
  CodeLockTable t;
  // Weak, so a run held by a handler or a timer does not keep the clips alive; the functions lock
  // them again and stop if the lock clip is gone.
  std::weak_ptr<Clip> lock, button;
  std::string entry;
  bool opened = false;
};
using RunPtr = std::shared_ptr<LockRun>;

// Keys take the keypad's event (a press or a whole tap); wheel buttons take a press.
EventType stepEvent(const CodeLockTable& t) {
  return t.kind == CodeLockTable::Kind::Keypad ? t.checkOn : EventType::Press;
}

// Builds child names counted from 1: prefix "n" and k 3 give "n3".
std::string numbered(const std::string& prefix, int k) {
  return prefix + std::to_string(k);
}

ClipPtr wheelOf(const Clip& lock, const CodeLockTable& t, int k) {
  return lock.child(numbered(t.wheelPrefix, k));
}

// The clip a step or key press lands on: its button, or the wheel itself.
ClipPtr buttonOf(const Clip& lock, const CodeLockTable& t, int k) {
  return t.buttonPrefix.empty() ? wheelOf(lock, t, k) : lock.child(numbered(t.buttonPrefix, k));
}

// A button's pressed look for `ms`, then back up.
void pressLook(RoomEngine& e, const ClipPtr& button, int ms) {
  if (!button || ms <= 0) return;
  button->gotoAndStop(2);
  std::weak_ptr<Clip> b = button;
  e.owned().after(ms, *button, [b] {
    if (ClipPtr c = b.lock()) c->gotoAndStop(1);
  });
}

void showEntry(const Clip& lock, const LockRun& r) {
  if (!r.t.display.empty())
    if (ClipPtr d = lock.child(r.t.display)) d->setText(r.entry);
  // Fields past the end of the entry are blanked: with four fields, "12" shows 1, 2 and two empty
  // ones, so a cleared digit does not linger.
  for (size_t i = 0; i < r.t.digits.size(); ++i)
    if (ClipPtr d = lock.child(r.t.digits[i]))
      d->setText(i < r.entry.size() ? std::string(1, r.entry[i]) : std::string());
}

void cue(RoomEngine& e, const std::string& sound, bool ui) {
  if (sound.empty()) return;
  if (ui)
    e.playsound(sound);
  else
    e.playsoundk(sound);
}

// A keypad compares text exactly, so a leading zero counts; wheels are read from the clips'
// present states, with no entry kept.
bool entryRight(const Clip& lock, const LockRun& r) {
  return r.t.kind == CodeLockTable::Kind::Keypad ? r.entry == r.t.answerText
                                                 : codeLockShowsAnswer(lock, r.t);
}

void open(RoomEngine& e, const RunPtr& r, Clip& lock) {
  const CodeLockTable& t = r->t;
  r->opened = true;
  const int parts =
      t.kind == CodeLockTable::Kind::Keypad ? static_cast<int>(t.keyDigits.size()) : t.count;
  if (t.releaseSteps)
    for (int k = 1; k <= parts; ++k)
      if (ClipPtr b = buttonOf(lock, t, k)) {
        e.owned().off(b, stepEvent(t), t.stepId);
        b->setHandCursor(false);
      }
  ClipPtr button = r->button.lock();
  if (t.releaseCheck && button) {
    e.owned().off(button, t.checkOn, t.checkId);
    button->setHandCursor(false);
  }
  e.enablefalse();
  // The field is only raised here: with opensTo 2, a field at 3 stays 3 and adds no progress step,
  // so opening a lock again does not count twice.
  if (!t.field.empty() && e.num(t.field) < t.opensTo) {
    e.setNum(t.field, t.opensTo);
    if (t.progressStep) e.NProgresscheck();
  }
  withChild(e.gameMc(), "mcHintContainer", [](Clip& c) {
    if (c.visible()) {
      c.setVisible(false);
      c.gotoAndStop(1);
    }
  });
  cue(e, t.openCue, t.openCueIsUi);
  if (button && t.lockButtonOpenState > 0) button->gotoAndStop(t.lockButtonOpenState);
  e.GlowVisFalseFun();
  if (t.onOpen) t.onOpen(e);
  // Holds the run, not the clip: after the delay the lock is looked up again, and it plays only if
  // it still exists.
  auto play = [r](RoomEngine& eng) {
    if (!r->t.openSound.empty()) eng.playsoundk(r->t.openSound);
    eng.allowGuidedHint(false);
    ClipPtr l = r->lock.lock();
    if (!l) return;
    if (r->t.openLabel.empty())
      l->play();
    else
      l->gotoAndPlay(std::string_view(r->t.openLabel));
  };
  if (t.openDelayMs > 0)
    e.owned().after(t.openDelayMs, e, bound(&e, play));
  else
    play(e);
}

void check(RoomEngine& e, const RunPtr& r) {
  ClipPtr lock = r->lock.lock();
  if (!lock || r->opened) return;
  const CodeLockTable& t = r->t;
  if (t.checkSetsHint) e.allowGuidedHint();
  if (t.checkHidesHints) e.GlowVisFalseFun();
  // A right answer with the gate still closed falls through to the same message as a wrong one.
  if (entryRight(*lock, *r) && codeLockGateOpen(e, t)) {
    open(e, r, *lock);
    return;
  }
  if (t.wrongMessage > 0) e.MFuntxt(t.wrongMessage);
  // Zero still clears, after a delay of 0 ms; only a negative value leaves the entry standing.
  if (t.kind == CodeLockTable::Kind::Keypad && t.wrongClearsMs >= 0) {
    e.owned().after(t.wrongClearsMs, *lock, bound(&e, [r](RoomEngine&) {
                      ClipPtr l = r->lock.lock();
                      // The lock may have opened during the wait; its entry then stays. Otherwise
                      // digits typed meanwhile are cleared as well.
                      if (!l || r->opened) return;
                      r->entry.clear();
                      showEntry(*l, *r);
                      for (int k = 1; k <= static_cast<int>(r->t.keyDigits.size()); ++k)
                        if (ClipPtr b = buttonOf(*l, r->t, k)) b->gotoAndStop(1);
                    }));
  }
}

void stepWheel(RoomEngine& e, const RunPtr& r, int k) {
  ClipPtr lock = r->lock.lock();
  if (!lock || r->opened) return;
  const CodeLockTable& t = r->t;
  if (t.stepClearsHint) e.allowGuidedHint(false);
  if (t.setsDragGlow) {
    e.glow.alpha = 1;
    e.glow.blurX = e.glow.blurY = 10;
    e.glow.color = kYellow;
  }
  cue(e, t.stepSound, t.stepSoundIsUi);
  ClipPtr w = wheelOf(*lock, t, k);
  if (!w) return;
  ClipPtr b = buttonOf(*lock, t, k);
  // Read before the wheel moves: at state 10 of 10 the step wraps, and pressedAtWrap decides
  // whether the button shows it.
  const bool wraps = w->state() >= w->stateCount();
  // A wheel that is its own button gets no pressed look, since states 1 and 2 are symbols there
  // and the look would change the reading.
  if (b != w && (t.pressedAtWrap || !wraps)) pressLook(e, b, t.pressedMs);
  std::weak_ptr<Clip> weakWheel = w;
  auto land = [r, weakWheel](RoomEngine& eng) {
    ClipPtr c = weakWheel.lock();
    ClipPtr l = r->lock.lock();
    if (!c || !l) return;
    if (r->t.stepMs > 0) {
      eng.enabletrue();
      if (r->t.turningGlow) c->clearFilters();
    }
    c->gotoAndStop(nextWheelState(c->state(), c->stateCount()));
    withChild(eng.gameMc(), "FreeZoomHintpath_mc", [](Clip& h) {
      if (h.visible()) h.setVisible(false);
    });
    // Told before the check, so a step that completes the answer reaches the episode ahead of the
    // opening.
    if (r->t.afterStep)
      r->t.afterStep(eng, codeLockShowsAnswer(*l, r->t) && codeLockGateOpen(eng, r->t));
    if (r->t.checkEachStep) check(eng, r);
  };
  if (t.stepMs <= 0) {
    land(e);
    return;
  }
  e.enablefalse();
  if (t.turningGlow) w->setFilters({*t.turningGlow});
  e.owned().after(t.stepMs, *w, bound(&e, land));
}

void typeKey(RoomEngine& e, const RunPtr& r, int k) {
  ClipPtr lock = r->lock.lock();
  if (!lock) return;
  const CodeLockTable& t = r->t;
  cue(e, t.keySound, false);
  pressLook(e, buttonOf(*lock, t, k), t.pressedMs);
  // An opened lock still sounds and shows its keys, but the entry no longer changes.
  if (r->opened || k < 1 || k > static_cast<int>(t.keyDigits.size())) return;
  // A full entry ignores further keys: with maxDigits 4, "1234" stays as it is when 5 is pressed.
  if (r->entry.size() < t.maxDigits) r->entry += t.keyDigits[k - 1];
  showEntry(*lock, *r);
  if (t.checkEachStep) check(e, r);
}

void clearKey(RoomEngine& e, const RunPtr& r) {
  ClipPtr lock = r->lock.lock();
  if (!lock) return;
  const CodeLockTable& t = r->t;
  cue(e, t.keySound, false);
  pressLook(e, lock->child(t.clearKey), t.pressedMs);
  if (r->opened) return;
  // With clearTakesLast and an empty entry neither branch runs; pop_back on an empty string would
  // be undefined.
  if (t.clearTakesLast && !r->entry.empty())
    r->entry.pop_back();
  else if (!t.clearTakesLast)
    r->entry.clear();
  showEntry(*lock, *r);
}

void enterKey(RoomEngine& e, const RunPtr& r) {
  ClipPtr lock = r->lock.lock();
  if (!lock) return;
  cue(e, r->t.keySound, false);
  pressLook(e, r->button.lock(), r->t.pressedMs);
  check(e, r);
}

}  // namespace

bool codeLockShowsAnswer(const Clip& lock, const CodeLockTable& t) {
  if (t.kind != CodeLockTable::Kind::Wheels) return false;
  for (int k = 1; k <= t.count; ++k) {
    ClipPtr w = wheelOf(lock, t, k);
    // A wheel beyond the end of the answer wants state 0, while stepping lands on 1 or higher, so
    // a short answer does not match.
    const int want = k <= static_cast<int>(t.answer.size()) ? t.answer[k - 1] : 0;
    if (!w || w->state() != want) return false;
  }
  return true;
}

bool codeLockGateOpen(const RoomEngine& e, const CodeLockTable& t) {
  return t.gateField.empty() || e.num(t.gateField) >= t.gateAtLeast;
}

void armCodeLock(RoomEngine& e, const ClipPtr& lock, const CodeLockTable& table,
                 const ClipPtr& lockButton) {
  if (!lock) return;
  auto r = std::make_shared<LockRun>();
  // A copy, because the handlers may outlive the caller's table; t below refers to this copy.
  r->t = table;
  r->lock = lock;
  const CodeLockTable& t = r->t;
  lock->stop();
  const bool keypad = t.kind == CodeLockTable::Kind::Keypad;
  ClipPtr button = lockButton;
  if (!button) {
    const std::string& name = keypad ? t.enterKey : t.lockButton;
    if (!name.empty()) button = lock->child(name);
  }
  r->button = button;
  if (keypad) {
    for (int k = 1; k <= static_cast<int>(t.keyDigits.size()); ++k) {
      ClipPtr key = buttonOf(*lock, t, k);
      if (!key) continue;
      key->gotoAndStop(1);
      key->setHandCursor(true);
      e.owned().on(key, stepEvent(t), t.stepId,
                   bound(&e, [r, k](RoomEngine& x) { typeKey(x, r, k); }));
    }
    if (ClipPtr clr = lock->child(t.clearKey)) {
      clr->gotoAndStop(1);
      clr->setHandCursor(true);
      // Its own name, so the loop in open, which removes stepId from the digit keys, leaves the
      // clear key wired.
      e.owned().on(clr, stepEvent(t), t.stepId + "_clear",
                   bound(&e, [r](RoomEngine& x) { clearKey(x, r); }));
    }
    // The digit fields start empty; a single display keeps what it showed until a key.
    if (!t.digits.empty()) showEntry(*lock, *r);
  } else {
    for (int k = 1; k <= t.count; ++k) {
      ClipPtr w = wheelOf(*lock, t, k);
      ClipPtr b = buttonOf(*lock, t, k);
      if (w) {
        if (k <= static_cast<int>(t.start.size()))
          w->gotoAndStop(t.start[k - 1]);
        else
          w->stop();
        if (t.turningGlow) w->clearFilters();
      }
      if (!b) continue;
      // Skipped when the wheel is its own button, or the start state just set would be lost.
      if (b != w) b->gotoAndStop(1);
      b->setHandCursor(true);
      e.owned().on(b, EventType::Press, t.stepId,
                   bound(&e, [r, k](RoomEngine& x) { stepWheel(x, r, k); }));
    }
  }
  if (button) {
    button->gotoAndStop(1);
    button->setHandCursor(true);
    e.owned().on(button, t.checkOn, t.checkId, bound(&e, [r](RoomEngine& x) {
                   if (r->t.kind == CodeLockTable::Kind::Keypad)
                     enterKey(x, r);
                   else
                     check(x, r);
                 }));
  }
}

}  // namespace qm::engine
