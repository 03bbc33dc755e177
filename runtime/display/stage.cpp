#include "runtime/display/stage.h"

#include <algorithm>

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

void Stage::dispatchPointer(EventType type, Clip* target, Point p) {
  // The path and every handler list are fixed before the first handler runs.
  std::vector<std::pair<ClipPtr, std::vector<std::shared_ptr<HandlerList::Slot>>>> chain;
  for (Clip* c = target; c; c = c->parent()) {
    std::vector<std::shared_ptr<HandlerList::Slot>> slots;
    for (auto& s : c->handlers().slots_)
      if (s->type == type) slots.push_back(s);
    chain.emplace_back(c->shared_from_this(), std::move(slots));
  }
  std::vector<std::shared_ptr<HandlerList::Slot>> stageSlots;
  for (auto& s : handlers_.slots_)
    if (s->type == type) stageSlots.push_back(s);
  ClipPtr keepTarget = target ? target->shared_from_this() : nullptr;

  Event e{type, target, nullptr, p};
  for (auto& [clip, slots] : chain) {
    e.currentTarget = clip.get();
    for (auto& s : slots) {
      if (!s->live) continue;
      Handler fn = s->fn;
      fn(e);
    }
  }
  e.currentTarget = nullptr;
  for (auto& s : stageSlots) {
    if (!s->live) continue;
    Handler fn = s->fn;
    fn(e);
  }
}

void Stage::dispatchStage(EventType type) {
  Event e{type, nullptr, nullptr, pointer_};
  handlers_.dispatch(e);
}

void Stage::pointerDown(Point p) {
  pointer_ = p;
  Clip* t = hitTarget(p);
  pressed_ = t ? t->weak_from_this() : std::weak_ptr<Clip>();
  dispatchPointer(EventType::Press, t, p);
}

void Stage::pointerMove(Point p) {
  pointer_ = p;
  if (auto d = drag_.lock()) {
    Point local = d->parent() ? d->parent()->stageToLocal(p) : p;
    d->setPosition(local.x + dragOffset_.x, local.y + dragOffset_.y);
  }
  dispatchPointer(EventType::PointerMove, hitTarget(p), p);
}

void Stage::pointerUp(Point p) {
  pointer_ = p;
  Clip* t = hitTarget(p);
  auto pressed = pressed_.lock();
  pressed_.reset();
  ClipPtr keep = t ? t->shared_from_this() : nullptr;
  dispatchPointer(EventType::Release, t, p);
  if (t && pressed.get() == t && !t->disposed()) dispatchPointer(EventType::Click, t, p);
}

void Stage::pointerLeave() {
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

void Stage::forgetSubtree(Clip* c) {
  if (auto d = drag_.lock()) {
    for (Clip* p = d.get(); p; p = p->parent()) {
      if (p == c) {
        drag_.reset();
        break;
      }
    }
  }
}

void Stage::dispatchEnterFrame() {
  auto clips = ctx_.enterFrameClips;
  Event e{EventType::EnterFrame, nullptr, nullptr, pointer_};
  for (auto& w : clips) {
    auto c = w.lock();
    if (!c || c->disposed()) continue;
    e.target = e.currentTarget = c.get();
    c->handlers().dispatch(e);
  }
  e.target = e.currentTarget = nullptr;
  handlers_.dispatch(e);
  // Forget clips that are gone or no longer listen.
  std::erase_if(ctx_.enterFrameClips, [](auto& w) {
    auto c = w.lock();
    return !c || c->disposed() || !c->handlers().any(EventType::EnterFrame);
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
