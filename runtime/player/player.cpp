/*
 * Moves a microsecond clock from one due timer or frame to the next, taking the earlier each time,
 * until the requested time is reached. A frame runs the stage's handlers, scripts and timelines,
 * then the tweens, then onFrame. A change of frame rate restarts the frame schedule from the
 * current time.
 */
#include "runtime/player/player.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
constexpr double kNominalFps = 24;
}

Player::Player(double width, double height) {
  mainDomain_ = ClassDomain::make("main", nullptr, ctx_, registry_);
  stage_ = std::make_unique<Stage>(ctx_, width, height);
  stage_->onFrameRateChanged = [this](double) { rescheduleFrames(); };
  rescheduleFrames();
}

Player::~Player() {
  // Ended first, so handles given out have expired before the stage and domain go.
  life_.end();
  scheduler_.clearAll();
  stage_.reset();
  mainDomain_->unload();
}

void Player::rescheduleFrames() {
  frameBase_ = now_;
  framesSinceBase_ = 0;
  nextFrameAt_ = now_ + static_cast<TimeUs>(std::llround(1e6 / stage_->frameRate()));
}

void Player::runFrame() {
  ++ctx_.frame;
  stage_->dispatchEnterFrame();
  stage_->runFrameScripts();
  stage_->advanceTimelines();
  // Tweens move by at most a nominal frame per displayed frame, so they freeze while the frame
  // rate is dropped for a pause.
  tweens_.step(std::min(1.0 / stage_->frameRate(), 1.0 / kNominalFps));
  if (onFrame) onFrame();
}

void Player::advanceTo(TimeUs t) {
  scheduler_.beginStep();
  events_.runPending();
  while (true) {
    auto due = scheduler_.nextDue();
    TimeUs next = due ? std::min(*due, nextFrameAt_) : nextFrameAt_;
    if (next > t) break;
    now_ = std::max(now_, next);
    if (due && *due <= nextFrameAt_) {
      scheduler_.runNext(now_);
    } else {
      ++framesSinceBase_;
      // Counted from the base so rounding never adds up: 24 fps gives 41667, 83333, 125000. Set
      // before runFrame, so a rate change made during the frame is not overwritten.
      nextFrameAt_ =
          frameBase_ + static_cast<TimeUs>(std::llround(
                           1e6 * static_cast<double>(framesSinceBase_ + 1) / stage_->frameRate()));
      runFrame();
    }
    events_.runPending();
  }
  now_ = std::max(now_, t);
  events_.runPending();
}

}  // namespace qm
