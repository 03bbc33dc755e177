// PNG files written by libpng for the render tests, with the layout a test needs.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace qm::test {

struct PngLayout {
  int w = 0, h = 0;
  int colour = PNG_COLOR_TYPE_RGB_ALPHA;  // or PNG_COLOR_TYPE_PALETTE, one index a byte
  int interlace = PNG_INTERLACE_NONE;
  int filters = PNG_ALL_FILTERS;  // the row filters libpng may pick from
  size_t chunk = 8192;            // bytes of image data an IDAT chunk
  std::vector<png_color> palette;
  std::vector<uint8_t> alphas;  // the palette's, when not all opaque
};

// `rows`: h rows of w pixels (R, G, B, A) or palette indices, one after the other.
inline std::vector<uint8_t> writePng(const PngLayout& l, const uint8_t* rows) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(l.w), png_uint_32(l.h), 8, l.colour, l.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!l.palette.empty()) png_set_PLTE(png, info, l.palette.data(), int(l.palette.size()));
  if (!l.alphas.empty()) png_set_tRNS(png, info, l.alphas.data(), int(l.alphas.size()), nullptr);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, l.filters);
  png_set_compression_buffer_size(png, l.chunk);
  png_write_info(png, info);
  const size_t stride = size_t(l.w) * (l.colour == PNG_COLOR_TYPE_PALETTE ? 1 : 4);
  std::vector<png_bytep> pointers(size_t(l.h));
  for (int y = 0; y < l.h; ++y) pointers[y] = const_cast<png_bytep>(rows + y * stride);
  png_write_image(png, pointers.data());  // every pass of an interlaced one
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace qm::test
