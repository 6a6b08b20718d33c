#pragma once
// The skins keep colours as COLORREF (0x00BBGGRR) with a separate alpha; GDI+ takes ARGB (0xAARRGGBB).
#include <windows.h>

#include <algorithm>

#include "drawing/gdiplus_api.h"

namespace drawing {

inline constexpr int opaque_alpha = 255;

// The colour with `alpha` (clamped to 0..255) when use_alpha is true, else opaque: the flag, not the
// alpha, decides opacity.
constexpr Argb argb_from_colorref(COLORREF colour, int alpha = opaque_alpha, bool use_alpha = true) {
    const Argb a = use_alpha ? static_cast<Argb>(std::clamp(alpha, 0, opaque_alpha)) : opaque_alpha;
    const Argb red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return a << 24 | red << 16 | green << 8 | blue;
}

}  // namespace drawing
