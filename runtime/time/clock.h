#pragma once
// Time sources. Game time is microseconds on one clock: real in the window, virtual in tests and
// the headless runner. The wall clock (dates, server time) is a separate, injectable service.
#include <chrono>
#include <cstdint>

namespace qm {

using TimeUs = int64_t;
constexpr TimeUs msToUs(int64_t ms) {
  return ms * 1000;
}

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeUs now() const = 0;
};

class VirtualClock final : public Clock {
 public:
  TimeUs now() const override { return now_; }
  void set(TimeUs t) { now_ = t; }
  void advance(TimeUs d) { now_ += d; }

 private:
  TimeUs now_ = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  TimeUs now() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Calendar time in milliseconds since the Unix epoch.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t unixMillis() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  int64_t unixMillis() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(int64_t ms = 0) : ms_(ms) {}
  int64_t unixMillis() const override { return ms_; }
  void set(int64_t ms) { ms_ = ms; }
  void advance(int64_t ms) { ms_ += ms; }

 private:
  int64_t ms_;
};

}  // namespace qm
