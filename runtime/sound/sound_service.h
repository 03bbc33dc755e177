#pragma once
// The game's sound: short cues and music, addressed by the class name the content gives them and
// played on named channels. A new sound on a channel replaces the one playing there, which gives
// the game's uses: a channel per UI cue, one effects channel for the running episode, one looped
// music channel, and a fresh channel per overlapping effect (a name never used before starts a
// sound that nothing else cuts). Channels are cheap: a name holds nothing once its sound ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::sound {

// The bytes of a WAV or OGG file. Empty bytes are a sound that exists but is silent.
struct SoundAsset {
  std::vector<std::uint8_t> bytes;
  bool silent() const { return bytes.empty(); }
};

// Maps a sound class name to its asset; nullopt for a name nobody defines.
using SoundResolver = std::function<std::optional<SoundAsset>(const std::string& className)>;

inline constexpr std::string_view kMusicChannel = "music";
inline constexpr std::string_view kEffectsChannel = "effects";
// A UI cue gets a channel of its own, so a second press restarts that cue and nothing else.
inline std::string uiChannel(std::string_view cue) {
  return "ui:" + std::string(cue);
}

// Volumes are 0..1; anything outside (or NaN) is clamped.
float clampVolume(float volume);

class SoundService {
 public:
  virtual ~SoundService() = default;

  // Starts className on channel, replacing whatever the channel plays. A name the resolver does not
  // define plays nothing and leaves the channel as it was; that is not an error.
  virtual void play(const std::string& className, const std::string& channel, float volume,
                    bool loop) = 0;
  virtual void stopChannel(const std::string& channel) = 0;
  // Changes the volume of the sound playing on channel, from the next mixed sample on; nothing
  // when the channel is silent. The next play on the channel sets its own volume again.
  virtual void setVolume(const std::string& channel, float volume) = 0;
  virtual void stopAll() = 0;
  virtual void setResolver(SoundResolver resolver) = 0;
  virtual bool isPlaying(const std::string& channel) const = 0;
};

}  // namespace qm::sound
