/*
 * Turns the bytes of a sound file into 16-bit samples, by one of two routes chosen in open(). A
 * Vorbis stream that already has the wanted rate and at most two channels gets its full buffer at
 * once but no samples yet; decodeMore() then fills it from the front and publishes progress
 * through ready_. Everything else is decoded in open(), passed through convert() and finished
 * before it is returned. Both routes end in finish(), which drops the stream and marks the sound
 * complete.
 */
#include "runtime/sound/decoded_sound.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace qm::sound {

namespace {

// No sound of the game's is longer than half a minute; a header claiming hours is not believed.
constexpr std::int64_t kMaxSeconds = 600;

// Gaps in a stream (lost or damaged pages) are skipped, but a stream of nothing else ends.
constexpr int kMaxHoles = 64;

// Given to ov_read so that its samples come out in the machine's own byte order and can be used as
// int16_t directly.
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

}  // namespace

// An Ogg stream read from memory. The library keeps a pointer to this object for its callbacks, so
// it must stay at one address while open; DecodedSound therefore holds it by pointer. pos stays
// within 0 and bytes.size().
struct DecodedSound::Vorbis {
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
  long rate = 0;
  OggVorbis_File file{};
  bool opened = false;
  ~Vorbis() {
    if (opened) ov_clear(&file);
  }

  // Works like fread: it returns whole items, fewer near the end and 0 at the end. With 100 bytes
  // left, a request for 8500 items of size 1 returns 100.
  static std::size_t read(void* to, std::size_t size, std::size_t count, void* self) {
    auto* v = static_cast<Vorbis*>(self);
    if (size == 0) return 0;
    const std::size_t n = std::min(count, (v->bytes.size() - v->pos) / size);
    std::memcpy(to, v->bytes.data() + v->pos, n * size);
    v->pos += n * size;
    return n;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* v = static_cast<Vorbis*>(self);
    const auto size = static_cast<ogg_int64_t>(v->bytes.size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(v->pos);
    if (whence == SEEK_END) to += size;
    // The position just past the last byte is allowed, as the library seeks there to learn the
    // length.
    if (to < 0 || to > size) return -1;
    v->pos = static_cast<std::size_t>(to);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<Vorbis*>(self)->pos); }

  bool open() {
    // There is no close callback because the bytes belong to this object. ov_clear runs only after
    // a successful open.
    const ov_callbacks callbacks{&Vorbis::read, &Vorbis::seek, nullptr, &Vorbis::tell};
    opened = ov_open_callbacks(this, &file, nullptr, 0, callbacks) == 0;
    return opened;
  }
};

// Defined here because destroying vorbis_ needs the full Vorbis type, which the header only
// declares.
DecodedSound::~DecodedSound() = default;

namespace {

// Converts whole PCM to 16-bit at rate, keeping mono or stereo (more channels are mixed down to
// two). Empty on failure.
std::vector<std::int16_t> convert(const void* data, std::size_t bytes, SDL_AudioFormat format,
                                  int channels, int from, int rate, int& outChannels) {
  outChannels = std::min(channels, 2);
  if (format == AUDIO_S16SYS && channels == outChannels && from == rate) {
    std::vector<std::int16_t> out(bytes / 2);
    std::memcpy(out.data(), data, out.size() * 2);
    return out;
  }
  std::vector<std::int16_t> out;
  SDL_AudioCVT cvt;
  // SDL takes the length as an int and may need len_mult times the input as working space, so
  // input whose working size would pass INT32_MAX is refused.
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), from, AUDIO_S16SYS,
                        static_cast<Uint8>(outChannels), rate) < 0 ||
      bytes > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1)))
    return out;
  // Converted in place in a buffer large enough for every step.
  std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), data, bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt <= 0) return out;
  out.resize(static_cast<std::size_t>(cvt.len_cvt) / 2);
  std::memcpy(out.data(), buffer.data(), out.size() * 2);
  return out;
}

}  // namespace

std::unique_ptr<DecodedSound> DecodedSound::open(std::vector<std::uint8_t> bytes, int rate) {
  std::unique_ptr<DecodedSound> s(new DecodedSound());
  if (rate <= 0 || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    auto v = std::make_unique<Vorbis>();
    v->bytes = std::move(bytes);
    if (!v->open()) return nullptr;
    const vorbis_info* info = ov_info(&v->file, -1);
    if (!info || info->channels < 1) return nullptr;
    const ogg_int64_t total = ov_pcm_total(&v->file, -1);
    // At 44100 Hz the cap is 600 * 44100 = 26460000 frames. A negative total, the library's error
    // value, does not fit either and leads to the whole decode below.
    const bool fits = total > 0 && total <= kMaxSeconds * info->rate;
    if (info->rate == rate && info->channels <= 2 && fits) {
      // The game's own kind: decoded as it plays.
      s->channels_ = info->channels;
      v->rate = info->rate;
      // Sized from the stream's own total and not resized afterwards, since readers keep pointers
      // into it. ready_ is still 0, so none of it counts as decoded.
      s->samples_.resize(static_cast<std::size_t>(total) *
                         static_cast<std::size_t>(info->channels));
      s->vorbis_ = std::move(v);
      return s;
    }
    // Another rate or layout: decoded and converted now.
    const int channels = info->channels, from = static_cast<int>(info->rate);
    const std::size_t limit = static_cast<std::size_t>(kMaxSeconds * from * channels);
    std::vector<std::int16_t> pcm;
    std::vector<char> chunk(8192);
    int link = 0;
    for (int holes = 0;;) {
      const long n =
          ov_read(&v->file, chunk.data(), static_cast<int>(chunk.size()), kBigEndian, 2, 1, &link);
      if (n == OV_HOLE && ++holes < kMaxHoles) continue;
      if (n <= 0) break;
      const vorbis_info* now = ov_info(&v->file, link);
      // One conversion covers the whole buffer, so a chained stream that changes rate or channels
      // ends the sound at that point.
      if (!now || now->channels != channels || now->rate != info->rate) break;
      const std::size_t at = pcm.size();
      pcm.resize(at + static_cast<std::size_t>(n) / 2);
      std::memcpy(pcm.data() + at, chunk.data(), static_cast<std::size_t>(n) / 2 * 2);
      // Checked after appending, so the result can pass the limit by up to one chunk (4096
      // samples). A longer stream is cut, not refused.
      if (pcm.size() > limit) break;
    }
    if (pcm.empty()) return nullptr;
    s->samples_ =
        convert(pcm.data(), pcm.size() * 2, AUDIO_S16SYS, channels, from, rate, s->channels_);
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, also on failure. buf is SDL's own and can be freed once convert()
    // has copied from it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return nullptr;
    s->samples_ = convert(buf, len, spec.format, spec.channels, spec.freq, rate, s->channels_);
    SDL_FreeWAV(buf);
  }
  if (s->samples_.empty()) return nullptr;
  s->finish(s->samples_.size() / static_cast<std::size_t>(s->channels_));
  return s;
}

// Each call either publishes at least one more frame or finishes the sound, which is what lets
// decodeAll() loop until it returns true. After finish() there is no stream left, hence the early
// return.
bool DecodedSound::decodeMore(std::size_t frames) {
  if (complete()) return true;
  const std::size_t capacity = samples_.size() / static_cast<std::size_t>(channels_);
  // Relaxed is enough, as only the decoding thread writes ready_.
  std::size_t done = ready_.load(std::memory_order_relaxed);
  const std::size_t until = std::min(capacity, done + std::max<std::size_t>(frames, 1));
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
  bool ended = false;
  for (int holes = 0; done < until;) {
    int link = 0;
    // In bytes: 2048 stereo frames leave room for 2048 * 4 = 8192. ov_read often returns less than
    // asked, so the loop goes on until `until` is reached.
    const std::size_t room = (until - done) * frameBytes;
    const long n =
        ov_read(&vorbis_->file, reinterpret_cast<char*>(samples_.data() + done * channels_),
                static_cast<int>(std::min<std::size_t>(room, 1 << 20)), kBigEndian, 2, 1, &link);
    if (n == OV_HOLE && ++holes < kMaxHoles) continue;  // a gap in the stream: it goes on after it
    const vorbis_info* now = n > 0 ? ov_info(&vorbis_->file, link) : nullptr;
    if (!now || now->channels != channels_ || now->rate != vorbis_->rate) {
      ended = true;  // the end, an error, or a chained stream of another layout
      break;
    }
    done += static_cast<std::size_t>(n) / frameBytes;
    // Stored after the samples are written; the release pairs with the acquire in ready(), so a
    // reader that sees the new count also sees those samples.
    ready_.store(done, std::memory_order_release);
  }
  // If the stream ends early, the frames decoded so far become the length; the unused tail of
  // samples_ stays allocated but is not counted.
  if (ended || done >= capacity) finish(done);
  return complete();
}

void DecodedSound::decodeAll() {
  while (!decodeMore(std::size_t{1} << 16)) {
  }
}

// The final ready_ must be stored before complete_. The mixer loads them in the opposite order, so
// once it sees complete it also sees the true length; otherwise it could end a voice too early.
void DecodedSound::finish(std::size_t frames) {
  vorbis_.reset();
  ready_.store(frames, std::memory_order_release);
  complete_.store(true, std::memory_order_release);
}

}  // namespace qm::sound
