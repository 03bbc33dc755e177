#pragma once
// What one engine binds outside itself: handlers on cached UI clips, on the stage and on its
// scene, and its timers. Ending it removes them all, so a clip that outlives the episode (the
// shell's cache) never calls into an engine that is gone, and leaving needs no list of undos.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/clip.h"
#include "runtime/player/player.h"

namespace qm::engine {

class Owned {
 public:
  // `tag` makes this owner's handler identities its own: binding the same name twice on one
  // clip registers once, and another engine's binding of that name stays separate.
  explicit Owned(std::string tag) : tag_(std::move(tag)) {}
  // At destruction the player may be going too: only the clip handlers are dropped here; timers
  // and stage handlers hold weak handles of their target.
  ~Owned() {
    player_ = nullptr;
    end();
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  void setPlayer(Player* p) { player_ = p; }
  Player* player() const { return player_; }
  std::string id(std::string_view name) const { return std::string(name) + "@" + tag_; }

  bool on(const ClipPtr& clip, EventType type, std::string_view name, Handler fn) {
    if (!clip) return false;
    bool added = clip->on(type, id(name), std::move(fn));
    if (added) bound_.push_back({clip, type, std::string(name)});
    return added;
  }
  void off(const ClipPtr& clip, EventType type, std::string_view name) {
    if (clip) clip->off(type, id(name));
  }
  bool onStage(EventType type, std::string_view name, Handler fn) {
    if (!player_) return false;
    bool added = player_->stage().on(type, id(name), std::move(fn));
    if (added) stage_.push_back({type, std::string(name)});
    return added;
  }

  // Timers die with `target` and with this owner.
  TimerId every(int ms, WeakHandle target, std::function<void()> fn) {
    if (!player_) return 0;
    TimerId t = player_->every(ms, std::move(fn), std::move(target));
    timers_.push_back(t);
    return t;
  }
  TimerId after(int ms, WeakHandle target, std::function<void()> fn) {
    if (!player_) return 0;
    TimerId t = player_->after(ms, std::move(fn), std::move(target));
    timers_.push_back(t);
    return t;
  }
  void clear(TimerId& t) {
    if (player_ && t) player_->clearTimer(t);
    t = 0;
  }

  void end() {
    for (auto& b : bound_)
      if (auto c = b.clip.lock()) c->off(b.type, id(b.name));
    bound_.clear();
    if (player_) {
      for (auto& s : stage_) player_->stage().off(s.type, id(s.name));
      for (TimerId t : timers_) player_->clearTimer(t);
    }
    stage_.clear();
    timers_.clear();
  }

 private:
  struct Bound {
    std::weak_ptr<Clip> clip;
    EventType type;
    std::string name;
  };
  struct StageBound {
    EventType type;
    std::string name;
  };
  std::string tag_;
  Player* player_ = nullptr;
  std::vector<Bound> bound_;
  std::vector<StageBound> stage_;
  std::vector<TimerId> timers_;
};

}  // namespace qm::engine
