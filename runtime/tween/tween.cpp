/*
 * Moves clip properties towards target values over time and calls a next step on arrival. Starting
 * a tween first retires the live ones that collide with it, so two tweens do not fight over one
 * property of a clip. Each step advances the list, drops the finished tweens and only then runs
 * their next steps. Retiring clears a tween's live flag as well as its place in the list, because
 * a step walks a copy of the list that shares the same tweens.
 */
#include "runtime/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace qm {

double ease(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::QuadOut:
      return 1 - (1 - t) * (1 - t);
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadInOut:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::ExpoOut:
      // At t = 1 the curve itself only reaches 1 - 2^-10, about 0.999, hence the separate case.
      return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
    case Ease::ElasticOut: {
      // The formula gives about 1.0005 at t = 1, so both ends are returned exactly. In between the
      // result can pass 1, and the property then overshoots its target before settling.
      if (t <= 0 || t >= 1) return t;
      const double period = 0.3;
      return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * (2 * M_PI) / period) + 1;
    }
  }
  return t;
}

double Tweens::get(const Clip& c, TweenProp p) {
  switch (p) {
    case TweenProp::X:
      return c.x();
    case TweenProp::Y:
      return c.y();
    case TweenProp::Alpha:
      return c.alpha();
    case TweenProp::ScaleX:
    case TweenProp::Scale:
      // Scale reads the X axis alone: a Scale tween on a clip scaled 2 by 3 starts both axes from
      // 2.
      return c.scaleX();
    case TweenProp::ScaleY:
      return c.scaleY();
    case TweenProp::Rotation:
      return c.rotation();
  }
  return 0;
}

void Tweens::set(Clip& c, TweenProp p, double v) {
  switch (p) {
    case TweenProp::X:
      c.setX(v);
      break;
    case TweenProp::Y:
      c.setY(v);
      break;
    case TweenProp::Alpha:
      c.setAlpha(v);
      break;
    case TweenProp::ScaleX:
      c.setScaleX(v);
      break;
    case TweenProp::ScaleY:
      c.setScaleY(v);
      break;
    case TweenProp::Scale:
      c.setScale(v);
      break;
    case TweenProp::Rotation:
      c.setRotation(v);
      break;
  }
}

namespace {
// Scale covers both axes, so it collides with either.
bool collides(TweenProp a, TweenProp b) {
  if (a == b) return true;
  auto isScale = [](TweenProp p) {
    return p == TweenProp::Scale || p == TweenProp::ScaleX || p == TweenProp::ScaleY;
  };
  // ScaleX and ScaleY touch different axes and may run side by side; two different scale
  // properties clash only when one of them is Scale.
  return isScale(a) && isScale(b) && (a == TweenProp::Scale || b == TweenProp::Scale);
}
}  // namespace

// A tween belongs to a clip only while that clip lives: once it is destroyed its address may be
// reused by a new clip, which must not inherit (or cancel) the dead one's tweens.
bool Tweens::Tween::on(const Clip* c) const {
  return live && key == c && !clip.expired() && !life.expired();
}

WeakHandle Tweens::start(const ClipPtr& clip, TweenProp prop, double to, double seconds, Ease e,
                         std::function<void()> next) {
  if (!clip || clip->disposed()) return {};
  for (auto& t : list_)
    if (t->on(clip.get()) && collides(t->prop, prop)) t->live = false;
  std::erase_if(list_, [](auto& t) { return !t->live; });
  if (seconds <= 0) {
    set(*clip, prop, to);
    // Colliding tweens have left the list by now, so the next step may itself start a tween of
    // this property.
    if (next) next();
    return {};
  }
  auto t = std::make_shared<Tween>(Tween{clip.get(), clip, clip->handle(), prop, get(*clip, prop),
                                         to, seconds, 0, e, std::move(next), true});
  WeakHandle handle = t;
  list_.push_back(std::move(t));
  return handle;
}

bool Tweens::cancel(const WeakHandle& tween) {
  auto t = tween.lock();
  if (!t) return false;
  // The cast serves only to compare pointers, so a handle that names something else is simply not
  // found.
  auto it = std::find(list_.begin(), list_.end(), std::static_pointer_cast<Tween>(t));
  if (it == list_.end() || !(*it)->live) return false;
  (*it)->live = false;
  list_.erase(it);
  return true;
}

bool Tweens::cancel(const Clip* clip, TweenProp prop) {
  bool any = false;
  for (auto& t : list_) {
    if (t->on(clip) && collides(t->prop, prop)) {
      t->live = false;
      any = true;
    }
  }
  std::erase_if(list_, [](auto& t) { return !t->live; });
  return any;
}

void Tweens::cancelAll(const Clip* clip) {
  for (auto& t : list_)
    if (t->on(clip)) t->live = false;
  std::erase_if(list_, [](auto& t) { return !t->live; });
}

bool Tweens::active(const Clip* clip, TweenProp prop) const {
  for (auto& t : list_)
    if (t->on(clip) && collides(t->prop, prop)) return true;
  return false;
}

void Tweens::step(double seconds) {
  auto snapshot = list_;
  std::vector<std::shared_ptr<Tween>> finished;
  for (auto& t : snapshot) {
    if (!t->live) continue;
    auto c = t->clip.lock();
    if (!c || t->life.expired()) {
      t->live = false;
      continue;
    }
    t->elapsed += seconds;
    double k = t->elapsed / t->duration;
    // Ten steps of 0.1 over a duration of 1 sum to 0.9999999999999999, which counts as 1 here. The
    // target is then written as given, free of rounding.
    if (k > 1 - 1e-9) k = 1;  // frame steps summed in floating point must still land
    set(*c, t->prop, k >= 1 ? t->to : t->from + (t->to - t->from) * ease(t->ease, k));
    if (k >= 1) {
      t->live = false;
      finished.push_back(t);
    }
  }
  std::erase_if(list_, [](auto& t) { return !t->live; });
  for (auto& t : finished) {
    // Checked again because an earlier next step may have ended this clip's life. These tweens
    // have already left list_, so cancelling one from a next step returns false and does not stop
    // it.
    if (t->life.expired()) continue;
    if (t->next) {
      auto fn = std::move(t->next);
      fn();
    }
  }
}

}  // namespace qm
