#pragma once
// Push-notification registration: categories, channels, authorisation and device registration.
// The registration id and device token are identifiers: nothing here logs or stores them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/async.h"
#include "runtime/services/scripting.h"

namespace qm::services {

struct PushAction {
  std::string id;
  std::string title;
  bool destructive = false;
};
struct PushCategory {
  std::string id;
  std::vector<PushAction> actions;
};
struct PushChannel {
  std::string id;
  std::string name;
};
struct PushConfig {
  bool sandbox = false;
  bool showWhileActive = true;
  std::vector<PushCategory> categories;
  std::vector<PushChannel> channels;
};

enum class PushAuthorisation { NotDetermined, Denied, Authorised, Other };

enum class PushEventKind {
  AuthorisationChanged,
  Registering,
  RegisterSucceeded,    // registrationId
  RegistrationChanged,  // registrationId
  RegisterFailed,       // error
  Error,                // error
  NotificationReceived,
  NotificationSelected,
  Action,         // actionId
  GroupSelected,  // payloads
};
struct PushEvent {
  PushEventKind kind = PushEventKind::Error;
  PushAuthorisation authorisation = PushAuthorisation::NotDetermined;
  std::string registrationId;
  std::string error;
  std::string payload;
  std::string actionId;
  std::vector<std::string> payloads;
};
inline PushEvent pushEvent(PushEventKind kind) {
  PushEvent e;
  e.kind = kind;
  return e;
}
using PushListener = std::function<void(const PushEvent&)>;

class PushService {
 public:
  virtual ~PushService() = default;
  virtual bool supported() const = 0;
  virtual void setup(const PushConfig& config) = 0;
  virtual void setListener(PushListener listener) = 0;
  virtual PushAuthorisation authorisation() const = 0;
  // Shows the platform's prompt; the answer arrives as AuthorisationChanged.
  virtual void requestAuthorisation() = 0;
  // -> Registering, then RegisterSucceeded or RegisterFailed.
  virtual void registerDevice() = 0;
  virtual void deviceToken(std::function<void(std::optional<std::string>)> done) = 0;
};

// Desktop: authorised, but there is no push service: registering fails and says so, and there
// is no device token.
class DesktopPush final : public PushService {
 public:
  explicit DesktopPush(EventQueue& queue);
  bool supported() const override { return true; }
  void setup(const PushConfig& config) override { config_ = config; }
  void setListener(PushListener listener) override { listener_ = std::move(listener); }
  PushAuthorisation authorisation() const override { return PushAuthorisation::Authorised; }
  void requestAuthorisation() override;
  void registerDevice() override;
  void deviceToken(std::function<void(std::optional<std::string>)> done) override;
  const PushConfig& config() const { return config_; }

 private:
  Poster poster_;
  PushConfig config_;
  PushListener listener_;
};

class FakePush final : public PushService {
 public:
  explicit FakePush(EventQueue& queue, Schedule schedule = {});
  bool isSupported = true;
  PushAuthorisation status = PushAuthorisation::NotDetermined;
  PushAuthorisation answerToPrompt = PushAuthorisation::Authorised;
  OutcomeScript registrations;
  std::string token = "fake-token";

  const std::vector<std::string>& calls() const { return calls_; }
  const std::optional<PushConfig>& config() const { return config_; }
  // Delivers a notification, action or anything else as the platform would.
  void deliver(PushEvent event);

  bool supported() const override { return isSupported; }
  void setup(const PushConfig& config) override;
  void setListener(PushListener listener) override { listener_ = std::move(listener); }
  PushAuthorisation authorisation() const override { return status; }
  void requestAuthorisation() override;
  void registerDevice() override;
  void deviceToken(std::function<void(std::optional<std::string>)> done) override;

 private:
  Poster poster_;
  PushListener listener_;
  std::optional<PushConfig> config_;
  std::vector<std::string> calls_;
  bool registered_ = false;
};

}  // namespace qm::services
