#include "runtime/services/push.h"

namespace qm::services {

DesktopPush::DesktopPush(EventQueue& queue) : poster_(queue) {}

void DesktopPush::requestAuthorisation() {
  poster_.post([this] {
    PushEvent e = pushEvent(PushEventKind::AuthorisationChanged);
    e.authorisation = PushAuthorisation::Authorised;
    notify(listener_, e);
  });
}

void DesktopPush::registerDevice() {
  // There is no push service on the desktop: registration starts and fails, and there is no token.
  poster_.post([this] { notify(listener_, pushEvent(PushEventKind::Registering)); });
  poster_.post([this] {
    PushEvent e = pushEvent(PushEventKind::RegisterFailed);
    e.error = "the desktop has no push service: no device token";
    notify(listener_, e);
  });
}

void DesktopPush::deviceToken(std::function<void(std::optional<std::string>)> done) {
  poster_.post([done] {
    if (done) done(std::nullopt);
  });
}

FakePush::FakePush(EventQueue& queue, Schedule schedule) : poster_(queue, std::move(schedule)) {}

void FakePush::deliver(PushEvent event) {
  poster_.post([this, event] { notify(listener_, event); });
}

void FakePush::setup(const PushConfig& config) {
  calls_.push_back("setup");
  config_ = config;
}

void FakePush::requestAuthorisation() {
  calls_.push_back("request authorisation");
  poster_.post([this] {
    status = answerToPrompt;
    PushEvent e = pushEvent(PushEventKind::AuthorisationChanged);
    e.authorisation = status;
    notify(listener_, e);
  });
}

void FakePush::registerDevice() {
  calls_.push_back("register");
  Outcome o = registrations.next();
  poster_.post([this] { notify(listener_, pushEvent(PushEventKind::Registering)); });
  poster_.after(o.delayMs, [this, o] {
    registered_ = o.ok();
    PushEvent e =
        pushEvent(o.ok() ? PushEventKind::RegisterSucceeded : PushEventKind::RegisterFailed);
    if (o.ok()) e.registrationId = token;
    e.error = o.error;
    notify(listener_, e);
  });
}

void FakePush::deviceToken(std::function<void(std::optional<std::string>)> done) {
  calls_.push_back("device token");
  poster_.post([this, done] {
    if (done) done(registered_ ? std::optional<std::string>(token) : std::nullopt);
  });
}

}  // namespace qm::services
