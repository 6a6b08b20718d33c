#pragma once
// A picture whose pixels the program makes, reads and writes: a blank surface to draw on, a decoded
// picture, or a copy of a GDI bitmap. An Image with more operations.
#include "core/platform/gdi_owners.h"
#include "drawing/image.h"

namespace drawing {

// 32-bit ARGB with premultiplied alpha: the format GDI+ composites fastest.
inline constexpr gp::PixelFormat default_pixel_format = PixelFormat32bppPARGB;

class Bitmap : public Image {
public:
    Bitmap() = default;
    // A blank (transparent black) bitmap. Zero or negative sizes make none: the object stays empty.
    Bitmap(int width, int height, gp::PixelFormat format = default_pixel_format);

    // Decodes bytes into a bitmap; empty when they cannot be decoded.
    static Bitmap from_bytes(std::span<const uint8_t> bytes);
    // A copy of a GDI bitmap (the caller keeps owning it).
    static Bitmap from_hbitmap(HBITMAP source, HPALETTE palette = nullptr);
    static Bitmap from_hicon(HICON source);

    // A GDI bitmap of these pixels over a background colour; the caller owns it.
    UniqueBitmap to_hbitmap(Argb background) const;

    // The pixel's colour (non-premultiplied ARGB); 0 with a failure status outside the bitmap.
    Argb pixel(int x, int y) const;
    bool set_pixel(int x, int y, Argb colour);
    bool rotate_flip(gp::RotateFlipType how);

private:
    gp::GpBitmap* bitmap() const { return static_cast<gp::GpBitmap*>(handle()); }
};

}  // namespace drawing
