/*
 * Implements the advert service twice, for the desktop and as a scripted fake. The desktop adverts
 * load after a set delay and hand the showing to an optional presenter. The fake takes each result
 * from queues of outcomes, logs the calls made to it and leaves closing to its driver unless
 * autoClose holds a value. In both, listener events go out from posted steps, not from inside
 * load() or show(). Consent runs in order: update, load the form, show it.
 */
#include "runtime/services/adverts.h"

#include <algorithm>

namespace qm::services {

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::RewardedVideo:
      return "rewarded video";
    case AdFormat::RewardedInterstitial:
      return "rewarded interstitial";
  }
  // Reached when the value matches no case, such as an integer cast to AdFormat.
  return "?";
}

// Each posted step changes state first and calls the listener last: the listener may destroy the
// advert, and the Poster drops whatever was still queued for it.

class DesktopAdverts::DesktopAdvert final : public Advert {
 public:
  // The owner is held by reference, so the service must outlive its desktop adverts. Each advert
  // has its own Poster on the owner's queue, so destroying one drops its own steps and leaves the
  // others' queued.
  DesktopAdvert(DesktopAdverts& owner, AdFormat format, std::string unitId)
      : owner_(owner),
        poster_(owner.poster_.queue(), owner.poster_.schedule()),
        format_(format),
        unitId_(std::move(unitId)) {}

  AdFormat format() const override { return format_; }
  const std::string& unitId() const override { return unitId_; }
  void setListener(AdListener listener) override { listener_ = std::move(listener); }
  bool isLoaded() const override { return loaded_; }

  void load() override {
    poster_.after(owner_.settings_.loadDelayMs, [this] {
      loaded_ = true;
      emit({AdEventKind::Loaded, {}});
    });
  }

  void show() override {
    // showing_ stays true until close(), so a second show() is refused even if another load has
    // finished meanwhile.
    if (!loaded_ || showing_) {
      poster_.post([this] { emit({AdEventKind::FailedToShow, "no advert loaded"}); });
      return;
    }
    // One load pays for one show. Both flags change now rather than in the posted step, so a
    // second show() made before the queue runs is already refused.
    loaded_ = false;
    showing_ = true;
    // Two steps, because the listener may destroy the advert on Shown; present() is then dropped
    // instead of running on a dead object.
    poster_.post([this] { emit({AdEventKind::Shown, {}}); });
    poster_.post([this] { present(); });
  }

 private:
  void present() {
    // With no presenter the advert counts as watched: a rewarded video gives Shown, Reward,
    // Dismissed, an interstitial Shown, Dismissed.
    if (!owner_.presenter_) {
      close(true);
      return;
    }
    // The presenter may answer after the advert is gone, so the token is tested before this is
    // touched.
    owner_.presenter_->present(format_, [this, alive = poster_.token()](bool rewarded) {
      if (!alive.expired()) close(rewarded);
    });
  }

  void close(bool rewarded) {
    if (!showing_) return;  // a presenter answering twice
    showing_ = false;
    // A presenter's true earns nothing for a format that isn't rewarded. Reward is queued ahead of
    // Dismissed.
    if (rewarded && isRewarded(format_)) {
      poster_.post([this] { emit({AdEventKind::Reward, {}}); });
    }
    poster_.post([this] { emit({AdEventKind::Dismissed, {}}); });
  }

  void emit(const AdEvent& e) { notify(listener_, e); }

  DesktopAdverts& owner_;
  Poster poster_;
  AdFormat format_;
  std::string unitId_;
  AdListener listener_;
  bool loaded_ = false;
  bool showing_ = false;
};

DesktopAdverts::DesktopAdverts(EventQueue& queue, Schedule schedule, AdvertPresenter* presenter,
                               DesktopAdvertSettings settings)
    : poster_(queue, std::move(schedule)), presenter_(presenter), settings_(std::move(settings)) {}

void DesktopAdverts::initialise(std::function<void(Status)> done) {
  if (done) poster_.post([done] { done(okStatus()); });
}

std::unique_ptr<Advert> DesktopAdverts::createAdvert(AdFormat format, const std::string& unitId) {
  return std::make_unique<DesktopAdvert>(*this, format, unitId);
}

void DesktopAdverts::requestConsentInfoUpdate(std::function<void(Status)> done) {
  poster_.post([this, done] {
    consent_ = settings_.consent;
    if (done) done(okStatus());
  });
}

void DesktopAdverts::loadConsentForm(std::function<void(Status)> done) {
  poster_.post([this, done] {
    // Reads the consent_ stored by requestConsentInfoUpdate, so that step must have run first.
    // Once a form has been dismissed consent_ is Obtained, and another load fails unless an update
    // sets it back to Required.
    formLoaded_ = consent_ == ConsentStatus::Required;
    if (!done) return;
    done(formLoaded_ ? okStatus() : Status::fail("no consent form is needed on this device"));
  });
}

void DesktopAdverts::showConsentForm(std::function<void()> dismissed) {
  // With no form loaded, dismissed is not called.
  if (!formLoaded_) return;
  formLoaded_ = false;
  poster_.post([this, dismissed] {
    consent_ = ConsentStatus::Obtained;
    if (dismissed) dismissed();
  });
}

// ---- fake ----

class FakeAdverts::FakeAdvert final : public Advert {
 public:
  FakeAdvert(FakeAdverts& owner, AdFormat format, std::string unitId)
      : owner_(&owner),
        poster_(owner.poster_.queue(), owner.poster_.schedule()),
        format_(format),
        unitId_(std::move(unitId)) {
    owner.live_.push_back(this);
  }
  ~FakeAdvert() override {
    // The owner is null when the service was destroyed first; there is then no list to leave.
    if (!owner_) return;
    auto& live = owner_->live_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Keeps closeShowing() from reaching a destroyed advert.
    if (owner_->showing_ == this) owner_->showing_ = nullptr;
  }

  AdFormat format() const override { return format_; }
  const std::string& unitId() const override { return unitId_; }
  void setListener(AdListener listener) override { listener_ = std::move(listener); }
  bool isLoaded() const override { return loaded_; }

  void load() override {
    if (!owner_) return;
    owner_->calls_.push_back(describe("load"));
    // The outcome is taken at the call, not when the delay ends, so overlapping loads get outcomes
    // in call order whatever their delays.
    Outcome o = owner_->loads(format_).next();
    poster_.after(o.delayMs, [this, o] {
      // A failed load also clears an earlier successful one.
      loaded_ = o.ok();
      emit(o.ok() ? AdEvent{AdEventKind::Loaded, {}} : AdEvent{AdEventKind::LoadFailed, o.error});
    });
  }

  void show() override {
    if (!owner_) return;
    owner_->calls_.push_back(describe("show"));
    // A refused show takes no outcome from the queue, so the next scripted one is kept for a show
    // with an advert loaded.
    if (!loaded_) {
      poster_.post([this] { emit({AdEventKind::FailedToShow, "no advert loaded"}); });
      return;
    }
    // The load is used up even when the scripted show fails.
    loaded_ = false;
    Outcome o = owner_->shows(format_).next();
    if (!o.ok()) {
      poster_.after(o.delayMs, [this, o] { emit({AdEventKind::FailedToShow, o.error}); });
      return;
    }
    owner_->showing_ = this;
    poster_.after(o.delayMs, [this] {
      // close() only queues its events, so Shown still arrives first: with autoClose true a
      // rewarded video gives Shown, Reward, Dismissed. It runs before emit because the listener
      // may destroy the advert there. The showing_ test skips an advert closeShowing() has already
      // closed, which would otherwise be dismissed twice.
      if (owner_ && owner_->autoClose && owner_->showing_ == this) {
        owner_->showing_ = nullptr;
        close(*owner_->autoClose);
      }
      emit({AdEventKind::Shown, {}});
    });
  }

  void close(bool rewarded) {
    if (rewarded && isRewarded(format_)) {
      poster_.post([this] { emit({AdEventKind::Reward, {}}); });
    }
    poster_.post([this] { emit({AdEventKind::Dismissed, {}}); });
  }
  void fire(AdEvent e) {
    poster_.post([this, e] { emit(e); });
  }
  void detach() { owner_ = nullptr; }

 private:
  std::string describe(const char* what) const {
    return std::string(what) + " " + adFormatName(format_) + " " + unitId_;
  }
  void emit(const AdEvent& e) { notify(listener_, e); }

  FakeAdverts* owner_;
  Poster poster_;
  AdFormat format_;
  std::string unitId_;
  AdListener listener_;
  bool loaded_ = false;
};

FakeAdverts::FakeAdverts(EventQueue& queue, Schedule schedule)
    : poster_(queue, std::move(schedule)) {}

// Adverts may outlive the fake; once detached, their load() and show() return without an event.
FakeAdverts::~FakeAdverts() {
  for (FakeAdvert* a : live_) a->detach();
}

std::vector<Advert*> FakeAdverts::adverts(AdFormat f) const {
  std::vector<Advert*> out;
  for (FakeAdvert* a : live_) {
    if (a->format() == f) out.push_back(a);
  }
  return out;
}

bool FakeAdverts::closeShowing(bool rewarded) {
  if (!showing_) return false;
  FakeAdvert* a = showing_;
  showing_ = nullptr;
  a->close(rewarded);
  return true;
}

void FakeAdverts::fire(Advert* advert, AdEvent event) {
  for (FakeAdvert* a : live_) {
    // The pointer passed in is only compared, so one that is no longer live is ignored.
    if (a == advert) a->fire(std::move(event));
  }
}

bool FakeAdverts::dismissConsentForm() {
  if (!formDismissed_) return false;
  auto dismissed = std::move(formDismissed_);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly; a second
  // call then returns false.
  formDismissed_ = nullptr;
  poster_.post([this, dismissed] {
    // The status changes before the callback, which can therefore read the new value.
    status = statusAfterForm;
    dismissed();
  });
  return true;
}

void FakeAdverts::answer(Outcome o, std::function<void(Status)> done) {
  poster_.after(o.delayMs, [o, done] {
    if (done) done(o.ok() ? okStatus() : Status::fail(o.error));
  });
}

void FakeAdverts::initialise(std::function<void(Status)> done) {
  calls_.push_back("initialise");
  answer(initialiseOutcomes.next(), std::move(done));
}

std::unique_ptr<Advert> FakeAdverts::createAdvert(AdFormat format, const std::string& unitId) {
  // Logged before the checks, so refused requests appear in the calls too.
  calls_.push_back(std::string("create ") + adFormatName(format) + " " + unitId);
  if (!serviceAvailable || !supports(format)) return nullptr;
  return std::make_unique<FakeAdvert>(*this, format, unitId);
}

void FakeAdverts::requestConsentInfoUpdate(std::function<void(Status)> done) {
  calls_.push_back("consent update");
  answer(consentUpdates.next(), std::move(done));
}

void FakeAdverts::loadConsentForm(std::function<void(Status)> done) {
  calls_.push_back("load consent form");
  // With formAvailable false, no outcome is taken from formLoads.
  Outcome o = formAvailable ? formLoads.next() : Outcome::fail("no consent form");
  poster_.after(o.delayMs, [this, o, done] {
    formLoaded_ = o.ok();
    if (done) done(o.ok() ? okStatus() : Status::fail(o.error));
  });
}

void FakeAdverts::showConsentForm(std::function<void()> dismissed) {
  calls_.push_back("show consent form");
  if (!formLoaded_) return;
  formLoaded_ = false;
  // An empty callback becomes a no-op, since a non-empty formDismissed_ is what marks the form as
  // open for dismissConsentForm().
  formDismissed_ = dismissed ? std::move(dismissed) : [] {};
}

}  // namespace qm::services
