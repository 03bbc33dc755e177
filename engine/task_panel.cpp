// The task panel: the in-game bar's task strip slides in, the panel drops, and either the shell
// takes over for a task just done or the panel rises and the strip slides out again. The scene's
// input is off while anything moves, so a tap meanwhile does nothing.
#include "engine/bound.h"
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

bool RoomEngine::taskJustDone(std::string_view flag) const {
  const int32_t v = num(flag);
  return v >= 1 && v < 2;
}

bool RoomEngine::anyTaskJustDone() const {
  const auto& rows = tables().tasks.rows;
  if (rows.empty())
    return taskJustDone("tasvar1") || taskJustDone("tasvar2") || taskJustDone("tasvar3");
  for (const auto& t : rows)
    if (taskJustDone(t.field)) return true;
  return false;
}

const std::vector<EpisodeTables::Task>& RoomEngine::taskRows() const {
  return tables().tasks.rows;
}

namespace {

// Each move is a tween; without the clip in the art the step still follows after its time, so
// the player is never left with input off.
void slide(Owned& o, const Clip& owner, const ClipPtr& clip, TweenProp p, double to, double s,
           std::function<void()> next) {
  if (clip)
    o.tween(clip, p, to, s, Ease::QuadOut, std::move(next));
  else
    o.after(static_cast<int>(s * 1000), owner, std::move(next));
}

}  // namespace

void RoomEngine::taskappearfun() {
  if (!shell() || !gameMc_) return;
  const std::string& lang = shell()->Language;
  const TaskPlaces places = taskPlaces();
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  auto slideIn = [&] {
    enablefalse();
    playsound("bar");
    // A second start replaces the first, whose next step then never runs.
    slide(owned_, *this, bar, TweenProp::X, places.barIn, kBarSeconds,
          bound(this, &RoomEngine::barslide));
  };
  hintnewvar = false;
  GlowVisFalseFun();
  redrawProgress();
  ClipPtr panel = gameMc_->child("taskcompl");
  withChild(gameMc_, "taskalpha", [](Clip& c) {
    c.setVisible(true);
    c.setSubtreeInput(true);  // it holds the scene's taps while the panel shows
  });
  if (panel) {
    panel->setVisible(true);
    panel->gotoAndStop(1);
  }
  withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });
  const auto& rows = taskRows();
  // The board names the first task still open; with every task done it keeps its text.
  const EpisodeTables::Task* open = nullptr;
  for (const auto& t : rows)
    if (num(t.field) < 1) {
      open = &t;
      break;
    }
  if (rows.empty() ? num("tasvar1") < 1 : open != nullptr) {
    const int text = open ? open->text : 1;
    withChild(panel, "txt", [&](Clip& c) { c.gotoAndStop(text); });
    withChild(panel, "txt.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  }
  if (num("task1") < 1) slideIn();
  withChild(taskpan, "a1", [](Clip& c) { c.setVisible(false); });
  withChild(taskpan, "txt", [](Clip& c) { c.setVisible(false); });
  withChild(taskpan, "tpan", [](Clip& c) { c.gotoAndStop(1); });
  withChild(taskpan, "tpan.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  const bool done =
      rows.empty() ? taskJustDone("tasvar1") || taskJustDone("tasvar2") : anyTaskJustDone();
  if (done) {
    const int doneText = tables().tasks.doneText;
    withChild(panel, "txt", [&](Clip& c) { c.gotoAndStop(doneText); });
    withChild(panel, "txt.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
    withChild(taskpan, "txt", [&](Clip& c) {
      c.setVisible(true);
      c.gotoAndStop(std::string_view(lang));
    });
    withChild(taskpan, "tpan", [&](Clip& c) { c.gotoAndStop(tables().tasks.doneTab); });
    withChild(taskpan, "tpan.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
    withChild(taskpan, "a1", [](Clip& c) { c.setVisible(true); });
    slideIn();
  }
}

void RoomEngine::tasknewfun() {
  hintnewvar = false;
  taskappearfun();
  enablefalse();
  playsound("bar");
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  slide(owned_, *this, bar, TweenProp::X, taskPlaces().barIn, kBarSeconds,
        bound(this, &RoomEngine::barslide));
  GlowVisFalseFun();
}

void RoomEngine::barslide() {
  if (!gameMc_) return;
  enablefalse();
  if (anyTaskJustDone()) playsound("tasktick");
  ClipPtr panel = gameMc_->child("taskcompl");
  if (panel) {
    panel->setVisible(true);
    panel->setSubtreeInput(false);
  }
  playsound("taskopen");
  hintnewvar = false;
  slide(owned_, *this, panel, TweenProp::Y, taskPlaces().panelShown, kPanelSeconds,
        bound(this, &RoomEngine::taskclosefun));
}

void RoomEngine::taskclosefun() {
  enabletrue();
  if (!shell()) return;
  auto& sh = *shell();
  if (!anyTaskJustDone()) {
    funActionTaskCompleted();
    return;
  }
  if (sh.isVersionNumber > 0) {
    TaskAdShow();  // the shell calls funActionTaskCompleted back, maybe after an interstitial
  } else {
    funActionTaskCompleted();
    TaskAdShow();
  }
}

void RoomEngine::TaskAdShow() {
  if (shell()) shell()->online().TaskcompletedFun(*shell());
}

void RoomEngine::funActionTaskCompleted() {
  if (!gameMc_) return;
  if (!taskRows().empty()) return boardFunActionTaskCompleted();
  enabletrue();
  withChild(mcGamePlayUI, "taskl", [](Clip& c) { c.gotoAndPlay(2); });
  if (taskJustDone("tasvar1")) {
    setNum("tasvar1", 2);
    withChild(gameMc_, "taskalpha", [](Clip& c) { c.setVisible(false); });
    // The next scene hides the panel; the strip goes with it, or it would hang over the scene.
    taskStripAway();
    gotoScene(task1Scene());
    return;
  }
  if (sceneLabel() == "cong" || !taskOpen()) {
    // Left shown for the next scene, but its shade no longer holds the scene's taps: the duel's
    // and the dialogue's buttons go on working under it.
    withChild(gameMc_, "taskalpha", [](Clip& c) { c.setSubtreeInput(false); });
    return;
  }
  enablefalse();
  withChild(mcGamePlayUI, "taskl", [](Clip& c) { c.gotoAndStop(1); });
  owned_.after(kTaskHoldMs, *this, bound(this, &RoomEngine::taskPanelAway));
}

// The panel rises, the strip slides back after it, and the special-hint button works again.
void RoomEngine::taskPanelAway() {
  playsound("taskopen");
  ClipPtr panel = gameMc_->child("taskcompl");
  slide(owned_, *this, panel, TweenProp::Y, taskPlaces().panelAway, kPanelSeconds,
        bound(this, &RoomEngine::barslideback));
  hintnewvar = true;
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  owned_.on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
            "newBghintFun", bound(this, &RoomEngine::newBghintFun));
}

void RoomEngine::barslideback() {
  if (!gameMc_) return;
  enablefalse();
  withChild(gameMc_, "taskcompl", [](Clip& c) { c.setVisible(false); });
  playsound("bar");
  hintnewvar = false;
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  slide(owned_, *this, bar, TweenProp::X, taskPlaces().barOut, kBarSeconds,
        bound(this, &RoomEngine::taskendd));
}

void RoomEngine::taskStripAway() {
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  if (!bar) return;
  if (Player* p = owned_.player()) p->tweens().cancel(bar.get(), TweenProp::X);
  bar->setX(taskPlaces().barOut);
}

void RoomEngine::taskendd() {
  if (!taskRows().empty()) return boardTaskendd();
  enabletrue();
  for (const char* n : {"taskcompl", "taskalpha"})
    withChild(gameMc_, n, [](Clip& c) { c.setVisible(false); });
  hintnewvar = true;
  if (num("task1") < 1) setNum("task1", 1);
}

// ---- the table's board ----

void RoomEngine::ackTask(const EpisodeTables::Task& t) {
  setNum(t.field, 2);
  if (!t.scene.empty()) {
    withChild(gameMc_, "taskalpha", [](Clip& c) { c.setVisible(false); });
    taskStripAway();
    gotoScene(t.scene);
  }
  if (t.then) t.then(*this);
}

void RoomEngine::boardFunActionTaskCompleted() {
  enabletrue();
  withChild(mcGamePlayUI, "taskl", [](Clip& c) { c.gotoAndPlay(2); });
  const auto& board = tables().tasks;
  // A task done while an earlier one was left done but unacknowledged (a showing cut short by
  // an exit): the earlier one is acknowledged first, so the board never waits on it for good.
  const EpisodeTables::Task* current = nullptr;
  for (const auto& t : board.rows) {
    if (!taskJustDone(t.field)) continue;
    if (current) setNum(current->field, 2);
    current = &t;
  }
  using Ack = EpisodeTables::Task::Ack;
  if (current && current->ack == Ack::BoardDown) return ackTask(*current);
  if (current && current->ack == Ack::AfterDelay) {
    const std::string field = current->field;
    owned_.after(board.ackDelayMs, *this, bound(this, [field](RoomEngine& e) {
                   for (const auto& t : e.tables().tasks.rows)
                     if (t.field == field && e.taskJustDone(field)) e.ackTask(t);
                 }));
    return;
  }
  if (board.nextTextMs > 0)
    owned_.after(board.nextTextMs, *this, bound(this, &RoomEngine::nextTaskText));
  bool anyOpen = false;
  for (const auto& t : board.rows) anyOpen = anyOpen || num(t.field) < 1;
  if (sceneLabel() == "cong" || !anyOpen) {
    withChild(gameMc_, "taskalpha", [](Clip& c) { c.setSubtreeInput(false); });
    return;
  }
  enablefalse();
  withChild(mcGamePlayUI, "taskl", [](Clip& c) { c.gotoAndStop(1); });
  owned_.after(kTaskHoldMs, *this, bound(this, &RoomEngine::taskPanelAway));
}

// The board's next open task shows its text on the panel while a task just done waits.
void RoomEngine::nextTaskText() {
  if (!anyTaskJustDone() || !shell()) return;
  const std::string& lang = shell()->Language;
  withChild(taskpan, "a1", [](Clip& c) { c.setVisible(false); });
  withChild(taskpan, "txt", [](Clip& c) { c.setVisible(false); });
  withChild(taskpan, "tpan", [](Clip& c) { c.gotoAndStop(1); });
  withChild(taskpan, "tpan.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  for (const auto& t : tables().tasks.rows)
    if (num(t.field) < 1) {
      ClipPtr panel = gameMc_->child("taskcompl");
      withChild(panel, "txt", [&](Clip& c) { c.gotoAndStop(t.text); });
      withChild(panel, "txt.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
      break;
    }
}

void RoomEngine::boardTaskendd() {
  enabletrue();
  for (const char* n : {"taskcompl", "taskalpha"})
    withChild(gameMc_, n, [](Clip& c) { c.setVisible(false); });
  hintnewvar = true;
  if (num("task1") < 1) setNum("task1", 1);
  for (const auto& t : tables().tasks.rows)
    if (taskJustDone(t.field) && t.ack == EpisodeTables::Task::Ack::BoardAway) {
      ackTask(t);
      break;
    }
  if (const auto& after = tables().tasks.afterBoard) after(*this);
}

}  // namespace qm::engine
