#pragma once
// What all clips of one player share: the frame counter, the scripts waiting for the next frame,
// the clips listening for frames and for the pointer leaving, the domain whose code runs now, the
// current language and the diagnostic sink.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Clip;
class ClassDomain;
class Stage;

struct DisplayContext {
  // Language key for self-localizing clips ("localize" action).
  std::function<std::string()> language;
  // Diagnostics (missing classes, labels, hooks); never shown to players.
  std::function<void(const std::string&)> warn;

  uint64_t frame = 0;
  // Counts changes to anything a frame's picture shows (display values, texts, states, children
  // of clips shown on the stage): while it stands still the picture is the one drawn last and the
  // renderer builds nothing.
  uint64_t changes = 0;
  Stage* stage = nullptr;

  struct Pending {
    std::weak_ptr<Clip> clip;
    int state;
  };
  std::vector<Pending> pending;
  std::vector<std::weak_ptr<Clip>> enterFrameClips;
  std::vector<std::weak_ptr<Clip>> pointerLeaveClips;
  // The domain whose code runs now (set by CurrentDomain, domain.h); clips made by code belong to
  // it. Null outside any domain's code.
  ClassDomain* currentDomain = nullptr;

  void report(const std::string& msg) const {
    if (warn) warn(msg);
  }
};

}  // namespace qm
