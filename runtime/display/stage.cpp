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
  ++ctx_.changes;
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
using Chain = std::vector<std::pair<ClipPtr, Slots>>;

bool holds(const std::vector<ClipPtr>& list, const Clip* c) {
  return std::any_of(list.begin(), list.end(), [c](auto& x) { return x.get() == c; });
}

// Runs each clip's handlers, fixed beforehand, with the clip as the current target (and as the
// target, for events sent to each clip apart) and its domain current.
void runChain(DisplayContext& ctx, const Chain& chain, Event& e, bool asTarget) {
  for (auto& [clip, slots] : chain) {
    if (clip->disposed()) continue;
    e.currentTarget = clip.get();
    if (asTarget) e.target = clip.get();
    CurrentDomain current(&ctx, clip->domain());
    HandlerList::run(slots, e);
  }
  e.currentTarget = nullptr;
}
}  // namespace

void Stage::dispatchPointer(EventType type, Clip* target, Point p) {
  // The path and every handler list are fixed before the first handler runs.
  Chain chain;
  for (Clip* c = target; c; c = c->parent())
    chain.emplace_back(c->shared_from_this(), c->handlers().snapshot(type));
  Slots stageSlots = handlers_.snapshot(type);
  Event e{type, target, nullptr, p};
  runChain(ctx_, chain, e, false);
  HandlerList::run(stageSlots, e);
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
  Chain outs, overs;
  for (auto& c : before)
    if (!holds(now, c.get())) outs.emplace_back(c, c->handlers().snapshot(EventType::PointerOut));
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!holds(before, it->get()))
      overs.emplace_back(*it, (*it)->handlers().snapshot(EventType::PointerOver));
  Slots stageOut = oldTarget ? handlers_.snapshot(EventType::PointerOut) : Slots{};
  Slots stageOver = target ? handlers_.snapshot(EventType::PointerOver) : Slots{};

  Event out{EventType::PointerOut, oldTarget.get(), nullptr, p};
  runChain(ctx_, outs, out, false);
  HandlerList::run(stageOut, out);
  Event over{EventType::PointerOver, target, nullptr, p};
  runChain(ctx_, overs, over, false);
  HandlerList::run(stageOver, over);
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
  Chain clips;
  for (auto& w : ctx_.pointerLeaveClips) {
    auto c = w.lock();
    if (c && !c->disposed() && c->onStage())
      clips.emplace_back(c, c->handlers().snapshot(EventType::PointerLeave));
  }
  Event e{EventType::PointerLeave, nullptr, nullptr, pointer_};
  runChain(ctx_, clips, e, true);
  prune(ctx_.pointerLeaveClips, EventType::PointerLeave, &Clip::leaveListed_);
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
  // The clips listening when the frame starts, by index: one bound meanwhile joins at the next
  // frame, and nothing is copied.
  const size_t listening = ctx_.enterFrameClips.size();
  HandlerList::Snapshot nested;
  HandlerList::Snapshot& slots = inFrameDispatch_ ? nested : frameSlots_;
  bool outer = !inFrameDispatch_;
  inFrameDispatch_ = true;
  Event e{EventType::EnterFrame, nullptr, nullptr, pointer_};
  for (size_t i = 0; i < listening && i < ctx_.enterFrameClips.size(); ++i) {
    auto c = ctx_.enterFrameClips[i].lock();
    if (!c || c->disposed()) continue;
    e.target = e.currentTarget = c.get();
    CurrentDomain current(&ctx_, c->domain());
    c->handlers().snapshot(EventType::EnterFrame, slots);
    HandlerList::run(slots, e);
  }
  slots.clear();
  if (outer) inFrameDispatch_ = false;
  e.target = e.currentTarget = nullptr;
  handlers_.dispatch(e);
  prune(ctx_.enterFrameClips, EventType::EnterFrame, &Clip::frameListed_);
}

void Stage::prune(std::vector<std::weak_ptr<Clip>>& list, EventType type, bool Clip::*listed) {
  std::erase_if(list, [type, listed](auto& w) {
    auto c = w.lock();
    if (!c) return true;
    if (!c->disposed() && c->handlers().any(type)) return false;
    (*c).*listed = false;
    return true;
  });
}

void Stage::runFrameScripts() {
  auto pending = std::move(ctx_.pending);
  ctx_.pending.clear();
  for (auto& p : pending)
    if (auto c = p.clip.lock()) c->runPendingScript(p.state);
}

void Stage::advanceTree(Clip& c, uint64_t frame) {
  if (c.disposed_) return;
  if (c.playing_ && c.builtFrame_ != frame) c.advanceFrame();
  // The children as they are after the move (those it just placed wait a frame); a change to the
  // list during the walk leaves the walk on the list it began with.
  Clip::ChildWalk walk;
  walk.outer = c.walks_;
  c.walks_ = &walk;
  struct Restore {
    Clip& c;
    Clip::ChildWalk& w;
    ~Restore() { c.walks_ = w.outer; }
  } restore{c, walk};
  for (size_t i = 0;; ++i) {
    const std::vector<ClipPtr>& kids = walk.copied ? walk.before : c.children_;
    if (i >= kids.size()) break;
    Clip& k = *kids[i];
    if (k.parent_ == &c && k.playingBelow_ > 0) advanceTree(k, frame);
  }
}

void Stage::advanceTimelines() {
  ClipPtr r = root_;
  if (r->playingBelow_ > 0) advanceTree(*r, ctx_.frame);
}

}  // namespace qm
