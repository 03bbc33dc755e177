#pragma once
// Ogg Vorbis made from samples in memory: the sound generator's encoder, and the sound tests'.
#include <functional>
#include <string>

namespace qm::gensound {

// `frames` frames on `channels` channels at `rate` Hz, each sample `sample(channel, frame)` in
// -1..1, encoded at `quality` (variable bit rate, 0..1) as the stream `serial`. Empty when the
// encoder refuses the rate or the channels.
std::string encodeOggVorbis(int channels, int rate, float quality, long frames,
                            const std::function<float(int channel, long frame)>& sample,
                            int serial = 1);

}  // namespace qm::gensound
