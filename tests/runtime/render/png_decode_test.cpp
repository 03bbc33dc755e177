// The packer's pictures read straight into pixels, against libpng's general reading of the same
// files: every row filter, image data split over several chunks, rows further apart than a row,
// and what is left to the general reading.
#include "runtime/render/png_decode.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "tests/runtime/render/png_writer.h"

namespace qm {
namespace {

struct Picture {
  int w, h;
  bool palette;
  std::vector<uint8_t> rgba;   // R, G, B, A
  std::vector<uint8_t> index;  // for a palette picture
  std::vector<png_color> colours;
  std::vector<uint8_t> alphas;
};

// A picture with smooth runs and edges, so every filter has something to do.
Picture picture(int w, int h, bool palette) {
  Picture p{w, h, palette, std::vector<uint8_t>(size_t(w) * h * 4), {}, {}, {}};
  if (palette) {
    for (int i = 0; i < 40; ++i) {
      p.colours.push_back({uint8_t(i * 6), uint8_t(255 - i * 3), uint8_t(i * 17)});
      p.alphas.push_back(i == 0 ? 0 : i < 5 ? uint8_t(i * 50) : 255);
    }
    p.index.resize(size_t(w) * h);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgba[(size_t(y) * w + x) * 4];
      if (palette) {
        const int i = (x / 3 + y / 2 + (x * y) % 7) % 40;
        p.index[size_t(y) * w + x] = uint8_t(i);
        px[0] = p.colours[i].red, px[1] = p.colours[i].green, px[2] = p.colours[i].blue;
        px[3] = p.alphas[i];
      } else {
        px[0] = uint8_t(x * 5 + y), px[1] = uint8_t(y * 9), px[2] = uint8_t((x ^ y) * 3);
        px[3] = x < 4 ? 0 : uint8_t(128 + (x + y) % 128);
      }
    }
  return p;
}

// Written by libpng with one row filter (PNG_FILTER_NONE .. PNG_FILTER_PAETH, or all, which
// libpng picks from row by row) and its image data in chunks of `chunk` bytes.
std::vector<uint8_t> written(const Picture& p, int filters, size_t chunk) {
  test::PngLayout l;
  l.w = p.w, l.h = p.h, l.filters = filters, l.chunk = chunk;
  if (p.palette) {
    l.colour = PNG_COLOR_TYPE_PALETTE;
    l.palette = p.colours;
    l.alphas = p.alphas;
  }
  return test::writePng(l, p.palette ? p.index.data() : p.rgba.data());
}

// libpng's general reading of a file, B, G, R, A.
std::vector<uint8_t> generalRead(const std::vector<uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
  return out;
}

// Decoded into rows `pad` bytes further apart than a row; the padding must stay untouched.
int decoded(const std::vector<uint8_t>& file, int pad, std::vector<uint8_t>& pixels, int& w, int& h,
            std::string& why) {
  std::vector<uint8_t> memory;
  const int result = decodePackPng(
      file,
      [&](int width, int height, int& pitch) {
        w = width, h = height;
        pitch = width * 4 + pad;
        memory.assign(size_t(pitch) * height, 0xEE);
        return memory.data();
      },
      why);
  pixels.clear();
  for (int y = 0; y < h && !memory.empty(); ++y) {
    const uint8_t* row = memory.data() + size_t(y) * (w * 4 + pad);
    pixels.insert(pixels.end(), row, row + w * 4);
    for (int k = 0; k < pad; ++k) EXPECT_EQ(row[w * 4 + k], 0xEE) << "row " << y;
  }
  return result;
}

TEST(PackPng, EveryFilterAndChunkingDecodesAsLibpngReadsIt) {
  struct Case {
    bool palette;
    int filters;
    size_t chunk;
    const char* what;
  } table[] = {
      {false, PNG_FILTER_NONE, 8192, "RGBA, no filter"},
      {false, PNG_FILTER_SUB, 8192, "RGBA, sub"},
      {false, PNG_FILTER_UP, 8192, "RGBA, up"},
      {false, PNG_FILTER_AVG, 8192, "RGBA, average"},
      {false, PNG_FILTER_PAETH, 8192, "RGBA, Paeth"},
      {false, PNG_ALL_FILTERS, 64, "RGBA, mixed filters, many chunks"},
      {true, PNG_FILTER_NONE, 8192, "palette"},
      {true, PNG_ALL_FILTERS, 50, "palette, mixed filters, many chunks"},
  };
  for (const auto& tc : table) {
    SCOPED_TRACE(tc.what);
    const Picture p = picture(37, 23, tc.palette);
    const auto file = written(p, tc.filters, tc.chunk);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    std::string why;
    ASSERT_EQ(decoded(file, 12, pixels, w, h, why), 1) << why;
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(pixels, generalRead(file));
  }
  // Rows of more than the few megabytes kept from one picture to the next, then a small one.
  for (const auto& [w, h] : {std::pair{1100, 1000}, std::pair{37, 23}}) {
    const auto file = written(picture(w, h, false), PNG_ALL_FILTERS, 8192);
    std::vector<uint8_t> pixels;
    int dw = 0, dh = 0;
    std::string why;
    ASSERT_EQ(decoded(file, 0, pixels, dw, dh, why), 1) << why;
    EXPECT_EQ(pixels, generalRead(file)) << w << " x " << h;
  }
}

// The file's chunks before its image data, then `zlibData` as its one IDAT chunk, then IEND.
std::vector<uint8_t> withImageData(const std::vector<uint8_t>& file,
                                   const std::vector<uint8_t>& zlibData) {
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);
  auto chunk = [&](const char* type, const uint8_t* data, size_t n) {
    for (int k = 3; k >= 0; --k) out.push_back(uint8_t(n >> (8 * k)));
    const size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    const uLong crc = crc32(0, out.data() + from, uInt(n + 4));
    for (int k = 3; k >= 0; --k) out.push_back(uint8_t(crc >> (8 * k)));
  };
  for (size_t at = 8; at + 8 <= file.size();) {
    const size_t n = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 |
                     size_t(file[at + 2]) << 8 | file[at + 3];
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) break;
    out.insert(out.end(), file.begin() + long(at), file.begin() + long(at + 12 + n));
    at += 12 + n;
  }
  chunk("IDAT", zlibData.data(), zlibData.size());
  chunk("IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> compressed(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, raw.data(), uLong(raw.size())), Z_OK);
  out.resize(size);
  return out;
}

// Anything the fast reading cannot make a whole picture of is handed back (0), so libpng's
// general reading judges it and says what is wrong; nothing is read or written out of bounds.
TEST(PackPng, WhatItCannotReadWholeIsLeftToTheGeneralReading) {
  const Picture p = picture(16, 8, false);
  const auto file = written(p, PNG_FILTER_UP, 8192);
  std::vector<uint8_t> rows;  // unfiltered rows, as the file's image data holds them
  for (int y = 0; y < 8; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), p.rgba.begin() + y * 64, p.rgba.begin() + (y + 1) * 64);
  }
  ASSERT_EQ(generalRead(withImageData(file, compressed(rows))), generalRead(file));

  std::vector<uint8_t> unknownFilter = rows, shortRows = rows, longRows = rows;
  unknownFilter[65] = 7;  // the second row's filter
  shortRows.resize(rows.size() - 10);
  longRows.resize(rows.size() + 65, 0);
  std::vector<uint8_t> cut = compressed(rows);
  cut.resize(cut.size() / 2);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } table[] = {
      {"an unknown row filter", withImageData(file, compressed(unknownFilter))},
      {"rows short of the picture", withImageData(file, compressed(shortRows))},
      {"rows past the picture", withImageData(file, compressed(longRows))},
      {"image data cut short", withImageData(file, cut)},
      {"the file cut in its image data", {file.begin(), file.end() - 40}},
  };
  for (const auto& tc : table) {
    SCOPED_TRACE(tc.what);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    std::string why;
    EXPECT_EQ(decoded(tc.file, 0, pixels, w, h, why), 0);
  }
}

}  // namespace
}  // namespace qm
