/*
 * Keeps two records of the requests it gets: a log of entries numbered from nextSeq_, and a map
 * from each channel to what plays there now. Play, stop and volume calls update both, while the
 * queries read one or the other, so clearing the log leaves the playing channels and the numbering
 * as they are.
 */
#include "runtime/sound/recording_sound.h"

#include <algorithm>
#include <cmath>

namespace qm::sound {

float clampVolume(float volume) {
  // NaN compares false with both bounds, so std::clamp would hand it back unchanged.
  if (std::isnan(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

void RecordingSound::play(const std::string& className, const std::string& channel, float volume,
                          bool loop) {
  bool defined = !resolver_ || resolver_(className).has_value();
  SoundEntry e;
  e.kind = SoundEntry::Kind::Play;
  e.className = className;
  e.channel = channel;
  e.volume = clampVolume(volume);
  e.loop = loop;
  e.defined = defined;
  e.seq = nextSeq_++;
  entries_.push_back(std::move(e));
  // An undefined name is logged but leaves the channel alone: after "a" plays and an unknown "b"
  // is requested, the channel still reports "a".
  if (defined) playing_[channel] = Playing{className, loop, clampVolume(volume)};
}

void RecordingSound::stopChannel(const std::string& channel) {
  SoundEntry e;
  e.kind = SoundEntry::Kind::Stop;
  e.channel = channel;
  e.seq = nextSeq_++;
  // The stop is logged even when nothing was playing on the channel.
  entries_.push_back(std::move(e));
  playing_.erase(channel);
}

void RecordingSound::setVolume(const std::string& channel, float volume) {
  auto it = playing_.find(channel);
  volume = clampVolume(volume);
  // The comparison uses the clamped value: at volume 1, a request for 1.5 becomes 1 and adds no
  // entry.
  if (it == playing_.end() || it->second.volume == volume) return;
  it->second.volume = volume;
  SoundEntry e;
  e.kind = SoundEntry::Kind::Volume;
  e.className = it->second.className;
  e.channel = channel;
  e.volume = volume;
  e.seq = nextSeq_++;
  entries_.push_back(std::move(e));
}

void RecordingSound::stopAll() {
  SoundEntry e;
  e.kind = SoundEntry::Kind::StopAll;
  e.seq = nextSeq_++;
  entries_.push_back(std::move(e));
  playing_.clear();
}

bool RecordingSound::isPlaying(const std::string& channel) const {
  return playing_.count(channel) != 0;
}

std::optional<std::string> RecordingSound::playing(const std::string& channel) const {
  auto it = playing_.find(channel);
  if (it == playing_.end()) return std::nullopt;
  return it->second.className;
}

std::optional<float> RecordingSound::volume(const std::string& channel) const {
  auto it = playing_.find(channel);
  if (it == playing_.end()) return std::nullopt;
  return it->second.volume;
}

int RecordingSound::plays(std::string_view className) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const SoundEntry& e) {
    return e.kind == SoundEntry::Kind::Play && e.className == className;
  }));
}

std::vector<std::string> RecordingSound::playingChannels() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [ch, p] : playing_) out.push_back(ch);
  return out;
}

}  // namespace qm::sound
