/*
 * Encodes samples pulled from a callback into a whole Ogg Vorbis file held in a string. Frames
 * pass in chunks through libvorbis analysis, which hands back packets; the Ogg stream gathers
 * those into pages, and the drain helper appends each finished page to the result. The three
 * header packets must go in before any audio, and a final write of zero frames closes the stream.
 */
#include "tools/gensound/ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace qm::gensound {

std::string encodeOggVorbis(int channels, int rate, float quality, long frames,
                            const std::function<float(int channel, long frame)>& sample,
                            int serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A refused setup has only the info struct to release, since nothing else exists yet; the caller
  // sees the refusal as an empty string.
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);  // a fixed serial number: the same bytes on every build
  std::string out;
  // Pageout yields a page only once enough data has gathered, which keeps page overhead low; flush
  // forces out whatever is waiting, as needed after the headers and at the end.
  auto drain = [&](bool flush) {
    ogg_page page;
    while ((flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) != 0) {
      out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
      out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  drain(true);  // the audio starts on a page of its own, as decoders expect
  constexpr long kChunk = 1024;
  for (long at = 0;; at += kChunk) {
    // With 2500 frames the passes take 1024, 1024 and 452, then 0. The pass with 0 still runs the
    // loop below, because the encoder holds back packets until it is told of the end.
    const long n = at < frames ? std::min(kChunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int c = 0; c < channels; ++c)
        for (long i = 0; i < n; ++i) buffer[c][i] = sample(c, at + i);
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0: the end of the sound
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
  // Teardown runs against the order of setup: the block and the analysis state go before the info
  // struct they were built on.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace qm::gensound
