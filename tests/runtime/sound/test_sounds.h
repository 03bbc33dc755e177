#pragma once
// Small sound files made in memory for the sound tests: a square-wave WAV and a sine in Ogg Vorbis.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::vector<std::uint8_t> out;
  auto drain = [&](bool flush) {
    ogg_page page;
    while ((flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) != 0) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  drain(true);
  constexpr long kChunk = 1024;
  for (long at = 0;; at += kChunk) {
    const long n = at < frames ? std::min(kChunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int c = 0; c < channels; ++c)
        for (long i = 0; i < n; ++i)
          buffer[c][i] =
              0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440 * (at + i) / rate));
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        drain(false);
      }
    }
    if (n == 0) break;
  }
  drain(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace qm::sound::testing
