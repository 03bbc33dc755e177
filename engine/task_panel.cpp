// The task panel: the in-game bar's task strip slides in, the panel drops, and either the shell
// takes over for a task just done or the panel rises and the strip slides out again. The scene's
// input is off while anything moves, so a tap meanwhile does nothing.
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

bool RoomEngine::taskJustDone(std::string_view flag) const {
  const int32_t v = num(flag);
  return v >= 1 && v < 2;
}

bool RoomEngine::anyTaskJustDone() const {
  return taskJustDone("tasvar1") || taskJustDone("tasvar2") || taskJustDone("tasvar3");
}

namespace {

// A tween whose next step runs only while the engine lives.
template <typename Fn>
std::function<void()> alive(const std::weak_ptr<Clip>& weak, Fn fn) {
  return [weak, fn] {
    if (auto e = weak.lock(); e && !e->disposed()) fn();
  };
}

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
  std::weak_ptr<Clip> weak = weak_from_this();
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  auto slideIn = [&] {
    enablefalse();
    playsound("bar");
    // A second start replaces the first, whose next step then never runs.
    slide(owned_, *this, bar, TweenProp::X, places.barIn, kBarSeconds,
          alive(weak, [this] { barslide(); }));
  };
  hintnewvar = false;
  GlowVisFalseFun();
  redrawProgress();
  ClipPtr panel = gameMc_->child("taskcompl");
  withChild(gameMc_, "taskalpha", [](Clip& c) { c.setVisible(true); });
  if (panel) {
    panel->setVisible(true);
    panel->gotoAndStop(1);
  }
  withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });
  if (num("tasvar1") < 1) {
    withChild(panel, "txt", [](Clip& c) { c.gotoAndStop(1); });
    withChild(panel, "txt.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  }
  if (num("task1") < 1) slideIn();
  withChild(taskpan, "a1", [](Clip& c) { c.setVisible(false); });
  withChild(taskpan, "txt", [](Clip& c) { c.setVisible(false); });
  withChild(taskpan, "tpan", [](Clip& c) { c.gotoAndStop(1); });
  withChild(taskpan, "tpan.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  if (taskJustDone("tasvar1") || taskJustDone("tasvar2")) {
    withChild(panel, "txt", [](Clip& c) { c.gotoAndStop(2); });
    withChild(panel, "txt.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
    withChild(taskpan, "txt", [&](Clip& c) {
      c.setVisible(true);
      c.gotoAndStop(std::string_view(lang));
    });
    withChild(taskpan, "tpan", [](Clip& c) { c.gotoAndStop(2); });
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
  std::weak_ptr<Clip> weak = weak_from_this();
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  slide(owned_, *this, bar, TweenProp::X, taskPlaces().barIn, kBarSeconds,
        alive(weak, [this] { barslide(); }));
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
  std::weak_ptr<Clip> weak = weak_from_this();
  slide(owned_, *this, panel, TweenProp::Y, taskPlaces().panelShown, kPanelSeconds,
        alive(weak, [this] { taskclosefun(); }));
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
  if (sceneLabel() == "cong" || !taskOpen()) return;  // left shown for the next scene
  enablefalse();
  withChild(mcGamePlayUI, "taskl", [](Clip& c) { c.gotoAndStop(1); });
  std::weak_ptr<Clip> weak = weak_from_this();
  owned_.after(kTaskHoldMs, *this, alive(weak, [this] {
                 playsound("taskopen");
                 ClipPtr panel = gameMc_->child("taskcompl");
                 std::weak_ptr<Clip> w = weak_from_this();
                 slide(owned_, *this, panel, TweenProp::Y, taskPlaces().panelAway, kPanelSeconds,
                       alive(w, [this] { barslideback(); }));
                 hintnewvar = true;
                 withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
                 owned_.on(mcGamePlayUI ? mcGamePlayUI->child("s_hint") : nullptr, EventType::Press,
                           "newBghintFun", [this](const Event&) { newBghintFun(); });
               }));
}

void RoomEngine::barslideback() {
  if (!gameMc_) return;
  enablefalse();
  withChild(gameMc_, "taskcompl", [](Clip& c) { c.setVisible(false); });
  playsound("bar");
  hintnewvar = false;
  std::weak_ptr<Clip> weak = weak_from_this();
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  slide(owned_, *this, bar, TweenProp::X, taskPlaces().barOut, kBarSeconds,
        alive(weak, [this] { taskendd(); }));
}

void RoomEngine::taskStripAway() {
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("bar") : nullptr;
  if (!bar) return;
  if (Player* p = owned_.player()) p->tweens().cancel(bar.get(), TweenProp::X);
  bar->setX(taskPlaces().barOut);
}

void RoomEngine::taskendd() {
  enabletrue();
  for (const char* n : {"taskcompl", "taskalpha"})
    withChild(gameMc_, n, [](Clip& c) { c.setVisible(false); });
  hintnewvar = true;
  if (num("task1") < 1) setNum("task1", 1);
}

}  // namespace qm::engine
