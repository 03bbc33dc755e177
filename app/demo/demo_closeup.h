#pragma once
// The demo room's close-up: a button that opens a closer view over the room, and the view,
// which a tap closes. While it is open the room's music plays at a third of its volume, set
// again on every clock tick as the room engine does, so music started meanwhile is lowered too.
#include <memory>

#include "app/common/game_host.h"

namespace qm {

class Scope;

class DemoCloseUp : public Clip {
 public:
  static constexpr float kLoweredVolume = 0.3f;
  explicit DemoCloseUp(GameHost& host) : host_(host) {}
  ~DemoCloseUp() override;
  void onConstructed() override;
  void onDisposed() override;
  bool isOpen() const { return open_; }

 private:
  void clicked(const Event& e);
  void setOpen(bool open);
  void lower();

  GameHost& host_;
  std::unique_ptr<Scope> scope_;
  bool open_ = false;
};

}  // namespace qm
