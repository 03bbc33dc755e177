// Close-up rows bound to the state clip when the close-up opens (engine/closeup_steps.h).
#include "engine/closeup_steps.h"

#include "engine/bound.h"
#include "engine/code_lock.h"
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

namespace {

ClipPtr under(const ClipPtr& stateClip, const std::string& path) {
  if (!stateClip) return nullptr;
  // An empty path stands for the state clip itself, so a row can act on the whole clip without
  // naming a part.
  return path.empty() ? stateClip : stateClip->find(path);
}

void takeOrHide(RoomEngine& e, const ClipPtr& object, const StepArm& a) {
  // Progress at or past takenAt means the object is already gone, so reopening the close-up hides
  // it instead of offering it again. With takenAt 3, progress 2 still offers it.
  if (e.num(a.field) >= a.takenAt) {
    if (object) object->setVisible(false);
    return;
  }
  using Take = void (RoomEngine::*)(const ClipPtr&, int, const std::string&, int32_t);
  static constexpr Take kTakes[] = {&RoomEngine::object_takenfun, &RoomEngine::object_takenfun2,
                                    &RoomEngine::object_takenfun3, &RoomEngine::object_takenfun4,
                                    &RoomEngine::object_takenfun5};
  // Records 1 to 5 select from the table at index 0 to 4. Any other value falls back to the first,
  // which keeps the index in range.
  const int r = a.record >= 1 && a.record <= 5 ? a.record : 1;
  (e.*kTakes[r - 1])(object, a.item, a.field, e.num(a.field));
}

void arm(RoomEngine& e, const ClipPtr& sc, const StepArm& a) {
  using K = StepArm::Kind;
  switch (a.kind) {
    case K::Pickup:
      takeOrHide(e, under(sc, a.clip), a);
      break;
    case K::Tap:
      e.Click_Movefun(sc, under(sc, a.clip), a.field, a.label, a.sound, e.num(a.field));
      break;
    case K::Drop:
      break;  // taken by dropByCloseUpSteps while the state shows
    case K::MessageSpot:
      // The item field carries the message number for this kind, as it does for Message.
      e.bindMessageSpot(sc, a.item);
      break;
    case K::Spark:
      e.showSpark(sc);
      break;
    case K::CodeLock:
      // The lock's table is built now, from the engine as it stands when the state is armed, not
      // when the row was written.
      if (ClipPtr lock = under(sc, a.clip); lock && a.lock) armCodeLock(e, lock, a.lock(e));
      break;
    case K::Text:
      e.localize(under(sc, a.clip));
      break;
    case K::Step:
      if (a.step) a.step(e, sc);
      break;
    case K::Message:
      e.MFuntxt(a.item);
      break;
    case K::Reach:
      // Progress is only ever raised: with takenAt 4, a field at 2 becomes 4 and one at 6 stays 6,
      // so replaying a state can't undo later steps.
      if (e.num(a.field) < a.takenAt) e.setNum(a.field, a.takenAt);
      if (!a.label.empty()) sc->gotoAndStop(std::string_view(a.label));
      break;
  }
}

void runRow(RoomEngine& e, const CloseUpSteps& s, const StepRow& row) {
  // Looked up on each run, because the frame may show another close-up by the time the script
  // runs; the row is then skipped.
  ClipPtr sc = stepClip(e, s);
  if (!sc) return;
  // waitAt also turns input on, while a row that doesn't wait just stops the clip and leaves input
  // as it is.
  if (row.waits)
    e.waitAt(sc);
  else
    sc->stop();
  // These run whether or not the state is passed, and before the test below, so a Reach among them
  // can itself make the state count as passed.
  for (const StepArm& a : row.first) arm(e, sc, a);
  // An empty field means the state can't be passed, and its arms are set at every entry.
  if (!row.field.empty() && e.num(row.field) >= row.passedAt) {
    if (!row.next.empty()) {
      sc->gotoAndStop(std::string_view(row.next));
      return;
    }
    // A passed state with nowhere to go on to keeps its picture. Its pickups are still gone
    // through, so taken objects are hidden and untaken ones can still be picked up; taps, drops
    // and locks stay unarmed.
    for (const StepArm& a : row.arms)
      if (a.kind == StepArm::Kind::Pickup) takeOrHide(e, under(sc, a.clip), a);
    return;
  }
  for (const StepArm& a : row.arms) arm(e, sc, a);
  // Reached only when the state was really armed; a passed state has returned above.
  if (row.hint) e.allowGuidedHint();
}

}  // namespace

// Each kind names only what it uses; the rest keeps its default.
using K = StepArm::Kind;

StepArm pickup(std::string clip, int item, std::string field, int32_t takenAt, int record) {
  // Designated initializers have to follow the order in which StepArm declares its members, here
  // and in the helpers below.
  return {.kind = K::Pickup,
          .clip = std::move(clip),
          .item = item,
          .field = std::move(field),
          .takenAt = takenAt,
          .record = record};
}

StepArm tap(std::string clip, std::string field, std::string label, std::string sound) {
  return {.kind = K::Tap,
          .clip = std::move(clip),
          .field = std::move(field),
          .label = std::move(label),
          .sound = std::move(sound)};
}

StepArm drop(int item, std::string field, std::string sound, bool onlyItem) {
  return {.kind = K::Drop,
          .item = item,
          .field = std::move(field),
          .sound = std::move(sound),
          .onlyItem = onlyItem};
}

StepArm messageSpot(int message) {
  return {.kind = K::MessageSpot, .item = message};
}
StepArm spark() {
  return {.kind = K::Spark};
}
StepArm message(int message) {
  return {.kind = K::Message, .item = message};
}
StepArm text(std::string clip) {
  return {.kind = K::Text, .clip = std::move(clip)};
}

StepArm codeLock(std::string clip, std::function<CodeLockTable(const RoomEngine&)> table) {
  // Stores the function, not a table; arm calls it each time the lock is armed.
  return {.kind = K::CodeLock, .clip = std::move(clip), .lock = std::move(table)};
}

StepArm step(std::function<void(RoomEngine&, const ClipPtr&)> fn) {
  return {.kind = K::Step, .step = std::move(fn)};
}

StepArm reach(std::string field, int32_t value, std::string label) {
  // takenAt holds the value to reach, and a label left empty means the clip stays at its state.
  return {.kind = K::Reach, .field = std::move(field), .takenAt = value, .label = std::move(label)};
}

const CloseUpSteps* closeUpStepsOf(const RoomEngine& e, int k) {
  // The first entry for a close-up wins. The pointer leads into the play tables, so it mustn't be
  // used beyond their life.
  for (const CloseUpSteps& s : e.playTables().closeUpSteps)
    if (s.closeUp == k) return &s;
  return nullptr;
}

ClipPtr stepClip(const RoomEngine& e, const CloseUpSteps& s) {
  // Without a path of its own the close-up uses the standard n<k>.mc<k>.mc<k>a clip. Either way
  // the result is null unless the frame shows this close-up.
  if (s.stateClip.empty()) return e.closeUpClip(s.closeUp);
  ClipPtr panell = e.gameMc() ? e.gameMc()->child("panell") : nullptr;
  return panell && panell->state() == s.closeUp ? panell->find(s.stateClip) : nullptr;
}

void bindCues(RoomEngine& e, const ClipPtr& clip, const std::vector<CueRow>& cues) {
  if (!clip) return;
  for (const CueRow& c : cues) {
    const int at = clip->stateOf(c.at);
    // A cue row without a sound stops the running cue at that state. It checks the label itself,
    // since it doesn't pass through bindCue or bindUiCue and their range checks.
    if (c.sound.empty()) {
      if (at >= 1) clip->bindScript(at, bound(&e, &RoomEngine::stopCue));
    } else if (c.ui) {
      e.bindUiCue(clip, at, c.sound);
    } else {
      e.bindCue(clip, at, c.sound);
    }
  }
}

bool bindCloseUpSteps(RoomEngine& e, int k) {
  const CloseUpSteps* s = closeUpStepsOf(e, k);
  // False means the close-up has no rows. With rows but no clip the answer is still true, though
  // nothing was bound.
  if (!s) return false;
  ClipPtr sc = stepClip(e, *s);
  if (!sc) return true;
  // The tables live as long as the episode, so a row outlives every script bound to it.
  for (const StepRow& row : s->rows)
    e.bindState(sc, row.label, [&e, s, &row] { runRow(e, *s, row); });
  bindCues(e, sc, s->cues);
  // Every opening starts at the first state, whose script runs now rather than at the next
  // frame, so the close-up is armed at once.
  sc->gotoAndStop(1);
  // phitfun gets here twice in one opening, through paneltweenend and then its own moviefun call,
  // so what the first state does has to bear being repeated.
  sc->runPendingScript(sc->state());
  return true;
}

bool dropByCloseUpSteps(RoomEngine& e) {
  ClipPtr panell = e.gameMc() ? e.gameMc()->child("panell") : nullptr;
  // Drops count only while the frame is open, and only for the close-up it shows.
  if (!panell || !panell->visible()) return false;
  const CloseUpSteps* s = closeUpStepsOf(e, panell->state());
  ClipPtr sc = s ? stepClip(e, *s) : nullptr;
  if (!sc) return false;
  for (const StepRow& row : s->rows) {
    // A row matches by the clip's label or by its state number, so the state still counts when
    // currentLabel gives another name for it.
    if (sc->currentLabel() != row.label && sc->state() != sc->stateOf(row.label)) continue;
    for (const StepArm& a : row.arms) {
      // With onlyItem another pressed item is passed over, and a later Drop may still take it.
      // Without it the first Drop gets whatever was pressed. Only row.arms is searched, so a Drop
      // listed in row.first has no effect.
      if (a.kind != StepArm::Kind::Drop || (a.onlyItem && e.pressedItem() != a.item)) continue;
      // The row's own item goes along as the expected one, with the progress read at this moment.
      // True means the drop was handed on, not that the item fitted.
      e.objectHitFunction(a.item, a.field, sc, sc, row.label, a.sound, e.num(a.field));
      return true;
    }
  }
  return false;
}

}  // namespace qm::engine
