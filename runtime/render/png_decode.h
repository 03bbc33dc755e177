#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qm {

// Where a picture of w x h pixels is decoded to: w * 4 bytes a row, `pitch` (at least that)
// from one row to the next; null when there is nowhere (nothing is decoded).
using PixelsFor = std::function<uint8_t*(int w, int h, int& pitch)>;

// The packer's pictures decoded straight into B, G, R, A bytes (SDL_PIXELFORMAT_BGRA32,
// unpremultiplied) where `pixelsFor` says, once the size is known: a texture's own memory, so
// there is no second copy. 1 when decoded, 0 for a PNG this does not take (libpng's general
// reading takes it; what was written where `pixelsFor` said is to be written over), -1 for a
// damaged one or nowhere to decode to (`why` says which).
int decodePackPng(std::span<const uint8_t> bytes, const PixelsFor& pixelsFor, std::string& why);

}  // namespace qm
