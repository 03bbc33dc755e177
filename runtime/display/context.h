#pragma once
// What all clips of one player share: the frame counter, the scripts waiting for the next frame,
// the clips listening for frames, the current language and the diagnostic sink.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Clip;
class Stage;

struct DisplayContext {
  // Language key for self-localizing clips ("localize" action).
  std::function<std::string()> language;
  // Diagnostics (missing classes, labels, hooks); never shown to players.
  std::function<void(const std::string&)> warn;

  uint64_t frame = 0;
  Stage* stage = nullptr;

  struct Pending {
    std::weak_ptr<Clip> clip;
    int state;
  };
  std::vector<Pending> pending;
  std::vector<std::weak_ptr<Clip>> enterFrameClips;

  void report(const std::string& msg) const {
    if (warn) warn(msg);
  }
};

}  // namespace qm
