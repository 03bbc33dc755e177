#include "runtime/sound/mixer_sound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qm::sound {

namespace {

// Frames a worker's turn decodes: about a tenth of a second, so the most behind voice is served
// first and a new sound's start is ready within a fraction of a millisecond.
constexpr std::size_t kDecodeStep = 2048;
// While a voice plays a sound with frames left to decode, the worker looks at the voices this
// often; the lookahead is several times it.
constexpr auto kDecodePoll = std::chrono::milliseconds(40);

// Holds the audio device's lock: the audio thread mixes with it held.
class DeviceLock {
 public:
  explicit DeviceLock(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  std::uint32_t device_;
};

int gainOf(float volume) {
  return static_cast<int>(std::lround(clampVolume(volume) * 256.0f));
}

}  // namespace

// One thread decoding every sound not yet complete, the one least ahead of its voices first,
// until each is `ahead` frames past its furthest voice (or complete).
class MixerSound::Decoder {
 public:
  Decoder(std::size_t ahead, std::chrono::milliseconds idlePoll)
      : ahead_(ahead), idlePoll_(idlePoll), thread_([this] { run(); }) {}
  ~Decoder() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  void add(std::shared_ptr<DecodedSound> sound) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(Job{std::move(sound), 0});
      poked_ = true;
    }
    wake_.notify_all();
  }
  // A voice has started a sound that is not all decoded.
  void wake() {
    {
      std::lock_guard lock(mutex_);
      poked_ = true;
    }
    wake_.notify_all();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }
  void hold(bool hold) {
    {
      std::lock_guard lock(mutex_);
      hold_ = hold;
      poked_ = true;
    }
    wake_.notify_all();
  }

 private:
  struct Job {
    std::shared_ptr<DecodedSound> sound;
    std::uint64_t heard;  // its count at the last look
  };

  void run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      std::erase_if(jobs_, [](const Job& j) { return j.sound->complete(); });
      std::shared_ptr<DecodedSound> next;
      std::size_t least = ahead_;
      if (!hold_) {
        for (const Job& j : jobs_) {
          if (const std::size_t a = j.sound->ahead(); a < least) {
            least = a;
            next = j.sound;
          }
        }
      }
      if (next) {
        lock.unlock();
        next->decodeMore(kDecodeStep);
        next.reset();
        lock.lock();
        continue;
      }
      // Every sound is far enough ahead. Look again soon while a voice plays one; a sound no
      // voice has played since the last look (stopped part way) is looked at more rarely, still
      // within the lookahead, so a voice started again is never starved.
      bool playing = poked_;
      poked_ = false;
      for (Job& j : jobs_) {
        const std::uint64_t heard = j.sound->heard();
        playing = playing || heard != j.heard;
        j.heard = heard;
      }
      if (jobs_.empty() || hold_)
        wake_.wait(lock, [this] { return stop_ || poked_; });
      else
        wake_.wait_for(lock, playing ? kDecodePoll : idlePoll_);
    }
  }

  const std::size_t ahead_;
  const std::chrono::milliseconds idlePoll_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  bool hold_ = false;
  bool poked_ = false;  // a play, a new sound or a change of hold since the last look
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

MixerSound::MixerSound() : MixerSound(Options{}) {}
MixerSound::MixerSound(Options options) : options_(options) {}

MixerSound::~MixerSound() {
  if (state_ != State::Open) return;
  SDL_CloseAudioDevice(device_);  // the audio thread has stopped once this returns
  decoder_.reset();
  cache_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSound::ensureOpen() {
  if (state_ == State::Open) return true;
  if (state_ == State::Failed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    state_ = State::Failed;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = options_.frequency;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(options_.chunkSize);
  want.callback = &MixerSound::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts the mixed stream to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state_ = State::Failed;
    return false;
  }
  sum_.assign(static_cast<std::size_t>(std::max<int>(have.samples, 64)) * 2, 0);
  voices_.assign(16, Voice{});
  owners_.assign(voices_.size(), std::string());
  const auto ahead = static_cast<std::size_t>(std::max(0.05, options_.decodeAhead) *
                                              static_cast<double>(options_.frequency));
  const auto idle = std::chrono::milliseconds(
      std::max<long>(kDecodePoll.count(), std::lround(options_.decodeAhead * 500)));
  decoder_ = std::make_unique<Decoder>(ahead, idle);
  if (holdDecoding_) decoder_->hold(true);
  state_ = State::Open;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const MixerSound::Cached& MixerSound::lookup(const std::string& className) {
  auto it = cache_.find(className);
  if (it != cache_.end()) return it->second;
  Cached c;
  std::optional<SoundAsset> asset = resolver_ ? resolver_(className) : std::nullopt;
  if (asset) {
    c.defined = true;
    // An undecodable file is played as silence: a broken asset must not stop the game.
    if (!asset->silent()) c.sound = DecodedSound::open(std::move(asset->bytes), options_.frequency);
    if (c.sound && !c.sound->complete()) decoder_->add(c.sound);
  }
  return cache_.emplace(className, std::move(c)).first->second;
}

int MixerSound::voiceIndex(const std::string& channel) {
  auto it = channels_.find(channel);
  if (it != channels_.end()) return it->second;
  DeviceLock lock(device_);
  int index = -1;
  for (std::size_t i = 0; i < voices_.size() && index < 0; ++i) {
    std::string& owner = owners_[i];
    if (owner.empty() || !voices_[i].sound) {
      if (!owner.empty()) channels_.erase(owner);  // its sound has ended; the name lets go
      index = static_cast<int>(i);
    }
  }
  if (index < 0) {
    // Every voice is sounding: grow rather than cut one.
    index = static_cast<int>(voices_.size());
    voices_.resize(voices_.size() * 2);
    owners_.resize(voices_.size());
  }
  owners_[static_cast<std::size_t>(index)] = channel;
  channels_.emplace(channel, index);
  return index;
}

const MixerSound::Voice* MixerSound::playing(const std::string& channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return nullptr;
  const Voice& v = voices_[static_cast<std::size_t>(it->second)];
  return v.sound ? &v : nullptr;
}

void MixerSound::play(const std::string& className, const std::string& channel, float volume,
                      bool loop) {
  if (!resolver_) return;
  if (!ensureOpen()) return;
  const Cached& c = lookup(className);
  if (!c.defined) return;
  const int index = voiceIndex(channel);
  DeviceLock lock(device_);
  Voice& v = voices_[static_cast<std::size_t>(index)];
  v = Voice{};
  if (!c.sound) return;
  v.sound = c.sound.get();
  v.gain = gainOf(volume);
  v.loop = loop;
  if (!c.sound->complete()) decoder_->wake();
}

void MixerSound::stopChannel(const std::string& channel) {
  if (state_ != State::Open) return;
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  DeviceLock lock(device_);
  voices_[static_cast<std::size_t>(it->second)].sound = nullptr;
}

void MixerSound::setVolume(const std::string& channel, float volume) {
  if (state_ != State::Open) return;
  DeviceLock lock(device_);
  if (const Voice* v = playing(channel)) const_cast<Voice*>(v)->gain = gainOf(volume);
}

std::optional<float> MixerSound::volume(const std::string& channel) const {
  if (state_ != State::Open) return std::nullopt;
  DeviceLock lock(device_);
  const Voice* v = playing(channel);
  if (!v) return std::nullopt;
  return static_cast<float>(v->gain) / 256.0f;
}

std::optional<std::size_t> MixerSound::position(const std::string& channel) const {
  if (state_ != State::Open) return std::nullopt;
  DeviceLock lock(device_);
  const Voice* v = playing(channel);
  if (!v) return std::nullopt;
  return v->pos;
}

void MixerSound::haltAll() {
  if (state_ != State::Open) return;
  DeviceLock lock(device_);
  for (Voice& v : voices_) v.sound = nullptr;
}

void MixerSound::stopAll() {
  haltAll();
}

void MixerSound::setResolver(SoundResolver resolver) {
  haltAll();
  freeCache();
  resolver_ = std::move(resolver);
}

bool MixerSound::isPlaying(const std::string& channel) const {
  if (state_ != State::Open) return false;
  DeviceLock lock(device_);
  return playing(channel) != nullptr;
}

void MixerSound::holdDecoding(bool hold) {
  holdDecoding_ = hold;
  if (decoder_) decoder_->hold(hold);
}

void MixerSound::freeCache() {
  // No voice refers to a cached sound any more (haltAll); the worker keeps the one it may be
  // decoding until its turn ends.
  if (decoder_) decoder_->clear();
  cache_.clear();
}

void MixerSound::callback(void* self, std::uint8_t* stream, int len) {
  static_cast<MixerSound*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(len) / 4);
}

// The audio thread, with the device locked.
void MixerSound::mix(std::int16_t* out, std::size_t frames) {
  while (frames > 0) {
    const std::size_t n = std::min(frames, sum_.size() / 2);
    std::fill_n(sum_.begin(), n * 2, 0);
    for (Voice& v : voices_) {
      if (!v.sound) continue;
      DecodedSound& s = *v.sound;
      const int channels = s.channels();
      std::size_t done = 0;
      while (done < n) {
        const bool complete = s.complete();  // before ready(): once complete, ready is the length
        const std::size_t ready = s.ready();
        if (v.pos >= ready) {
          if (!complete) break;  // the decoder is behind: wait for it rather than skip
          if (v.loop && ready > 0) {
            v.pos = 0;
            continue;
          }
          v.sound = nullptr;
          break;
        }
        const std::size_t k = std::min(ready - v.pos, n - done);
        const std::int16_t* src = s.samples() + v.pos * static_cast<std::size_t>(channels);
        std::int32_t* dst = sum_.data() + done * 2;
        if (channels == 1) {
          for (std::size_t i = 0; i < k; ++i) {
            const std::int32_t x = (std::int32_t{src[i]} * v.gain) >> 8;
            dst[2 * i] += x;
            dst[2 * i + 1] += x;
          }
        } else {
          for (std::size_t i = 0; i < 2 * k; ++i) dst[i] += (std::int32_t{src[i]} * v.gain) >> 8;
        }
        v.pos += k;
        done += k;
      }
      s.reached(v.pos);
    }
    for (std::size_t i = 0; i < n * 2; ++i)
      out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], -32768, 32767));
    out += n * 2;
    frames -= n;
  }
}

}  // namespace qm::sound
