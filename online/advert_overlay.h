#pragma once
// The desktop's adverts: a placeholder advert drawn over the game's window, with a close control;
// a rewarded video counts down and is watched to the end only when the countdown has run out.
// Closing it earlier ends the video without a reward.
#include <functional>

#include "runtime/player/player.h"
#include "runtime/services/adverts.h"

namespace qm::online {

class AdvertOverlay final : public services::AdvertPresenter {
 public:
  // `make` builds the overlay clip (children "title", "body", "countdown", "close"); `host` is the
  // clip it is shown in, on top of everything.
  // `autoCloseMs` > 0: an advert closes by itself after that long (a video not before its
  // countdown has run out), as a player would close it; 0 keeps it until its close control.
  AdvertOverlay(Player& player, std::function<ClipPtr()> make, std::function<ClipPtr()> host,
                int videoSeconds, int autoCloseMs = 0);
  void present(services::AdFormat format, std::function<void(bool rewarded)> onClosed) override;
  const ClipPtr& showing() const { return clip_; }

 private:
  void close();
  Player& player_;
  std::function<ClipPtr()> make_, host_;
  int videoSeconds_;
  int autoCloseMs_;
  ClipPtr clip_;
  TimerId tick_ = 0;
  int remaining_ = 0;
  bool watched_ = false;
  std::function<void(bool)> onClosed_;
};

}  // namespace qm::online
