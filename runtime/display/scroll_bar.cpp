/*
 * Turns presses on the art into a position from 0 to 1 and keeps the thumb where that position
 * puts it. A press on an arrow steps the position; a press on the track or thumb starts a drag,
 * which listens on the stage until release. Both end in change(), which moves the thumb before it
 * runs the callback. The art is held weakly, and a list shared by the bars records which control
 * drives each track.
 */
#include "runtime/display/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/stage.h"

namespace qm {

namespace {
// The identity on the art: one control at a time drives a bar.
constexpr const char* kArtHandler = "ScrollBar";

// The walk starts at c itself, so a clip is within itself, and a null c is within nothing.
bool within(const Clip* c, const Clip* ancestor) {
  for (; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}

// Which control drives each track now.
struct Owner {
  std::weak_ptr<Clip> track;
  std::weak_ptr<Clip> control;
};
// Dead entries are swept on each call, so a pointer from ownerOf() is good only until the list is
// next asked for.
std::vector<Owner>& owners() {
  static std::vector<Owner> list;
  std::erase_if(list, [](const Owner& o) { return o.track.expired() || o.control.expired(); });
  return list;
}
Owner* ownerOf(const Clip* track) {
  for (auto& o : owners())
    if (o.track.lock().get() == track) return &o;
  return nullptr;
}
}  // namespace

bool ScrollBar::init(const ClipPtr& art, ChangeFn onChange) {
  // The earlier art is let go before the new one is checked, so a failed init does not leave the
  // control driving the old track.
  unbindArt();
  endDrag();
  // The id is made once and differs per control: binding an identity again on the stage replaces
  // its handler, so bars sharing an id would cut off each other's drags.
  if (id_.empty()) {
    static unsigned next = 0;
    id_ = "ScrollBar#" + std::to_string(++next);
  }
  // Without a new callback the one set earlier stays.
  if (onChange) onChange_ = std::move(onChange);
  ClipPtr track = art ? art->child("mcTrack") : nullptr;
  ClipPtr thumb = track ? track->child("mcDrag") : nullptr;
  if (!thumb && art) thumb = art->child("mcDrag");
  if (!track || !thumb) {
    if (context())
      context()->report("scroll bar: \"" + (art ? art->path() : std::string("(none)")) +
                        "\" needs a track \"mcTrack\" holding a thumb \"mcDrag\"");
    return false;
  }
  if (Owner* o = ownerOf(track.get())) {
    // The control bound before lets go: it no longer moves the thumb or hears the art.
    if (auto before = std::static_pointer_cast<ScrollBar>(o->control.lock())) {
      before->endDrag();
      // Not unbindArt(): that would erase the list entry `o` points to, which is still written
      // below.
      before->forget();
    }
    o->control = weak_from_this();
  } else {
    owners().push_back({track, weak_from_this()});
  }
  art_ = art;
  track_ = track;
  thumb_ = thumb;
  upLeft_ = art->child("mcUpLeft");
  downRight_ = art->child("mcDownRight");

  // The handlers hold the control weakly, so the art does not keep it alive; a press after it is
  // gone does nothing.
  std::weak_ptr<Clip> weak = weak_from_this();
  auto bind = [&weak](const ClipPtr& c, void (ScrollBar::*fn)(const Event&)) {
    if (!c) return;
    c->off(EventType::Press, kArtHandler);  // a control bound before lets go
    c->on(EventType::Press, kArtHandler, [weak, fn](const Event& e) {
      if (auto self = std::static_pointer_cast<ScrollBar>(weak.lock())) ((*self).*fn)(e);
    });
  };
  bind(track, &ScrollBar::pressTrack);
  bind(thumb, &ScrollBar::pressThumb);
  auto arrow = [&weak](const ClipPtr& c, double by) {
    if (!c) return;
    c->off(EventType::Press, kArtHandler);
    c->on(EventType::Press, kArtHandler, [weak, by](const Event&) {
      if (auto self = std::static_pointer_cast<ScrollBar>(weak.lock())) self->step(by);
    });
  };
  arrow(upLeft_.lock(), -1);
  arrow(downRight_.lock(), 1);

  Rect t = trackRect();
  // Set before moveThumb(), which reads it through axis(). A square track counts as horizontal.
  vertical_ = t.h > t.w;
  position_ = 0;
  moveThumb();
  return true;
}

Rect ScrollBar::trackRect() const {
  ClipPtr track = track_.lock(), thumb = thumb_.lock();
  if (!track || !thumb || !thumb->parent()) return {};
  Rect t = track->box();
  if (t.empty()) t = track->localBounds();
  Clip* space = thumb->parent();
  // A thumb beside the track rather than inside it has another parent, so the box goes up to the
  // stage and down into that parent's space.
  if (space != track.get()) t = (space->stageMatrix().inverted() * track->stageMatrix()).apply(t);
  return t;
}

// Example: a horizontal track from 0 to 200 and a thumb 40 wide, its origin at its middle, give lo
// 0, extent 40, hi 160 and offset 20. Position 0.5 then puts the leading edge at 80 and the
// thumb's x at 100.
ScrollBar::Axis ScrollBar::axis() const {
  Axis a;
  ClipPtr thumb = thumb_.lock();
  if (!thumb || !thumb->parent()) return a;
  Rect t = trackRect();
  Rect th = thumb->localMatrix().apply(thumb->localBounds());
  const bool vertical = vertical_;
  a.lo = vertical ? t.y : t.x;
  a.extent = vertical ? th.h : th.w;
  // A thumb longer than the track gets hi equal to lo: it stays at the start, and dragTo() ignores
  // the pointer.
  a.hi = std::max(a.lo, (vertical ? t.bottom() : t.right()) - a.extent);
  a.offset = vertical ? thumb->y() - th.y : thumb->x() - th.x;
  return a;
}

double ScrollBar::along(Point stagePos) const {
  ClipPtr thumb = thumb_.lock();
  if (!thumb || !thumb->parent()) return 0;
  Point p = thumb->parent()->stageToLocal(stagePos);
  return vertical_ ? p.y : p.x;
}

void ScrollBar::moveThumb() {
  ClipPtr thumb = thumb_.lock();
  if (!thumb) return;
  Axis a = axis();
  double edge = a.lo + position_ * (a.hi - a.lo);
  if (vertical_)
    thumb->setY(edge + a.offset);
  else
    thumb->setX(edge + a.offset);
}

void ScrollBar::setScrollPosition(double p, bool notify) {
  // NaN is caught first, since clamp would hand it back unchanged.
  p = std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
  if (notify) {
    change(p);
    return;
  }
  position_ = p;
  moveThumb();
}

void ScrollBar::change(double p) {
  p = std::clamp(p, 0.0, 1.0);
  // No difference, no callback: a pointer dragged on beyond the end reports 1 once.
  if (p == position_) return;
  position_ = p;
  moveThumb();
  if (onChange_) {
    ClipPtr keep = shared_from_this();  // the callback may drop the control
    // A copy, as the callback may set another one while it runs.
    ChangeFn fn = onChange_;
    fn(position_);
  }
}

void ScrollBar::setEnabled(bool on) {
  enabled_ = on;
  if (!on) endDrag();
}

void ScrollBar::setArrowStep(double s) {
  if (s > 0 && s <= 1) step_ = s;
}

void ScrollBar::step(double by) {
  if (!enabled_ || disposed()) return;
  // From 0.95 a step of 0.1 asks for 1.05, which change() clamps to 1.
  change(position_ + by * step_);
}

void ScrollBar::pressThumb(const Event& e) {
  if (!enabled_ || disposed()) return;
  ClipPtr thumb = thumb_.lock();
  if (!thumb) return;
  Axis a = axis();
  double edge = (vertical_ ? thumb->y() : thumb->x()) - a.offset;
  // A thumb whose edge is at 80, pressed at 95, is held at 15, so it does not jump under the
  // pointer.
  startDrag(along(e.stagePos) - edge);
}

void ScrollBar::pressTrack(const Event& e) {
  if (!enabled_ || disposed()) return;
  ClipPtr thumb = thumb_.lock();
  if (!thumb || within(e.target, thumb.get())) return;  // the thumb's own handler has it
  Axis a = axis();
  // The thumb centres on the pointer, then follows it until it is let go.
  startDrag(a.extent / 2);
  // Needs the drag begun above, or it returns at once. With extent 40, a press at 100 puts the
  // edge at 80.
  dragTo(e.stagePos);
}

void ScrollBar::startDrag(double grab) {
  Stage* st = stage();
  if (!st) return;
  grab_ = grab;
  // A second press during a drag changes only the grab point; the stage handlers are already
  // bound.
  if (dragging_) return;
  dragging_ = true;
  std::weak_ptr<Clip> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<ScrollBar>(weak.lock()); };
  st->on(EventType::PointerMove, id_, [self](const Event& e) {
    if (auto s = self()) s->dragTo(e.stagePos);
  });
  st->on(EventType::Release, id_, [self](const Event& e) {
    if (auto s = self()) {
      // The last position is taken before the drag ends, as dragTo() does nothing afterwards.
      s->dragTo(e.stagePos);
      s->endDrag();
    }
  });
  st->on(EventType::PointerLeave, id_, [self](const Event&) {
    if (auto s = self()) s->endDrag();
  });
}

// The bar can be used: it is shown and no switch keeps taps from its thumb.
bool ScrollBar::usable() const {
  ClipPtr thumb = thumb_.lock();
  if (!thumb || !thumb->onStage() || !thumb->visibleOnStage()) return false;
  for (const Clip* c = thumb.get(); c; c = c->parent())
    if (c->ignoresTaps()) return false;
  return true;
}

void ScrollBar::dragTo(Point stagePos) {
  if (!dragging_ || !enabled_) return;
  if (!usable()) {  // hidden, or its input switched off, while dragged
    endDrag();
    return;
  }
  Axis a = axis();
  // No room to move, and the division below would be by zero.
  if (a.hi <= a.lo) return;
  double edge = along(stagePos) - grab_;
  change((edge - a.lo) / (a.hi - a.lo));
}

void ScrollBar::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (Stage* st = stage()) {
    for (EventType t : {EventType::PointerMove, EventType::Release, EventType::PointerLeave})
      st->off(t, id_);
  }
}

Stage* ScrollBar::stage() const {
  ClipPtr root = stageIns.lock();
  DisplayContext* ctx = root && root->context() ? root->context() : context();
  return ctx ? ctx->stage : nullptr;
}

void ScrollBar::unbindArt() {
  ClipPtr track = track_.lock();
  // A control that lost its track to another has forgotten it and stops here. Going on would
  // remove the new control's handlers, which are bound under the same kArtHandler.
  if (!track) return;
  for (const auto& w : {track_, thumb_, upLeft_, downRight_})
    if (ClipPtr c = w.lock()) c->off(EventType::Press, kArtHandler);
  std::erase_if(owners(), [&](const Owner& o) { return o.track.lock() == track; });
  forget();
}

void ScrollBar::forget() {
  art_.reset();
  track_.reset();
  thumb_.reset();
  upLeft_.reset();
  downRight_.reset();
}

void ScrollBar::onDisposed() {
  endDrag();
  unbindArt();
}

}  // namespace qm
