#pragma once
// The skin's base colour and look come from one picture: its average colour continues the picture's
// tones in the window's background; a picture shown at its natural size in a corner has two edges
// faded into that colour; a picture narrower than the window is tiled with mirrored copies.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drawing/bitmap.h"

namespace drawing {

// The number of pixels sampled for a picture's average colour: enough for a steady colour, and the
// same cost for a large picture as for a small one.
inline constexpr int average_colour_samples = 2000;

// The average of `samples` pseudo-random pixels as a COLORREF with 0xFF in its top byte; only the
// last `right_strip` columns and `bottom_strip` rows when those are positive. An undecodable picture
// gives 0xFF000000.
COLORREF average_picture_colour(std::span<const uint8_t> picture, int samples = average_colour_samples,
                                int right_strip = 0, int bottom_strip = 0);

// The picture as PNG bytes with its bottom edge and its right edge (picture at the left, mode 0) or
// its left edge (picture at the right, mode 1) faded into `colour` over `fade_width` pixels (by
// default 30 % of the picture's width). Empty bytes for an undecodable picture.
std::vector<uint8_t> fade_picture_edges(std::span<const uint8_t> picture, COLORREF colour,
                                        std::optional<int> fade_width = std::nullopt, bool picture_at_left = true);

// A strip `width` pixels wide and as high as the picture, of copies of the picture that alternate
// with its mirror image, so that neighbours meet at matching edges. Empty for a width that is not
// positive or an undecodable picture.
Bitmap tile_picture_strip(std::span<const uint8_t> picture, int width);

}  // namespace drawing
