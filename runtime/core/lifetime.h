#pragma once
// A token whose weak handles expire when the owner is destroyed or ends it early (a disposed clip,
// an unloaded episode). Timers and tweens hold these handles, so nothing fires into a dead target.
#include <memory>

namespace qm {

using WeakHandle = std::weak_ptr<void>;

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new life
  Lifetime& operator=(const Lifetime&) { return *this; }

  WeakHandle handle() const { return token_; }
  void end() { token_.reset(); }
  bool ended() const { return !token_; }

 private:
  std::shared_ptr<char> token_;
};

}  // namespace qm
