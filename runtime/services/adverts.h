#pragma once
// Full-screen adverts and the user-consent flow around them, with the mediation adapter's start.
// Unit ids and the application id come from the game's settings.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/services/async.h"
#include "runtime/services/scripting.h"

namespace qm::services {

enum class AdFormat { Interstitial, RewardedVideo, RewardedInterstitial };
const char* adFormatName(AdFormat format);
inline bool isRewarded(AdFormat f) {
  return f != AdFormat::Interstitial;
}

enum class AdEventKind { Loaded, LoadFailed, Shown, FailedToShow, Dismissed, Reward };
struct AdEvent {
  AdEventKind kind;
  std::string error;  // LoadFailed, FailedToShow
};
using AdListener = std::function<void(const AdEvent&)>;

// One advert object of one format and unit. Its events keep reaching its listener for as long as
// the object lives, also after the game has created a newer one of the same kind.
class Advert {
 public:
  virtual ~Advert() = default;
  virtual AdFormat format() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual void setListener(AdListener listener) = 0;
  virtual void load() = 0;  // -> Loaded | LoadFailed
  virtual bool isLoaded() const = 0;
  // -> Shown, then (Reward) Dismissed when the player closes it; FailedToShow when nothing is
  // loaded. Showing uses up the loaded advert.
  virtual void show() = 0;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class AdvertService {
 public:
  virtual ~AdvertService() = default;

  virtual bool mediationAvailable() const = 0;
  virtual void initialiseMediation() = 0;
  virtual void validateMediationIntegration() = 0;

  virtual bool available() const = 0;
  virtual void initialise(std::function<void(Status)> done = {}) = 0;
  virtual bool supports(AdFormat format) const = 0;
  // Null when the format is not offered. The service must outlive the adverts it creates.
  virtual std::unique_ptr<Advert> createAdvert(AdFormat format, const std::string& unitId) = 0;

  virtual void requestConsentInfoUpdate(std::function<void(Status)> done) = 0;
  virtual ConsentStatus consentStatus() const = 0;
  virtual bool consentFormAvailable() const = 0;
  virtual void loadConsentForm(std::function<void(Status)> done) = 0;
  // Shows the loaded form; dismissed runs when the player has closed it.
  virtual void showConsentForm(std::function<void()> dismissed) = 0;
};

// The front end shows something full-screen for an advert and reports when the player closed it
// and whether a rewarded one was watched to the end.
class AdvertPresenter {
 public:
  virtual ~AdvertPresenter() = default;
  virtual void present(AdFormat format, std::function<void(bool rewarded)> onClosed) = 0;
};

// Desktop: consent is settled at once, adverts load after loadDelayMs of game time, and showing
// hands over to the presenter. Without a presenter an advert closes at once, watched to the end.
struct DesktopAdvertSettings {
  std::string appId;
  int loadDelayMs = 0;
  ConsentStatus consent = ConsentStatus::NotRequired;
};

class DesktopAdverts final : public AdvertService {
 public:
  DesktopAdverts(EventQueue& queue, Schedule schedule, AdvertPresenter* presenter,
                 DesktopAdvertSettings settings);

  bool mediationAvailable() const override { return true; }
  void initialiseMediation() override {}
  void validateMediationIntegration() override {}
  bool available() const override { return true; }
  void initialise(std::function<void(Status)> done = {}) override;
  bool supports(AdFormat) const override { return true; }
  std::unique_ptr<Advert> createAdvert(AdFormat format, const std::string& unitId) override;
  void requestConsentInfoUpdate(std::function<void(Status)> done) override;
  ConsentStatus consentStatus() const override { return consent_; }
  bool consentFormAvailable() const override { return consent_ == ConsentStatus::Required; }
  void loadConsentForm(std::function<void(Status)> done) override;
  void showConsentForm(std::function<void()> dismissed) override;

  const std::string& appId() const { return settings_.appId; }

 private:
  class DesktopAdvert;
  Poster poster_;
  AdvertPresenter* presenter_;
  DesktopAdvertSettings settings_;
  ConsentStatus consent_ = ConsentStatus::Unknown;
  bool formLoaded_ = false;
};

// Test double. Everything is scriptable through the public fields and scripts; calls() lists what
// the game asked for, e.g. "initialise", "create interstitial unit-1", "load interstitial unit-1".
class FakeAdverts final : public AdvertService {
 public:
  explicit FakeAdverts(EventQueue& queue, Schedule schedule = {});
  ~FakeAdverts() override;

  bool mediation = true;
  bool serviceAvailable = true;
  std::set<AdFormat> formats{AdFormat::Interstitial, AdFormat::RewardedVideo,
                             AdFormat::RewardedInterstitial};
  ConsentStatus status = ConsentStatus::NotRequired;
  bool formAvailable = false;
  ConsentStatus statusAfterForm = ConsentStatus::Obtained;
  OutcomeScript initialiseOutcomes;
  OutcomeScript consentUpdates;
  OutcomeScript formLoads;
  OutcomeScript& loads(AdFormat f) { return loads_[f]; }
  // A successful show fires Shown and keeps the advert on screen until closeShowing(), unless
  // autoClose holds the "watched to the end" answer to give at once.
  OutcomeScript& shows(AdFormat f) { return shows_[f]; }
  std::optional<bool> autoClose;

  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // Live adverts of a format, oldest first.
  std::vector<Advert*> adverts(AdFormat f) const;
  // Closes the advert on screen (Reward first for rewarded formats when rewarded). False if none.
  bool closeShowing(bool rewarded);
  // Delivers any event to an advert, e.g. a late event of a replaced object.
  void fire(Advert* advert, AdEvent event);
  // Closes the consent form on screen. False if none.
  bool dismissConsentForm();

  bool mediationAvailable() const override { return mediation; }
  void initialiseMediation() override { calls_.push_back("initialise mediation"); }
  void validateMediationIntegration() override { calls_.push_back("validate mediation"); }
  bool available() const override { return serviceAvailable; }
  void initialise(std::function<void(Status)> done = {}) override;
  bool supports(AdFormat f) const override { return formats.count(f) != 0; }
  std::unique_ptr<Advert> createAdvert(AdFormat format, const std::string& unitId) override;
  void requestConsentInfoUpdate(std::function<void(Status)> done) override;
  ConsentStatus consentStatus() const override { return status; }
  bool consentFormAvailable() const override { return formAvailable; }
  void loadConsentForm(std::function<void(Status)> done) override;
  void showConsentForm(std::function<void()> dismissed) override;

 private:
  class FakeAdvert;
  void answer(Outcome o, std::function<void(Status)> done);
  Poster poster_;
  std::map<AdFormat, OutcomeScript> loads_;
  std::map<AdFormat, OutcomeScript> shows_;
  std::vector<std::string> calls_;
  std::vector<FakeAdvert*> live_;
  FakeAdvert* showing_ = nullptr;
  std::function<void()> formDismissed_;
  bool formLoaded_ = false;
};

}  // namespace qm::services
