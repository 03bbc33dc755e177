#pragma once
// A sound service that plays nothing and remembers every request, for tests and the headless
// runner. A channel counts as playing from its play until it is stopped or replaced: there is no
// audio clock, so a sound played once never ends by itself. A volume change is recorded only when
// it changes the volume of a playing sound, so a caller that sets it every tick adds one entry.
#include <cstdint>
#include <map>
#include <vector>

#include "runtime/sound/sound_service.h"

namespace qm::sound {

struct SoundEntry {
  enum class Kind { Play, Stop, StopAll, Volume };
  Kind kind = Kind::Play;
  std::string className;  // Play only; Volume: the class playing
  std::string channel;    // Play, Stop and Volume
  float volume = 0;       // Play and Volume
  bool loop = false;
  bool defined = true;    // Play: false when the resolver did not know the name
  std::uint64_t seq = 0;  // order of the requests since construction
};

class RecordingSound final : public SoundService {
 public:
  void play(const std::string& className, const std::string& channel, float volume,
            bool loop) override;
  void stopChannel(const std::string& channel) override;
  void setVolume(const std::string& channel, float volume) override;
  void stopAll() override;
  // Without a resolver every name counts as defined, so tests need not declare their sounds.
  void setResolver(SoundResolver resolver) override { resolver_ = std::move(resolver); }
  bool isPlaying(const std::string& channel) const override;

  const std::vector<SoundEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // The class playing on a channel, if any.
  std::optional<std::string> playing(const std::string& channel) const;
  // The volume of the sound playing on a channel, if any.
  std::optional<float> volume(const std::string& channel) const;
  // Play requests of className since construction or clear(), whether or not it was defined.
  int plays(std::string_view className) const;
  std::vector<std::string> playingChannels() const;

 private:
  struct Playing {
    std::string className;
    bool loop = false;
    float volume = 1;
  };
  SoundResolver resolver_;
  std::vector<SoundEntry> entries_;
  std::map<std::string, Playing> playing_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace qm::sound
