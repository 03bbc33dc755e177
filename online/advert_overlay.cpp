/*
 * Shows one advert clip at a time and reports through a callback whether it counts as watched.
 * present builds the clip, starts its timers and keeps the callback; the close control, the
 * auto-close timer and a further present all end in close, which hands watched_ to that callback.
 * The one-second tick is what turns watched_ true for a rewarded video.
 */
#include "online/advert_overlay.h"

#include <algorithm>
#include <string>

namespace qm::online {

namespace {
// The display keeps running while the overlay is up, though the game behind it is paused.
constexpr double kOverlayFps = 24;

std::string countdownText(int seconds) {
  return "Reward in " + std::to_string(seconds) + " s";
}
}  // namespace

AdvertOverlay::AdvertOverlay(Player& player, std::function<ClipPtr()> make,
                             std::function<ClipPtr()> host, int videoSeconds, int autoCloseMs)
    : player_(player),
      make_(std::move(make)),
      host_(std::move(host)),
      videoSeconds_(videoSeconds > 0 ? videoSeconds : 1),
      autoCloseMs_(autoCloseMs > 0 ? autoCloseMs : 0) {}

void AdvertOverlay::present(services::AdFormat format, std::function<void(bool)> onClosed) {
  if (clip_) close();  // one advert at a time
  ClipPtr host = host_ ? host_() : nullptr;
  ClipPtr clip = make_ ? make_() : nullptr;
  if (!host || !clip) {
    // With nothing to draw, the caller still gets its answer at once: true for a plain advert,
    // false for a rewarded one.
    if (onClosed) onClosed(!services::isRewarded(format));
    return;
  }
  clip_ = clip;
  onClosed_ = std::move(onClosed);
  clip_->setName("advertOverlay");
  host->addChild(clip_);
  clip_->setVisible(true);
  player_.stage().setFrameRate(kOverlayFps);
  const bool video = services::isRewarded(format);
  watched_ = !video;
  if (ClipPtr t = clip_->child("title")) t->setText(video ? "Rewarded video" : "Advertisement");
  if (ClipPtr t = clip_->child("body"))
    t->setText(video ? "Watch to the end for your reward." : "A word from our sponsors.");
  ClipPtr countdown = clip_->child("countdown");
  if (countdown) {
    countdown->setVisible(video);
    countdown->setText(video ? countdownText(videoSeconds_) : "");
  }
  if (ClipPtr c = clip_->child("close"))
    c->on(EventType::Click, "advertClose", [this](const Event&) { close(); });
  if (autoCloseMs_ > 0) {
    // A 5 second video with autoCloseMs_ at 2000 gets max(2000, 5100) = 5100 ms, just after its
    // last tick is due.
    const int after = video ? std::max(autoCloseMs_, videoSeconds_ * 1000 + 100) : autoCloseMs_;
    player_.after(
        after,
        [this, shown = std::weak_ptr<Clip>(clip_)] {
          // A timer left from an earlier advert finds another clip here and does nothing.
          if (clip_ && clip_ == shown.lock()) close();
        },
        clip_->handle());
  }
  if (!video) return;
  remaining_ = videoSeconds_;
  tick_ = player_.every(
      1000,
      [this] {
        if (!clip_) return;
        --remaining_;
        ClipPtr cd = clip_->child("countdown");
        if (remaining_ > 0) {
          if (cd) cd->setText(countdownText(remaining_));
          return;
        }
        watched_ = true;
        if (cd) cd->setText("Reward earned: close the video");
        player_.clearTimer(tick_);
        tick_ = 0;
      },
      clip_->handle());
}

void AdvertOverlay::close() {
  if (!clip_) return;
  if (tick_) player_.clearTimer(tick_);
  tick_ = 0;
  // Clip, timer and callback are cleared before the callback runs, so it may call present again.
  ClipPtr clip = std::move(clip_);
  clip_.reset();
  clip->removeFromParent();
  auto done = std::move(onClosed_);
  onClosed_ = nullptr;
  if (done) done(watched_);
}

}  // namespace qm::online
