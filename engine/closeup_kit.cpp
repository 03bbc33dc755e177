// The close-up kit: the few things every close-up's set-up and state scripts do. A close-up k
// shows at state k of the frame `panell`, its state clip at n<k>.mc<k>.mc<k>a; each state script
// waits at its state, jumps on while the progress shows the state passed, and otherwise arms it.
#include "engine/bound.h"
#include "engine/room_engine.h"

namespace qm::engine {

namespace {
// Null before there is a game clip as well as when it has no such child, so callers test one
// pointer for both.
ClipPtr frameOf(const RoomEngine& e) {
  return e.gameMc() ? e.gameMc()->child("panell") : nullptr;
}
}  // namespace

// True while the close-up is still as waitAt left it. It turns false once the clip is gone or
// disposed, the frame is hidden or shows another close-up, or the clip has moved to another state,
// so a late step can check it before acting.
bool RoomEngine::CloseUpWait::holds(const RoomEngine& e) const {
  ClipPtr c = clip.lock();
  ClipPtr panell = frameOf(e);
  return c && !c->disposed() && panell && panell->visible() && panell->state() == frame &&
         c->state() == state;
}

RoomEngine::CloseUpWait RoomEngine::waitAt(const ClipPtr& stateClip) {
  if (stateClip) stateClip->stop();
  // Input comes back on even when there is no state clip, so a missing clip can't leave the player
  // locked out. The wait returned in that case is empty, and holds() is false for it.
  enabletrue();
  CloseUpWait w;
  if (!stateClip) return w;
  w.clip = stateClip;
  w.state = stateClip->state();
  if (ClipPtr panell = frameOf(*this)) w.frame = panell->state();
  return w;
}

ClipPtr RoomEngine::closeUpClip(int k) const {
  ClipPtr panell = frameOf(*this);
  // The clip is handed out only while its own close-up is the one shown. For k = 3 the path
  // searched is "n3.mc3.mc3a".
  if (!panell || panell->state() != k) return nullptr;
  const std::string n = std::to_string(k);
  return panell->find("n" + n + ".mc" + n + ".mc" + n + "a");
}

ClipPtr RoomEngine::frameChild(std::string_view path) const {
  ClipPtr panell = frameOf(*this);
  return panell ? panell->find(path) : nullptr;
}

DropRule closeUpDrop(std::string view, std::string target, std::string label, int item,
                     std::string field, std::string sound, bool onlyItem) {
  // The lambdas copy their arguments, so the rule outlives this call. The target is looked up
  // afresh at each use and has to be at `label`; with onlyItem the pressed item must match as
  // well.
  PlayRule rule{[=](RoomEngine& e) {
                  ClipPtr t = e.frameChild(target);
                  return t && t->currentLabel() == label && (!onlyItem || e.pressedItem() == item);
                },
                [=](RoomEngine& e) {
                  ClipPtr t = e.frameChild(target);
                  // Progress is read at the moment of the drop, not when the rule was built.
                  e.objectHitFunction(item, field, t, t, label, sound, e.num(field));
                }};
  return {std::move(view), std::move(rule)};
}

ClipPtr RoomEngine::stateScript(int k) {
  ClipPtr sc = closeUpClip(k);
  if (sc) waitAt(sc);
  return sc;
}

bool RoomEngine::closeUpOpenToPlayer() const {
  ClipPtr panell = frameOf(*this);
  ClipPtr but = panell ? panell->child("but") : nullptr;
  // A visible frame isn't enough: paneltweenend shows the close button once the opening is
  // through, and closezoom hides it.
  return panell && panell->visible() && but && but->visible();
}

bool RoomEngine::jumpOn(const ClipPtr& stateClip, std::string_view field, int32_t passedAt,
                        std::string_view next) {
  // True tells the caller the clip has already left this state, so it shouldn't arm it. With
  // passedAt 2, progress 1 stays and 2 or more jumps to `next`.
  if (!stateClip || num(field) < passedAt) return false;
  stateClip->gotoAndStop(next);
  return true;
}

void RoomEngine::bindState(const ClipPtr& clip, std::string_view label, std::function<void()> fn) {
  if (!clip) return;
  const int s = clip->stateOf(label);
  // A label the clip doesn't have binds nothing.
  if (s < 1) return;
  clip->bindScript(s, bound(this, [fn = std::move(fn)](RoomEngine&) { fn(); }));
}

void RoomEngine::bindCue(const ClipPtr& clip, int state, const std::string& cue) {
  // The range check also covers bindCues, which passes on whatever stateOf gave for a label. This
  // one plays through playsoundk, bindUiCue through playsound.
  if (!clip || state < 1 || state > clip->stateCount()) return;
  clip->bindScript(state, bound(this, &RoomEngine::playsoundk, cue));
}

void RoomEngine::bindUiCue(const ClipPtr& clip, int state, const std::string& sound) {
  if (!clip || state < 1 || state > clip->stateCount()) return;
  clip->bindScript(state, bound(this, &RoomEngine::playsound, sound));
}

void RoomEngine::localize(const ClipPtr& text) {
  // The language's name serves as the state label, so each text clip needs a state named after
  // every language in use.
  if (text) text->gotoAndStop(std::string_view(Language));
}

void RoomEngine::showSpark(const ClipPtr& stateClip) {
  ClipPtr holder = stateClip ? stateClip->child("spark") : nullptr;
  // No spark is created: the first one in `sparks` is placed in the holder, and with an empty list
  // nothing is shown.
  if (holder && !sparks.empty() && sparks.front()) {
    holder->addChild(sparks.front());
    sparks.front()->setVisible(true);
  }
}

void RoomEngine::bindMessageSpot(const ClipPtr& stateClip, int message) {
  // The message number is part of the handler's name, for example "hit4" for message 4.
  if (ClipPtr hit = stateClip ? stateClip->child("hit") : nullptr)
    owned_.on(hit, EventType::Press, "hit" + std::to_string(message), hitHandler(message));
}

}  // namespace qm::engine
