/*
 * Ties event bindings, timers and tweens to an owner, so that they all stop together when the
 * scope ends, is destroyed or its domain unloads. Each request goes to the player, stage or clip
 * with the callback wrapped in a check of the scope's life token, and what comes back is recorded
 * for later removal. Ending replaces the token, which silences old callbacks even where one is
 * still queued, and leaves the scope ready for new bindings while its player and domain last.
 */
#include "runtime/player/scope.h"

#include <algorithm>
#include <vector>

namespace qm {

struct Scope::Impl {
  Player* player;
  WeakHandle playerLife;
  std::weak_ptr<ClassDomain> domain;
  // Tells a scope made without a domain, which stays usable, from one whose domain has been
  // destroyed; the weak pointer is empty in both cases.
  bool hasDomain = false;
  std::shared_ptr<char> life = std::make_shared<char>(0);

  struct Binding {
    std::weak_ptr<Clip> clip;  // empty for a stage binding
    bool stage;
    EventType type;
    std::string id;
    // What bind returned; passed back to unbind along with the type and id.
    uint64_t serial;
  };
  std::vector<Binding> bindings;
  std::vector<TimerId> timers;
  std::vector<WeakHandle> tweens;
  // Record count at which the next prune does its work.
  size_t pruneAt = 32;

  // Checked before anything is bound or started, and before the raw player pointer is used to do
  // so.
  bool usable() const {
    if (playerLife.expired()) return false;
    if (!hasDomain) return true;
    auto d = domain.lock();
    return d && !d->unloading() && !d->unloaded();
  }

  // Drops records of what has gone by itself (fired timers, finished tweens, dead clips), now and
  // then, so an owner that binds for hours keeps short lists.
  void prune() {
    // Below the threshold this costs three size reads. If 32 records are all still live, the next
    // sweep waits for 64; if 10 survive, it waits for 32. Doubling keeps the sweeps rare as the
    // lists grow.
    if (bindings.size() + timers.size() + tweens.size() < pruneAt) return;
    std::erase_if(bindings, [](auto& b) {
      if (b.stage) return false;
      auto c = b.clip.lock();
      return !c || c->disposed();
    });
    std::erase_if(timers, [this](TimerId id) { return !player->scheduler().active(id); });
    std::erase_if(tweens, [](auto& t) { return t.expired(); });
    pruneAt = std::max<size_t>(32, 2 * (bindings.size() + timers.size() + tweens.size()));
  }

  // Binding the same type and id on the same target again updates the serial in place, so there is
  // one record per binding. A null clip means the stage.
  void record(const std::shared_ptr<Clip>& clip, EventType type, std::string_view id,
              uint64_t serial) {
    for (auto& b : bindings) {
      // The stage test is needed because a dead clip also locks to null and would otherwise match
      // a stage binding.
      if (b.type == type && b.id == id && b.stage == !clip && b.clip.lock() == clip) {
        b.serial = serial;
        return;
      }
    }
    prune();
    bindings.push_back({clip, !clip, type, std::string(id), serial});
  }

  void end() {
    // The lists are emptied before anything is cancelled, so a nested end() finds nothing to do
    // and the loops below walk local copies that no other call can change.
    auto oldBindings = std::move(bindings);
    auto oldTimers = std::move(timers);
    auto oldTweens = std::move(tweens);
    bindings.clear();
    timers.clear();
    tweens.clear();
    life = std::make_shared<char>(0);  // the old closures see their life gone from here on
    if (playerLife.expired()) return;  // the player took its clips, stage and timers with it
    for (auto& b : oldBindings) {
      if (b.stage) {
        player->stage().unbind(b.type, b.id, b.serial);
      } else if (auto c = b.clip.lock()) {
        c->unbind(b.type, b.id, b.serial);
      }
    }
    for (TimerId id : oldTimers) player->clearTimer(id);
    for (auto& t : oldTweens) player->tweens().cancel(t);
  }

  // The closure holds the life token and the domain weakly, so a handler left in a clip or the
  // stage keeps neither alive. The scope's domain is made current before the handler runs.
  Handler wrap(Handler fn) const {
    return [life = WeakHandle(life), ctx = &player->context(), dom = domain,
            fn = std::move(fn)](const Event& e) {
      if (life.expired()) return;
      CurrentDomain current(ctx, dom.lock());
      fn(e);
    };
  }

  // Holds the target weakly too, so a pending timer does not keep its clip alive. A scope without
  // a live domain falls back to the clip's domain, which wrap does not do.
  std::function<void()> wrapTimer(const Clip& target, std::function<void()> fn) const {
    return [life = WeakHandle(life), ctx = &player->context(), dom = domain,
            target = target.weak_from_this(), fn = std::move(fn)] {
      if (life.expired()) return;
      auto t = target.lock();
      if (!t || t->disposed()) return;
      auto d = dom.lock();
      CurrentDomain current(ctx, d ? d : t->domain());
      fn();
    };
  }

  TimerId timer(bool repeat, int ms, const Clip& target, std::function<void()> fn) {
    // Zero stands for no timer: the scope can no longer be used or the target is already disposed.
    if (!usable() || target.disposed()) return 0;
    auto wrapped = wrapTimer(target, std::move(fn));
    TimerId id = repeat ? player->every(ms, std::move(wrapped), target.handle())
                        : player->after(ms, std::move(wrapped), target.handle());
    prune();
    timers.push_back(id);
    return id;
  }
};

Scope::Scope(Player& player)
    : Scope(player, player.context().currentDomain
                        ? player.context().currentDomain->shared_from_this()
                        : nullptr) {}

Scope::Scope(Player& player, std::shared_ptr<ClassDomain> domain)
    : impl_(std::make_shared<Impl>()) {
  impl_->player = &player;
  impl_->playerLife = player.handle();
  if (domain) {
    impl_->domain = domain;
    impl_->hasDomain = true;
    // Weak, so the callback left with the domain does not keep the state of a destroyed scope
    // alive.
    std::weak_ptr<Impl> weak = impl_;
    domain->whenUnloading(weak, [weak] {
      if (auto i = weak.lock()) i->end();
    });
  }
}

Scope::~Scope() {
  impl_->end();
}

Player& Scope::player() const {
  return *impl_->player;
}

// Expires at the next end(); a handle taken after that belongs to the new life.
WeakHandle Scope::handle() const {
  return impl_->life;
}

TimerId Scope::after(int ms, const Clip& target, std::function<void()> fn) {
  return impl_->timer(false, ms, target, std::move(fn));
}

TimerId Scope::every(int ms, const Clip& target, std::function<void()> fn) {
  return impl_->timer(true, ms, target, std::move(fn));
}

TimerId Scope::after(int ms, const ClipPtr& target, std::function<void()> fn) {
  return target ? after(ms, *target, std::move(fn)) : 0;
}

TimerId Scope::every(int ms, const ClipPtr& target, std::function<void()> fn) {
  return target ? every(ms, *target, std::move(fn)) : 0;
}

// Clears timers recorded by this scope and no others; a foreign id returns false without reaching
// the player.
bool Scope::clearTimer(TimerId id) {
  auto& t = impl_->timers;
  auto it = std::find(t.begin(), t.end(), id);
  if (it == t.end()) return false;
  t.erase(it);
  return impl_->player->clearTimer(id);
}

bool Scope::on(Clip& clip, EventType type, std::string id, Handler fn) {
  ClipPtr self = clip.weak_from_this().lock();
  // The record needs a weak pointer to the clip, so a clip not owned by a shared_ptr is refused.
  if (!self || !impl_->usable()) return false;
  // Copied because id is moved into bind, while the record needs it afterwards.
  std::string key = id;
  uint64_t serial = clip.bind(type, std::move(id), impl_->wrap(std::move(fn)));
  if (!serial) return false;
  impl_->record(self, type, key, serial);
  return true;
}

bool Scope::on(const ClipPtr& clip, EventType type, std::string id, Handler fn) {
  return clip && on(*clip, type, std::move(id), std::move(fn));
}

bool Scope::off(Clip& clip, EventType type, std::string_view id) {
  auto& list = impl_->bindings;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!it->stage && it->type == type && it->id == id && it->clip.lock().get() == &clip) {
      // Read before the erase, which invalidates the iterator.
      uint64_t serial = it->serial;
      list.erase(it);
      return clip.unbind(type, id, serial);
    }
  }
  return false;
}

bool Scope::onStage(EventType type, std::string id, Handler fn) {
  if (!impl_->usable()) return false;
  std::string key = id;
  uint64_t serial = impl_->player->stage().bind(type, std::move(id), impl_->wrap(std::move(fn)));
  impl_->record(nullptr, type, key, serial);
  return true;
}

bool Scope::offStage(EventType type, std::string_view id) {
  auto& list = impl_->bindings;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->stage && it->type == type && it->id == id) {
      uint64_t serial = it->serial;
      list.erase(it);
      return impl_->player->stage().unbind(type, id, serial);
    }
  }
  return false;
}

void Scope::tween(const ClipPtr& clip, TweenProp prop, double to, double seconds, Ease e,
                  std::function<void()> next) {
  if (!impl_->usable() || !clip) return;
  std::function<void()> wrapped;
  if (next) {
    // Unlike a timer, the follow-up still runs when the clip is gone, as long as the scope has not
    // ended; the clip is used here just to find a domain when the scope has none.
    wrapped = [life = WeakHandle(impl_->life), ctx = &impl_->player->context(), dom = impl_->domain,
               clip = std::weak_ptr<Clip>(clip), next = std::move(next)] {
      if (life.expired()) return;
      auto d = dom.lock();
      auto c = clip.lock();
      CurrentDomain current(ctx, d ? d : c ? c->domain() : nullptr);
      next();
    };
  }
  WeakHandle t = impl_->player->tweens().start(clip, prop, to, seconds, e, std::move(wrapped));
  if (t.expired()) return;  // landed at once
  impl_->prune();
  impl_->tweens.push_back(std::move(t));
}

void Scope::end() {
  impl_->end();
}

}  // namespace qm
