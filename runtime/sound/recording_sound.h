#pragma once
// A sound service that plays nothing and remembers every request, for tests and the headless
// runner. A channel counts as playing from its play until it is stopped or replaced: there is no
// audio clock, so a sound played once never ends by itself.
#include <cstdint>
#include <map>
#include <vector>

#include "runtime/sound/sound_service.h"

namespace qm::sound {

struct SoundEntry {
  enum class Kind { Play, Stop, StopAll };
  Kind kind = Kind::Play;
  std::string className;  // Play only
  std::string channel;    // Play and Stop
  float volume = 0;
  bool loop = false;
  bool defined = true;    // Play: false when the resolver did not know the name
  std::uint64_t seq = 0;  // order of the requests since construction
};

class RecordingSound final : public SoundService {
 public:
  void play(const std::string& className, const std::string& channel, float volume,
            bool loop) override;
  void stopChannel(const std::string& channel) override;
  void stopAll() override;
  // Without a resolver every name counts as defined, so tests need not declare their sounds.
  void setResolver(SoundResolver resolver) override { resolver_ = std::move(resolver); }
  bool isPlaying(const std::string& channel) const override;

  const std::vector<SoundEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // The class playing on a channel, if any.
  std::optional<std::string> playing(const std::string& channel) const;
  std::vector<std::string> playingChannels() const;

 private:
  struct Playing {
    std::string className;
    bool loop = false;
  };
  SoundResolver resolver_;
  std::vector<SoundEntry> entries_;
  std::map<std::string, Playing> playing_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace qm::sound
