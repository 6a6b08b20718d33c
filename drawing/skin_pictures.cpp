/*
 * Derives a skin's look from one encoded picture. average_picture_colour samples pixels for a base
 * colour. fade_picture_edges redraws the picture, blends two of its edges into a colour and
 * encodes the result as PNG. tile_picture_strip repeats the picture across a width, with every
 * second copy mirrored. Each function decodes the bytes on its own, so they share no state and can
 * be called in any order.
 */
#include "drawing/skin_pictures.h"

#include <random>

#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/linear_gradient_brush.h"

namespace drawing {
namespace {

constexpr float default_fade_share = 0.3f;
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF opaque_top_byte = 0xFF000000;

}  // namespace

COLORREF average_picture_colour(std::span<const uint8_t> picture, int samples, int right_strip, int bottom_strip) {
    const Bitmap bitmap = Bitmap::from_bytes(picture);
    const int width = bitmap.width(), height = bitmap.height();
    // With nothing to sample the result is just the top byte, and this also keeps the division by
    // samples below from seeing zero.
    if (samples <= 0 || width <= 0 || height <= 0) return opaque_top_byte;

    // A strip wider than the picture starts at column 0. For a width of 100, right_strip 30
    // samples columns 70 to 99, and right_strip 200 samples every column.
    const int first_x = right_strip > 0 ? std::max(0, width - right_strip) : 0;
    const int first_y = bottom_strip > 0 ? std::max(0, height - bottom_strip) : 0;
    std::minstd_rand generator;  // a fixed seed: the same picture always gives the same colour
    std::uniform_int_distribution<int> pick_x(first_x, width - 1), pick_y(first_y, height - 1);
    std::uint64_t red = 0, green = 0, blue = 0;
    for (int i = 0; i < samples; ++i) {
        const int x = pick_x(generator), y = pick_y(generator);
        const Argb colour = bitmap.pixel(x, y);
        red += (colour >> 16) & 0xFF;
        green += (colour >> 8) & 0xFF;
        blue += colour & 0xFF;
    }
    const auto n = static_cast<std::uint64_t>(samples);
    // Each channel is the integer mean of its samples: 2000 samples whose red adds up to 301000
    // give 150.
    return opaque_top_byte | RGB(red / n, green / n, blue / n);
}

std::vector<uint8_t> fade_picture_edges(std::span<const uint8_t> picture, COLORREF colour,
                                        std::optional<int> fade_width, bool picture_at_left) {
    const Image source = Image::from_bytes(picture);
    const int width = source.width(), height = source.height();
    if (width <= 0 || height <= 0) return {};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Without a fade width the fade covers 30 % of the width, truncated: a picture 250 pixels wide
    // fades over 75 pixels.
    const int f_pixels = fade_width.value_or(static_cast<int>(w * default_fade_share));

    Bitmap faded(width, height);
    {
        Graphics graphics(faded);
        graphics.set_compositing_quality(gp::CompositingQualityGammaCorrected);
        graphics.draw_image(source, gp::RectF(0, 0, w, h));
        if (f_pixels > 0) {
            const auto f = static_cast<float>(f_pixels);
            const Argb clear_white = argb_from_colorref(white, 0), clear = argb_from_colorref(colour, 0),
                       solid = argb_from_colorref(colour);
            // The side fade runs from transparent white at its inner edge to the solid colour at
            // the picture's outer edge. The bottom fade below runs from the transparent colour to
            // the solid colour over the last f rows.
            if (picture_at_left) {
                graphics.fill_rectangle(LinearGradientBrush({w - f, 0}, {w, 0}, clear_white, solid),
                                        gp::RectF(w - f + 1, 0, f, h));
            } else {
                graphics.fill_rectangle(LinearGradientBrush({0, 0}, {f, 0}, solid, clear_white), gp::RectF(0, 0, f, h));
            }
            graphics.fill_rectangle(LinearGradientBrush({0, h - f}, {0, h}, clear, solid),
                                    gp::RectF(0, h - f + 1, w, f));
        }
    }
    return faded.save_png();
}

Bitmap tile_picture_strip(std::span<const uint8_t> picture, int width) {
    if (width <= 0) return Bitmap();
    Bitmap tile = Bitmap::from_bytes(picture);
    const int tile_width = tile.width(), height = tile.height();
    if (tile_width <= 0 || height <= 0) return Bitmap();

    Bitmap strip(width, height);
    Graphics graphics(strip);
    // The tile is flipped after each draw, so copies at 0, tile_width and 2 × tile_width come out
    // plain, mirrored, plain. The last copy may reach past the strip's right edge, and the bitmap
    // clips it.
    for (int left = 0;; left += tile_width) {
        graphics.draw_image(tile, static_cast<float>(left), 0);
        if (left + tile_width >= width) break;
        tile.rotate_flip(gp::RotateNoneFlipX);
    }
    return strip;
}

}  // namespace drawing
