#pragma once
// An owner of bindings (an episode's engine, a panel): the handlers it binds on clips and on the
// stage, its timers and its tweens live no longer than it does. end(), also run by the destructor,
// unbinds and clears them all, so a closure that captures the owner can never run after it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/player/player.h"

namespace qm {

class Scope {
 public:
  // Belongs to the domain whose code runs now, if any (DisplayContext::currentDomain): made by
  // an episode's engine while it is built, it belongs to the episode.
  explicit Scope(Player& player);
  // Belongs to `domain` (null: to none). Its callbacks run with that domain current, so clips
  // they make by code die with it, and it ends when that domain unloads.
  Scope(Player& player, std::shared_ptr<ClassDomain> domain);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  Player& player() const;
  // Expires at end(); what is bound afterwards gets a fresh one.
  WeakHandle handle() const;

  // Timers always have a target: they never run once the target clip is gone or disposed, or
  // the scope has ended. 0 when refused.
  TimerId after(int ms, const Clip& target, std::function<void()> fn);
  TimerId every(int ms, const Clip& target, std::function<void()> fn);
  TimerId after(int ms, const ClipPtr& target, std::function<void()> fn);
  TimerId every(int ms, const ClipPtr& target, std::function<void()> fn);
  bool clearTimer(TimerId id);  // a timer of this scope only

  // Handlers under an identity, as Clip::on and Stage::on. Binding an identity already bound (by
  // this scope or any other owner) replaces that binding; the earlier owner's end() or off()
  // then leaves the new one alone.
  bool on(Clip& clip, EventType type, std::string id, Handler fn);
  bool on(const ClipPtr& clip, EventType type, std::string id, Handler fn);
  bool off(Clip& clip, EventType type, std::string_view id);  // this scope's binding only
  bool onStage(EventType type, std::string id, Handler fn);
  bool offStage(EventType type, std::string_view id);

  // A tween (Tweens::start) whose next step runs only while the scope lives; end() stops it.
  void tween(const ClipPtr& clip, TweenProp prop, double to, double seconds, Ease e = Ease::QuadOut,
             std::function<void()> next = {});

  // Unbinds every handler it bound that is still its own, clears its timers and stops its tweens.
  // The scope may bind again afterwards, unless its domain has unloaded.
  void end();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace qm
