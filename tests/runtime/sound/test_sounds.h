#pragma once
// Small sound files made in memory for the sound tests: a square-wave WAV and a sine in Ogg Vorbis.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gensound/ogg_vorbis.h"

namespace qm::sound::testing {

// Mono 16-bit PCM WAV of a square wave at `rate` Hz.
inline std::vector<std::uint8_t> tinyWav(int samples = 800, std::uint32_t rate = 8000) {
  auto put32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
  };
  auto put16 = [](std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
  std::vector<std::uint8_t> v;
  for (char c : std::string("RIFF")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, 16);
  put16(v, 1);  // PCM
  put16(v, 1);  // mono
  put32(v, rate);
  put32(v, rate * 2);
  put16(v, 2);
  put16(v, 16);
  for (char c : std::string("data")) v.push_back(static_cast<std::uint8_t>(c));
  put32(v, dataBytes);
  for (int i = 0; i < samples; ++i) put16(v, (i / 20) % 2 ? 0x2000 : 0xE000);
  return v;
}

// `frames` frames of a 440 Hz sine at half scale in Ogg Vorbis, on every channel.
inline std::vector<std::uint8_t> tinyOgg(long frames, int rate = 22050, int channels = 1) {
  const std::string ogg = gensound::encodeOggVorbis(
      channels, rate, 0.4f, frames,
      [rate](int, long i) {
        return 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440 * i / rate));
      },
      7);
  return {ogg.begin(), ogg.end()};
}

}  // namespace qm::sound::testing
