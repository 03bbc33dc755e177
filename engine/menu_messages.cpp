// The in-game menu's opening and the episode's message pop-ups.
#include "engine/room_engine.h"
#include "runtime/player/player.h"
#include "shell/app_shell.h"

namespace qm::engine {

void RoomEngine::onclickMenu() {
  hintnewvar = true;
  GlowVisFalseFun();
  reomvFin = false;
  playsound("Marrowsnd");
  if (!settingMc) return;
  // The menu lies inside the scene clip, so with the scene's input off it takes no taps either
  // until it has landed.
  settingMc->setY(kMenuDropFrom);
  enablefalse();
  settingMc->setVisible(true);
  std::weak_ptr<Clip> weak = weak_from_this();
  owned_.tween(settingMc, TweenProp::Y, 0, kMenuDropSeconds, Ease::ElasticOut, [weak, this] {
    if (weak.lock()) enabletrue();
  });
}

void RoomEngine::onclickMenuSET() {
  GlowVisFalseFun();
  reomvFin = false;
  playsound("Marrowsnd");
  SupFun();
  if (settingMc) settingMc->setVisible(true);
}

int RoomEngine::messageDelay(int n, bool fromCode) {
  return !fromCode && n == 2 ? 3000 : 4000;
}

namespace {

void showMessage(RoomEngine& e, Owned& owned, int n, int ms) {
  ClipPtr scene = e.gameMc();
  ClipPtr m = scene ? scene->child("Mtxt") : nullptr;
  if (!m || !e.parentContainer) return;
  m->setVisible(true);
  m->gotoAndStop(n);
  withChild(m, "txt",
            [&](Clip& t) { t.gotoAndStop(std::string_view(e.parentContainer->Language)); });
  // Never cancelled nor restarted: the earliest running delay hides whatever shows then. The
  // delay is the episode's, so it dies with it.
  std::weak_ptr<Clip> weak = m;
  owned.after(ms, *m, [weak] {
    if (auto c = weak.lock()) c->setVisible(false);
  });
}

}  // namespace

void RoomEngine::MFuntxt(int n) {
  if (Player* p = owned_.player()) messageShownAt_ = p->now();
  showMessage(*this, owned_, n, messageDelay(n, true));
}

void RoomEngine::hitFun(int n) {
  if (Player* p = owned_.player()) messageShownAt_ = p->now();
  showMessage(*this, owned_, n, messageDelay(n, false));
}

Handler RoomEngine::hitHandler(int n) {
  std::weak_ptr<Clip> weak = weak_from_this();
  return [weak, n](const Event&) {
    if (auto e = std::static_pointer_cast<RoomEngine>(weak.lock()); e && !e->disposed())
      e->hitFun(n);
  };
}

Handler RoomEngine::hitHandler(int n, int ms) {
  std::weak_ptr<Clip> weak = weak_from_this();
  return [weak, n, ms](const Event&) {
    auto e = std::static_pointer_cast<RoomEngine>(weak.lock());
    if (!e || e->disposed()) return;
    if (Player* p = e->owned_.player()) e->messageShownAt_ = p->now();
    showMessage(*e, e->owned_, n, ms);
  };
}

// The close-up frame's state when the step was scheduled: another close-up by then, or none,
// and the step does nothing.
void RoomEngine::closeUpAfter(int ms, std::function<void()> step) {
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  if (!panell || !step) return;
  const int at = panell->visible() ? panell->state() : 0;
  std::weak_ptr<Clip> weak = weak_from_this(), frame = panell;
  owned_.after(ms, *this, [weak, frame, at, step = std::move(step)] {
    auto e = std::static_pointer_cast<RoomEngine>(weak.lock());
    ClipPtr f = frame.lock();
    if (!e || e->disposed() || !f || at == 0 || !f->visible() || f->state() != at) return;
    step();
  });
}

}  // namespace qm::engine
