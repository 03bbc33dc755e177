#pragma once
// Sound through SDL_mixer. The audio device is opened on the first play that needs it; when it
// cannot be opened (no sound card, CI) the service stays silent for its lifetime and reports no
// error. Decoded chunks are cached per class name. One instance per process: SDL_mixer's channels
// are global. A channel name holds a mixer channel only while its sound plays: a new name takes
// the first mixer channel that has fallen silent, and the mixer grows when every one is sounding,
// so overlapping effects are never cut and a name per effect costs nothing once it ends.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/sound/sound_service.h"

struct Mix_Chunk;

namespace qm::sound {

class MixerSound final : public SoundService {
 public:
  struct Options {
    // The rate gensound makes the game's sounds at: they are decoded at their first play
    // without being resampled (which cost more than decoding them), and the device or sound
    // server converts the one mixed stream.
    int frequency = 22050;
    int chunkSize = 512;  // about 23 ms, as 1024 at 44.1 kHz
  };
  MixerSound();
  explicit MixerSound(Options options);
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  void play(const std::string& className, const std::string& channel, float volume,
            bool loop) override;
  void stopChannel(const std::string& channel) override;
  void setVolume(const std::string& channel, float volume) override;
  void stopAll() override;
  // A new resolver may map names differently, so the cache is dropped (and all sound stopped).
  void setResolver(SoundResolver resolver) override;
  bool isPlaying(const std::string& channel) const override;

  bool audioOpen() const { return state_ == State::Open; }
  // The device failed to open; everything is silent from here on.
  bool silenced() const { return state_ == State::Failed; }
  std::size_t cachedSounds() const { return cache_.size(); }
  // The volume of the sound playing on a channel, if any.
  std::optional<float> volume(const std::string& channel) const;
  // Mixer channels allocated so far; they grow with the sounds playing at once.
  int mixerChannels() const { return allocated_; }

 private:
  enum class State { Closed, Open, Failed };
  struct Cached {
    bool defined = false;
    Mix_Chunk* chunk = nullptr;  // null for a silent or undecodable sound
  };
  bool ensureOpen();
  const Cached& lookup(const std::string& className);
  int channelIndex(const std::string& channel);
  void freeCache();

  Options options_;
  State state_ = State::Closed;
  SoundResolver resolver_;
  std::unordered_map<std::string, Cached> cache_;
  std::unordered_map<std::string, int> channels_;  // name -> mixer channel
  std::vector<std::string> owners_;                // mixer channel -> name ("" = free)
  int allocated_ = 0;
};

}  // namespace qm::sound
