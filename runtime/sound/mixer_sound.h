#pragma once
// Sound through SDL's own audio device, mixed here. The device is opened on the first play that
// needs it; when it cannot be opened (no sound card, CI) the service stays silent for its lifetime
// and reports no error. Sounds are decoded at their first play, by a worker thread that keeps
// ahead of the furthest voice playing each (DecodedSound), and cached per class name: nothing is
// decoded at start-up, and a voice whose next samples are not decoded yet waits for them rather
// than skipping. A channel name holds a voice only while its sound plays: a new name takes the
// first voice that has fallen silent, and the voices grow when every one is sounding, so
// overlapping effects are never cut and a name per effect costs nothing once it ends.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/sound/decoded_sound.h"
#include "runtime/sound/sound_service.h"

namespace qm::sound {

class MixerSound final : public SoundService {
 public:
  struct Options {
    // The rate gensound makes the game's sounds at: they are decoded without being resampled,
    // and the device or sound server converts the one mixed stream.
    int frequency = 22050;
    int chunkSize = 512;  // about 23 ms
    // How far the decoding keeps ahead of a playing voice, in seconds.
    double decodeAhead = 0.5;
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
  // Frames of its sound the channel has played (a loop counts from its last start), if it plays.
  std::optional<std::size_t> position(const std::string& channel) const;
  // Voices allocated so far; they grow with the sounds playing at once.
  int mixerChannels() const { return static_cast<int>(voices_.size()); }
  // Holds the decoding worker (true) or lets it go on; for tests of sounds played before any of
  // them is decoded.
  void holdDecoding(bool hold);

 private:
  enum class State { Closed, Open, Failed };
  struct Cached {
    bool defined = false;
    std::shared_ptr<DecodedSound> sound;  // null for a silent or undecodable sound
  };
  // Read and written by the audio thread with the device locked, by this thread under the lock.
  struct Voice {
    DecodedSound* sound = nullptr;  // null: silent (the cache owns the sound)
    std::size_t pos = 0;
    int gain = 0;  // volume in 1/256
    bool loop = false;
  };
  class Decoder;

  bool ensureOpen();
  const Cached& lookup(const std::string& className);
  int voiceIndex(const std::string& channel);
  const Voice* playing(const std::string& channel) const;
  void haltAll();
  void freeCache();
  static void callback(void* self, std::uint8_t* stream, int len);
  void mix(std::int16_t* out, std::size_t frames);

  Options options_;
  State state_ = State::Closed;
  std::uint32_t device_ = 0;
  SoundResolver resolver_;
  std::unordered_map<std::string, Cached> cache_;
  std::unordered_map<std::string, int> channels_;  // name -> voice
  std::vector<std::string> owners_;                // voice -> name ("" = free)
  std::vector<Voice> voices_;
  std::vector<std::int32_t> sum_;  // the audio thread's mixing buffer
  std::unique_ptr<Decoder> decoder_;
  bool holdDecoding_ = false;
};

}  // namespace qm::sound
