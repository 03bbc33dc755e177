#pragma once
// Smaller platform services: the share sheet, the in-app review and the in-app update check. The
// desktop has none of them and says so; the game then takes its "not available" path.
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/services/async.h"
#include "runtime/services/scripting.h"

namespace qm::services {

class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual bool available() const = 0;
  virtual void share(const std::string& text, const std::string& link, const std::string& subject,
                     std::function<void(Status)> done = {}) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual bool available() const = 0;
  virtual void requestReview(std::function<void(Status)> done = {}) = 0;
};

struct UpdateCheck {
  bool updateAvailable = false;
  std::string info;  // what the platform says about the update
};

class UpdateService {
 public:
  virtual ~UpdateService() = default;
  virtual bool available() const = 0;
  virtual void checkForUpdate(std::function<void(Result<UpdateCheck>)> done) = 0;
  virtual void startUpdate() = 0;
};

// Desktop: none available; requests made anyway answer "not available".
class DesktopShare final : public ShareService {
 public:
  explicit DesktopShare(EventQueue& queue) : poster_(queue) {}
  bool available() const override { return false; }
  void share(const std::string&, const std::string&, const std::string&,
             std::function<void(Status)> done = {}) override;

 private:
  Poster poster_;
};

class DesktopReview final : public ReviewService {
 public:
  explicit DesktopReview(EventQueue& queue) : poster_(queue) {}
  bool available() const override { return false; }
  void requestReview(std::function<void(Status)> done = {}) override;

 private:
  Poster poster_;
};

class DesktopUpdate final : public UpdateService {
 public:
  explicit DesktopUpdate(EventQueue& queue) : poster_(queue) {}
  bool available() const override { return false; }
  void checkForUpdate(std::function<void(Result<UpdateCheck>)> done) override;
  void startUpdate() override {}

 private:
  Poster poster_;
};

class FakeShare final : public ShareService {
 public:
  explicit FakeShare(EventQueue& queue, Schedule schedule = {})
      : poster_(queue, std::move(schedule)) {}
  bool isAvailable = true;
  OutcomeScript outcomes;
  struct Shared {
    std::string text, link, subject;
    bool operator==(const Shared&) const = default;
  };
  const std::vector<Shared>& shared() const { return shared_; }
  bool available() const override { return isAvailable; }
  void share(const std::string& text, const std::string& link, const std::string& subject,
             std::function<void(Status)> done = {}) override;

 private:
  Poster poster_;
  std::vector<Shared> shared_;
};

class FakeReview final : public ReviewService {
 public:
  explicit FakeReview(EventQueue& queue, Schedule schedule = {})
      : poster_(queue, std::move(schedule)) {}
  bool isAvailable = true;
  OutcomeScript outcomes;
  int requests() const { return requests_; }
  bool available() const override { return isAvailable; }
  void requestReview(std::function<void(Status)> done = {}) override;

 private:
  Poster poster_;
  int requests_ = 0;
};

class FakeUpdate final : public UpdateService {
 public:
  explicit FakeUpdate(EventQueue& queue, Schedule schedule = {})
      : poster_(queue, std::move(schedule)) {}
  bool isAvailable = true;
  OutcomeScript outcomes;  // a failure's message stands for the platform's code and message
  UpdateCheck answer;
  int checks() const { return checks_; }
  int updatesStarted() const { return started_; }
  bool available() const override { return isAvailable; }
  void checkForUpdate(std::function<void(Result<UpdateCheck>)> done) override;
  void startUpdate() override { ++started_; }

 private:
  Poster poster_;
  int checks_ = 0;
  int started_ = 0;
};

}  // namespace qm::services
