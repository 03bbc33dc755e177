#pragma once
// A sound's samples at the mixer's rate, 16-bit, mono or stereo as the file is. An Ogg Vorbis file
// at the mixer's rate (every sound the game makes) is decoded a piece at a time: the audio thread
// plays what is ready while a worker decodes ahead of the furthest voice, so a sound costs only
// what is heard of it and nothing is decoded before it is first played. Anything else (WAV, another
// rate, more than two channels) is decoded and converted whole when opened.
//
// Threads: open() on any thread; then decodeMore() on one thread at a time (the worker), the
// readers (ready, complete, samples, reached) on any.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qm::sound {

class DecodedSound {
 public:
  // The bytes of an Ogg Vorbis or WAV file for a mixer at `rate` Hz; null when they do not decode.
  static std::unique_ptr<DecodedSound> open(std::vector<std::uint8_t> bytes, int rate);
  ~DecodedSound();
  DecodedSound(const DecodedSound&) = delete;
  DecodedSound& operator=(const DecodedSound&) = delete;

  int channels() const { return channels_; }
  // Every frame is decoded; ready() is then the sound's length.
  bool complete() const { return complete_.load(std::memory_order_acquire); }
  // Frames decoded so far, from the start; samples() up to there may be read.
  std::size_t ready() const { return ready_.load(std::memory_order_acquire); }
  const std::int16_t* samples() const { return samples_.data(); }

  // Decodes about `frames` more frames; returns complete(). A file that turns out broken part way
  // ends where it broke.
  bool decodeMore(std::size_t frames);
  // Decodes the rest at once.
  void decodeAll();

  // The furthest frame any voice has played to (set by the audio thread): the worker keeps the
  // decoding ahead of it.
  void reached(std::size_t frame) {
    if (frame > reached_.load(std::memory_order_relaxed))
      reached_.store(frame, std::memory_order_relaxed);
    heard_.store(heard_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  // Counts the audio thread's turns that played it: unchanged while no voice plays it.
  std::uint64_t heard() const { return heard_.load(std::memory_order_relaxed); }
  // Frames decoded past the furthest voice.
  std::size_t ahead() const {
    const std::size_t r = ready(), at = reached_.load(std::memory_order_relaxed);
    return r > at ? r - at : 0;
  }

 private:
  struct Vorbis;
  DecodedSound() = default;
  void finish(std::size_t frames);

  int channels_ = 1;
  // Sized once to the whole sound before any of it is shared, so the audio thread never sees it
  // move.
  std::vector<std::int16_t> samples_;
  std::atomic<std::size_t> ready_{0};
  std::atomic<bool> complete_{false};
  std::atomic<std::size_t> reached_{0};
  std::atomic<std::uint64_t> heard_{0};
  std::unique_ptr<Vorbis> vorbis_;  // the open stream while decoding goes on
};

}  // namespace qm::sound
