/*
 * Opens and closes a view on clicks that bubble up from its children, and lowers the music channel
 * once a second while the view is open.
 */
#include "app/demo/demo_closeup.h"

#include <memory>
#include <string>

#include "runtime/player/scope.h"

namespace qm {

// Defined here because the header only declares Scope, and unique_ptr needs the full type to
// delete it.
DemoCloseUp::~DemoCloseUp() = default;

void DemoCloseUp::onConstructed() {
  on(EventType::Click, "closeup", [this](const Event& e) { clicked(e); });
  // Targets this clip: leaving the room ends the tick with it.
  scope_ = std::make_unique<Scope>(host_.player());
  scope_->every(1000, *this, [this] { lower(); });
}

void DemoCloseUp::onDisposed() {
  if (scope_) scope_->end();
}

void DemoCloseUp::clicked(const Event& e) {
  // The target may lie deep inside a button, so climb to the direct child that holds it.
  Clip* c = e.target;
  while (c && c->parent() != this) c = c->parent();
  if (!c) return;
  if (c->name() == "btn" && !open_) setOpen(true);
  if (c->name() == "view" && open_) setOpen(false);
}

void DemoCloseUp::setOpen(bool open) {
  open_ = open;
  if (ClipPtr view = child("view")) view->setVisible(open);
  if (open) {
    lower();
  } else {
    host_.sound().setVolume(std::string(sound::kMusicChannel), 1.0f);
  }
}

void DemoCloseUp::lower() {
  // Does nothing while closed, so the timer cannot undo the full volume that closing restores.
  if (open_) host_.sound().setVolume(std::string(sound::kMusicChannel), kLoweredVolume);
}

}  // namespace qm
