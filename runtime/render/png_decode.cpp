#include "runtime/render/png_decode.h"

#include <libdeflate.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace qm {

namespace {

struct PngSource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  std::string* why = nullptr;
};

void pngFailed(png_structp png, png_const_charp msg) {
  *static_cast<PngSource*>(png_get_error_ptr(png))->why = msg;
  png_longjmp(png, 1);
}
void pngWarned(png_structp, png_const_charp) {}
void pngRead(png_structp png, png_bytep out, size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->bytes.size() - src->at) png_error(png, "the file ends early");
  std::memcpy(out, src->bytes.data() + src->at, n);
  src->at += n;
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The image data: the IDAT chunks from `at`, where libpng stops reading the chunks before it (it
// has read the first one's length and type). One chunk is used in place; several are joined.
// Empty when they run past the file.
std::span<const uint8_t> imageData(std::span<const uint8_t> file, size_t at,
                                   std::vector<uint8_t>& joined) {
  if (at < 8 || at > file.size() || std::memcmp(file.data() + at - 4, "IDAT", 4) != 0) return {};
  std::span<const uint8_t> first;
  for (size_t length = bigEndian32(file.data() + at - 8);;) {
    if (length > file.size() - at) return {};
    const auto data = file.subspan(at, length);
    if (first.empty() && joined.empty())
      first = data;
    else {
      if (joined.empty()) joined.assign(first.begin(), first.end());
      joined.insert(joined.end(), data.begin(), data.end());
    }
    at += length + 4;  // and its CRC, which the pack's signed hash covers
    if (file.size() - std::min(at, file.size()) < 8 ||
        std::memcmp(file.data() + at + 4, "IDAT", 4) != 0)
      break;
    length = bigEndian32(file.data() + at);
    at += 8;
  }
  return joined.empty() ? first : std::span<const uint8_t>(joined);
}

// Undoes a row's filter in place; `prev` is the row above, unfiltered (zeros above the first).
// False for a filter PNG does not have.
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* prev, size_t n, size_t bpp) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (prev[i] >> 1));
      for (size_t i = bpp; i < n; ++i)
        row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + prev[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        row[i] = static_cast<uint8_t>(row[i] + pred);
      }
      return true;
    default:
      return false;
  }
}

// The inflated rows, in memory kept from one picture to the next up to a few megabytes: fresh
// memory costs a page fault every 4 KB touched, as much as inflating into it. A larger picture's
// rows are in `owned`, freed with it.
uint8_t* scratch(size_t size, std::unique_ptr<uint8_t[]>& owned) {
  constexpr size_t kKept = size_t{4} << 20;
  if (size > kKept) {
    owned = std::make_unique_for_overwrite<uint8_t[]>(size);
    return owned.get();
  }
  thread_local std::unique_ptr<uint8_t[]> kept;
  thread_local size_t keptSize = 0;
  if (size > keptSize) {
    kept = std::make_unique_for_overwrite<uint8_t[]>(size);
    keptSize = size;
  }
  return kept.get();
}

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

// The packer's pictures are 8-bit palette PNGs (quantised) or 8-bit RGBA ones (where that would
// show). libpng reads the chunks before the image data; libdeflate inflates the data at once:
// Debian's zlib, which libpng inflates with, takes ten to twenty times as long over the long runs
// of these flat pictures. The rows are then unfiltered in place and turned into pixels: a
// palette row through a table of the palette's BGRA pixels, an RGBA row with its red and blue
// swapped. Palettes of fewer than 8 bits an index are read by libpng, row by row. The zlib and
// chunk checksums are not checked: the pack's signed hashes cover every byte.
int decodePackPng(std::span<const uint8_t> bytes, const PixelsFor& pixelsFor, std::string& why) {
  PngSource src{bytes, 0, &why};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngFailed, pngWarned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return 0;
  }
  // Nothing below needs destroying but libpng's own structs, which both ways out free.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  png_set_read_fn(png, &src, pngRead);
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  png_fixed_point gamma = 0;
  // A stated gamma other than sRGB's is corrected by the general path.
  const bool srgb = !png_get_gAMA_fixed(png, info, &gamma) || std::abs(gamma - 45455) < 500;
  png_colorp palette = nullptr;
  int colours = 0;
  const bool rgba = colour == PNG_COLOR_TYPE_RGB_ALPHA && depth == 8;
  if (interlace != PNG_INTERLACE_NONE || !srgb ||
      !(rgba ||
        (colour == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &colours)))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  uint32_t table[256] = {};  // an index past the palette is transparent
  if (!rgba) {
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    for (int i = 0; i < colours && i < 256; ++i) {
      const uint32_t a = i < alphas ? alpha[i] : 255;
      table[i] = a << 24 | uint32_t{palette[i].red} << 16 | uint32_t{palette[i].green} << 8 |
                 palette[i].blue;  // B, G, R, A in memory
    }
  }
  const size_t bpp = rgba ? 4 : 1, stride = size_t{width} * bpp;
  int pitch = 0;
  uint8_t* pixels = pixelsFor(static_cast<int>(width), static_cast<int>(height), pitch);
  if (!pixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = "no memory for its pixels";
    return -1;
  }

  if (depth == 8) {
    std::vector<uint8_t> joined;
    const auto data = imageData(bytes, src.at, joined);
    png_destroy_read_struct(&png, &info, nullptr);
    // What this does not take (data cut short, inflating to another size, an unknown filter)
    // is left to libpng's general reading, which says what is wrong with it.
    if (data.empty()) return 0;
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) return 0;
    const size_t rawSize = (stride + 1) * height;
    std::unique_ptr<uint8_t[]> large;
    uint8_t* raw = scratch(rawSize, large);
    if (libdeflate_zlib_decompress(inflater.get(), data.data(), data.size(), raw, rawSize,
                                   nullptr) != LIBDEFLATE_SUCCESS)
      return 0;
    const std::vector<uint8_t> zeros(stride, 0);
    const uint8_t* prev = zeros.data();
    for (png_uint_32 y = 0; y < height; ++y) {
      uint8_t* row = raw + y * (stride + 1);
      if (!unfilter(row[0], row + 1, prev, stride, bpp)) return 0;
      prev = row + 1;
      uint8_t* out = pixels + size_t{y} * pitch;
      if (rgba) {
        for (png_uint_32 x = 0; x < width; ++x) {
          uint32_t px;
          std::memcpy(&px, row + 1 + size_t{x} * 4, 4);  // R, G, B, A in memory
          px = (px & 0xFF00FF00u) | (px >> 16 & 0xFFu) | (px & 0xFFu) << 16;
          std::memcpy(out + size_t{x} * 4, &px, 4);
        }
      } else {
        for (png_uint_32 x = 0; x < width; ++x)
          std::memcpy(out + size_t{x} * 4, &table[row[1 + x]], 4);
      }
    }
    return 1;
  }

  png_set_packing(png);  // one index a byte
  png_read_update_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y) {
    // The row's indices land in the last quarter of its pixels, each read before its pixel (at
    // four times its offset from the row's start) can overwrite it.
    uint8_t* row = pixels + size_t{y} * pitch;
    uint8_t* indices = row + size_t{width} * 3;
    png_read_row(png, indices, nullptr);
    for (png_uint_32 x = 0; x < width; ++x) std::memcpy(row + size_t{x} * 4, &table[indices[x]], 4);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 1;
}

}  // namespace qm
