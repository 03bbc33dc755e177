#include "runtime/display/stage.h"

#include <algorithm>

#include "runtime/display/domain.h"

namespace qm {

Stage::Stage(DisplayContext& ctx, double width, double height)
    : ctx_(ctx), width_(width), height_(height) {
  ctx_.stage = this;
  root_ = Clip::make(&ctx_, 1, {}, 0, 0);
  root_->setName("root");
}

Stage::~Stage() {
  if (root_) root_->dispose();
  if (ctx_.stage == this) ctx_.stage = nullptr;
}

void Stage::setRoot(ClipPtr root) {
  if (!root) return;
  root->removeFromParent();
  root_ = std::move(root);
}

void Stage::setFrameRate(double fps) {
  if (!(fps > 0)) return;
  if (fps == frameRate_) return;
  frameRate_ = fps;
  if (onFrameRateChanged) onFrameRateChanged(fps);
}

namespace {
struct Pick {
  bool hit = false;
  Clip* target = nullptr;
};

Pick pick(Clip* c, Point p, const Matrix& parent) {
  if (!c->visible() || c->ignoresTaps()) return {};
  Matrix m = parent * c->localMatrix();
  // Outside a scroll window nothing of the subtree takes the tap.
  if (const auto& w = c->window(); w && !m.apply(*w).contains(p)) return {};
  const auto& kids = c->children();
  bool childHit = false;
  for (size_t i = kids.size(); i-- > 0;) {
    Pick r = pick(kids[i].get(), p, m);
    if (r.hit) {
      if (r.target && c->childInputEnabled()) return r;
      childHit = true;
      break;
    }
  }
  if (!childHit) {
    if (!m.invertible()) return {};
    if (!c->box().contains(m.inverted().apply(p))) return {};
  }
  return {true, c->inputEnabled() ? c : nullptr};
}
}  // namespace

Clip* Stage::hitTarget(Point p) const {
  if (!root_) return nullptr;
  return pick(root_.get(), p, Matrix{}).target;
}

namespace {
using Slots = HandlerList::Snapshot;

bool holds(const std::vector<ClipPtr>& list, const Clip* c) {
  return std::any_of(list.begin(), list.end(), [c](auto& x) { return x.get() == c; });
}
Slots slotsOf(const HandlerList& h, EventType type) {
  return h.snapshot(type);
}
void run(const Slots& slots, const Event& e) {
  HandlerList::run(slots, e);
}
}  // namespace

void Stage::dispatchPointer(EventType type, Clip* target, Point p) {
  // The path and every handler list are fixed before the first handler runs.
  std::vector<std::pair<ClipPtr, Slots>> chain;
  for (Clip* c = target; c; c = c->parent())
    chain.emplace_back(c->shared_from_this(), slotsOf(c->handlers(), type));
  Slots stageSlots = slotsOf(handlers_, type);
  ClipPtr keepTarget = target ? target->shared_from_this() : nullptr;

  Event e{type, target, nullptr, p};
  for (auto& [clip, slots] : chain) {
    e.currentTarget = clip.get();
    CurrentDomain current(&ctx_, clip->domain());
    run(slots, e);
  }
  e.currentTarget = nullptr;
  run(stageSlots, e);
}

void Stage::dispatchStage(EventType type) {
  Event e{type, nullptr, nullptr, pointer_};
  handlers_.dispatch(e);
}

void Stage::updateHover(Clip* target, Point p) {
  std::vector<ClipPtr> now, before;
  for (Clip* c = target; c; c = c->parent()) now.push_back(c->shared_from_this());
  for (auto& w : hovered_)
    if (auto c = w.lock()) before.push_back(std::move(c));
  ClipPtr oldTarget = hovered_.empty() ? nullptr : hovered_.front().lock();
  hovered_.assign(now.begin(), now.end());
  if (oldTarget.get() == target) return;

  // Out from the innermost clip left outwards, over from the outermost clip entered inwards.
  std::vector<std::pair<ClipPtr, Slots>> outs, overs;
  for (auto& c : before)
    if (!holds(now, c.get()) && !c->disposed())
      outs.emplace_back(c, slotsOf(c->handlers(), EventType::PointerOut));
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!holds(before, it->get()))
      overs.emplace_back(*it, slotsOf((*it)->handlers(), EventType::PointerOver));
  Slots stageOut = oldTarget ? slotsOf(handlers_, EventType::PointerOut) : Slots{};
  Slots stageOver = target ? slotsOf(handlers_, EventType::PointerOver) : Slots{};

  Event out{EventType::PointerOut, oldTarget.get(), nullptr, p};
  for (auto& [clip, slots] : outs) {
    out.currentTarget = clip.get();
    CurrentDomain current(&ctx_, clip->domain());
    run(slots, out);
  }
  out.currentTarget = nullptr;
  run(stageOut, out);
  Event over{EventType::PointerOver, target, nullptr, p};
  for (auto& [clip, slots] : overs) {
    if (clip->disposed()) continue;
    over.currentTarget = clip.get();
    CurrentDomain current(&ctx_, clip->domain());
    run(slots, over);
  }
  over.currentTarget = nullptr;
  run(stageOver, over);
}

void Stage::pointerDown(Point p) {
  pointer_ = p;
  updateHover(hitTarget(p), p);
  Clip* t = hitTarget(p);  // again: a hover handler may have changed what is under the pointer
  pressed_ = t ? t->weak_from_this() : std::weak_ptr<Clip>();
  dispatchPointer(EventType::Press, t, p);
}

void Stage::pointerMove(Point p) {
  pointer_ = p;
  if (auto d = drag_.lock(); d && !d->disposed()) {
    Point local = d->parent() ? d->parent()->stageToLocal(p) : p;
    d->setPosition(local.x + dragOffset_.x, local.y + dragOffset_.y);
  }
  updateHover(hitTarget(p), p);
  dispatchPointer(EventType::PointerMove, hitTarget(p), p);
}

void Stage::pointerUp(Point p) {
  pointer_ = p;
  updateHover(hitTarget(p), p);
  Clip* t = hitTarget(p);
  auto pressed = pressed_.lock();
  pressed_.reset();
  ClipPtr keep = t ? t->shared_from_this() : nullptr;
  dispatchPointer(EventType::Release, t, p);
  if (t && pressed.get() == t && !t->disposed()) dispatchPointer(EventType::Click, t, p);
}

void Stage::pointerLeave() {
  updateHover(nullptr, pointer_);
  // Clips bound for it (the ones on stage), in the order they first bound it, then the stage.
  std::vector<std::pair<ClipPtr, Slots>> clips;
  for (auto& w : ctx_.pointerLeaveClips) {
    auto c = w.lock();
    if (c && !c->disposed() && c->onStage())
      clips.emplace_back(c, slotsOf(c->handlers(), EventType::PointerLeave));
  }
  Event e{EventType::PointerLeave, nullptr, nullptr, pointer_};
  for (auto& [clip, slots] : clips) {
    e.target = e.currentTarget = clip.get();
    CurrentDomain current(&ctx_, clip->domain());
    run(slots, e);
  }
  std::erase_if(ctx_.pointerLeaveClips, [](auto& w) {
    auto c = w.lock();
    if (!c) return true;
    if (!c->disposed() && c->handlers().any(EventType::PointerLeave)) return false;
    c->leaveListed_ = false;
    return true;
  });
  dispatchStage(EventType::PointerLeave);
}
void Stage::activate() {
  dispatchStage(EventType::Activate);
}
void Stage::deactivate() {
  dispatchStage(EventType::Deactivate);
}
void Stage::backKey() {
  dispatchStage(EventType::BackKey);
}

void Stage::startDrag(Clip& c) {
  Point local = c.parent() ? c.parent()->stageToLocal(pointer_) : pointer_;
  dragOffset_ = {c.x() - local.x, c.y() - local.y};
  drag_ = c.weak_from_this();
}

void Stage::stopDrag() {
  drag_.reset();
}

void Stage::forget(Clip* c) {
  if (drag_.lock().get() == c) drag_.reset();
}

void Stage::dispatchEnterFrame() {
  auto clips = ctx_.enterFrameClips;
  Event e{EventType::EnterFrame, nullptr, nullptr, pointer_};
  for (auto& w : clips) {
    auto c = w.lock();
    if (!c || c->disposed()) continue;
    e.target = e.currentTarget = c.get();
    CurrentDomain current(&ctx_, c->domain());
    c->handlers().dispatch(e);
  }
  e.target = e.currentTarget = nullptr;
  handlers_.dispatch(e);
  // Forget clips that are gone or no longer listen.
  std::erase_if(ctx_.enterFrameClips, [](auto& w) {
    auto c = w.lock();
    if (!c) return true;
    if (!c->disposed() && c->handlers().any(EventType::EnterFrame)) return false;
    c->frameListed_ = false;
    return true;
  });
}

void Stage::runFrameScripts() {
  auto pending = std::move(ctx_.pending);
  ctx_.pending.clear();
  for (auto& p : pending)
    if (auto c = p.clip.lock()) c->runPendingScript(p.state);
}

namespace {
void advanceTree(const ClipPtr& c, uint64_t frame) {
  if (c->disposed()) return;
  if (c->playing() && c->builtFrame() != frame) c->advanceFrame();
  auto kids = c->children();  // taken after the move: children it just placed wait a frame
  for (auto& k : kids)
    if (k->parent() == c.get()) advanceTree(k, frame);
}
}  // namespace

void Stage::advanceTimelines() {
  ClipPtr r = root_;
  advanceTree(r, ctx_.frame);
}

}  // namespace qm
