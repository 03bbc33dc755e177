#include "runtime/sound/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace qm::sound {

MixerSound::MixerSound() : MixerSound(Options{}) {}
MixerSound::MixerSound(Options options) : options_(options) {}

MixerSound::~MixerSound() {
  if (state_ != State::Open) return;
  Mix_HaltChannel(-1);
  freeCache();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSound::ensureOpen() {
  if (state_ == State::Open) return true;
  if (state_ == State::Failed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    state_ = State::Failed;
    return false;
  }
  if (Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, 2, options_.chunkSize) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state_ = State::Failed;
    return false;
  }
  allocated_ = Mix_AllocateChannels(16);
  owners_.assign(static_cast<std::size_t>(allocated_), std::string());
  state_ = State::Open;
  return true;
}

const MixerSound::Cached& MixerSound::lookup(const std::string& className) {
  auto it = cache_.find(className);
  if (it != cache_.end()) return it->second;
  Cached c;
  std::optional<SoundAsset> asset = resolver_ ? resolver_(className) : std::nullopt;
  if (asset) {
    c.defined = true;
    if (!asset->silent()) {
      // Mix_LoadWAV_RW decodes the whole file, so the bytes need not outlive this call.
      SDL_RWops* rw =
          SDL_RWFromConstMem(asset->bytes.data(), static_cast<int>(asset->bytes.size()));
      // We close the stream ourselves: SDL_mixer 2.6 leaks it on some unrecognised formats.
      if (rw) {
        c.chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
      }
      // An undecodable file is played as silence: a broken asset must not stop the game.
    }
  }
  return cache_.emplace(className, c).first->second;
}

int MixerSound::channelIndex(const std::string& channel) {
  auto it = channels_.find(channel);
  if (it != channels_.end()) return it->second;
  int index = -1;
  for (int i = 0; i < allocated_ && index < 0; ++i) {
    std::string& owner = owners_[static_cast<std::size_t>(i)];
    if (owner.empty() || Mix_Playing(i) == 0) {
      if (!owner.empty()) channels_.erase(owner);  // its sound has ended; the name lets go
      index = i;
    }
  }
  if (index < 0) {
    // Every channel is sounding: grow rather than cut one.
    index = allocated_;
    allocated_ = Mix_AllocateChannels(allocated_ * 2);
    owners_.resize(static_cast<std::size_t>(allocated_));
  }
  owners_[static_cast<std::size_t>(index)] = channel;
  channels_.emplace(channel, index);
  return index;
}

void MixerSound::play(const std::string& className, const std::string& channel, float volume,
                      bool loop) {
  if (!resolver_) return;
  if (!ensureOpen()) return;
  const Cached& c = lookup(className);
  if (!c.defined) return;
  int index = channelIndex(channel);
  Mix_HaltChannel(index);
  if (!c.chunk) return;
  Mix_Volume(index, static_cast<int>(clampVolume(volume) * MIX_MAX_VOLUME + 0.5f));
  Mix_PlayChannel(index, c.chunk, loop ? -1 : 0);
}

void MixerSound::stopChannel(const std::string& channel) {
  if (state_ != State::Open) return;
  auto it = channels_.find(channel);
  if (it != channels_.end()) Mix_HaltChannel(it->second);
}

void MixerSound::setVolume(const std::string& channel, float volume) {
  if (state_ != State::Open) return;
  auto it = channels_.find(channel);
  if (it == channels_.end() || Mix_Playing(it->second) == 0) return;
  Mix_Volume(it->second, static_cast<int>(clampVolume(volume) * MIX_MAX_VOLUME + 0.5f));
}

std::optional<float> MixerSound::volume(const std::string& channel) const {
  if (state_ != State::Open) return std::nullopt;
  auto it = channels_.find(channel);
  if (it == channels_.end() || Mix_Playing(it->second) == 0) return std::nullopt;
  return static_cast<float>(Mix_Volume(it->second, -1)) / MIX_MAX_VOLUME;
}

void MixerSound::stopAll() {
  if (state_ == State::Open) Mix_HaltChannel(-1);
}

void MixerSound::setResolver(SoundResolver resolver) {
  if (state_ == State::Open) Mix_HaltChannel(-1);
  freeCache();
  resolver_ = std::move(resolver);
}

bool MixerSound::isPlaying(const std::string& channel) const {
  if (state_ != State::Open) return false;
  auto it = channels_.find(channel);
  return it != channels_.end() && Mix_Playing(it->second) != 0;
}

void MixerSound::freeCache() {
  for (auto& [name, c] : cache_) {
    if (c.chunk) Mix_FreeChunk(c.chunk);
  }
  cache_.clear();
}

}  // namespace qm::sound
