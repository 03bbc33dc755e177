#include "runtime/services/platform.h"

namespace qm::services {

namespace {
constexpr const char* kNotAvailable = "not available";
}

void DesktopShare::share(const std::string&, const std::string&, const std::string&,
                         std::function<void(Status)> done) {
  if (done) poster_.post([done] { done(Status::fail(kNotAvailable)); });
}

void DesktopReview::requestReview(std::function<void(Status)> done) {
  if (done) poster_.post([done] { done(Status::fail(kNotAvailable)); });
}

void DesktopUpdate::checkForUpdate(std::function<void(Result<UpdateCheck>)> done) {
  if (done) poster_.post([done] { done(Result<UpdateCheck>::fail(kNotAvailable)); });
}

void FakeShare::share(const std::string& text, const std::string& link, const std::string& subject,
                      std::function<void(Status)> done) {
  shared_.push_back({text, link, subject});
  Outcome o = isAvailable ? outcomes.next() : Outcome::fail(kNotAvailable);
  poster_.after(o.delayMs, [o, done] {
    if (done) done(o.ok() ? okStatus() : Status::fail(o.error));
  });
}

void FakeReview::requestReview(std::function<void(Status)> done) {
  ++requests_;
  Outcome o = isAvailable ? outcomes.next() : Outcome::fail(kNotAvailable);
  poster_.after(o.delayMs, [o, done] {
    if (done) done(o.ok() ? okStatus() : Status::fail(o.error));
  });
}

void FakeUpdate::checkForUpdate(std::function<void(Result<UpdateCheck>)> done) {
  ++checks_;
  Outcome o = isAvailable ? outcomes.next() : Outcome::fail(kNotAvailable);
  poster_.after(o.delayMs, [this, o, done] {
    if (done) done(o.ok() ? Result<UpdateCheck>(answer) : Result<UpdateCheck>::fail(o.error));
  });
}

}  // namespace qm::services
