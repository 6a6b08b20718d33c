#pragma once
// Pixel probes for drawing tests: colour channels, closeness and counts of ink.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drawing/bitmap.h"
#include "drawing/graphics.h"

inline int alpha_of(Argb c) { return static_cast<int>(c >> 24); }
inline int red_of(Argb c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int green_of(Argb c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int blue_of(Argb c) { return static_cast<int>(c & 0xFF); }

// Every channel within `tolerance` of the expected one.
inline bool near_colour(Argb actual, Argb expected, int tolerance) {
    return std::abs(alpha_of(actual) - alpha_of(expected)) <= tolerance &&
           std::abs(red_of(actual) - red_of(expected)) <= tolerance &&
           std::abs(green_of(actual) - green_of(expected)) <= tolerance &&
           std::abs(blue_of(actual) - blue_of(expected)) <= tolerance;
}

// Pixels in (x, y, width, height) whose colour is more than `tolerance` away from `background`.
inline int ink_pixels(const drawing::Bitmap& bitmap, int x, int y, int width, int height, Argb background,
                      int tolerance = 40) {
    int ink = 0;
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
            if (!near_colour(bitmap.pixel(px, py), background, tolerance)) ++ink;
    return ink;
}

inline int ink_pixels(const drawing::Bitmap& bitmap, Argb background, int tolerance = 40) {
    return ink_pixels(bitmap, 0, 0, bitmap.width(), bitmap.height(), background, tolerance);
}

// Pixels close to `colour`.
inline int pixels_near(const drawing::Bitmap& bitmap, Argb colour, int tolerance) {
    int count = 0;
    for (int py = 0; py < bitmap.height(); ++py)
        for (int px = 0; px < bitmap.width(); ++px)
            if (near_colour(bitmap.pixel(px, py), colour, tolerance)) ++count;
    return count;
}

// A bitmap cleared to one colour.
inline drawing::Bitmap filled_bitmap(int width, int height, Argb colour) {
    drawing::Bitmap bitmap(width, height);
    drawing::Graphics(bitmap).clear(colour);
    return bitmap;
}

inline std::vector<uint8_t> solid_png(int width, int height, Argb colour) {
    return filled_bitmap(width, height, colour).save_png();
}
