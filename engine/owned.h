#pragma once
// What one engine binds outside itself: handlers on cached UI clips, on the stage and on its
// scene, its timers and tweens, all held by one Scope. Ending it removes them, so a clip that
// outlives the episode (the shell's cache) never calls into an engine that is gone, and leaving
// needs no list of undos. The scope is made at the hand-over, when the player is known.
#include <memory>
#include <string>
#include <utility>

#include "runtime/display/clip.h"
#include "runtime/player/scope.h"

namespace qm::engine {

class Owned {
 public:
  void start(Player& p, std::shared_ptr<ClassDomain> domain) {
    if (!scope_) scope_ = std::make_unique<Scope>(p, std::move(domain));
    player_ = &p;
  }
  Player* player() const { return player_; }
  Scope* scope() const { return scope_.get(); }

  bool on(const ClipPtr& clip, EventType type, std::string_view name, Handler fn) {
    return scope_ && clip && scope_->on(*clip, type, std::string(name), std::move(fn));
  }
  void off(const ClipPtr& clip, EventType type, std::string_view name) {
    if (scope_ && clip) scope_->off(*clip, type, name);
  }
  TimerId every(int ms, const Clip& target, std::function<void()> fn) {
    return scope_ ? scope_->every(ms, target, std::move(fn)) : 0;
  }
  TimerId after(int ms, const Clip& target, std::function<void()> fn) {
    return scope_ ? scope_->after(ms, target, std::move(fn)) : 0;
  }
  // Clears the timer, whoever started it (the shell restarts the clock on resume).
  void clear(TimerId& t) {
    if (player_ && t) player_->clearTimer(t);
    t = 0;
  }
  void tween(const ClipPtr& clip, TweenProp prop, double to, double seconds, Ease e,
             std::function<void()> next) {
    if (scope_) scope_->tween(clip, prop, to, seconds, e, std::move(next));
  }
  void end() {
    if (scope_) scope_->end();
  }

 private:
  std::unique_ptr<Scope> scope_;
  Player* player_ = nullptr;
};

}  // namespace qm::engine
