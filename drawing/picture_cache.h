#pragma once
// Pictures decoded once and kept: the skins draw the same few glyphs and backgrounds on every
// repaint and hover step, and decoding them each time was most of that time.
#include <cstdint>
#include <span>

#include "drawing/image.h"

namespace drawing {

// The picture those bytes hold, decoded on first use (an empty image for bytes that do not decode).
// Pictures are told apart by their contents. A handful are kept; the reference holds until the next
// call with other bytes.
const Image& cached_picture(std::span<const uint8_t> bytes);

// The same picture scaled once to `width` x `height` pixels (high-quality), to be drawn at that size
// unscaled: shrinking a large icon on every paint was most of a paint's time. Empty for sizes that
// are not positive.
const Image& cached_picture(std::span<const uint8_t> bytes, int width, int height);

}  // namespace drawing
