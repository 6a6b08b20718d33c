/*
 * Wraps a GDI+ bitmap. Each constructor and factory makes one flat create call, then hands its
 * status and handle to take, so a failure leaves the object empty with the status recorded. The
 * pixel and conversion methods pass their status through record_status and report failure through
 * their return value.
 */
#include "drawing/bitmap.h"

namespace drawing {

Bitmap::Bitmap(int width, int height, gp::PixelFormat format) {
    if (width <= 0 || height <= 0) {
        take(gp::InvalidParameter, nullptr);
        return;
    }
    gp::GpBitmap* native = nullptr;
    // Stride 0 with no scan0 buffer lets GDI+ allocate and own the pixels itself.
    const gp::Status made = gpflat::GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &native);
    take(made, native);
}

Bitmap Bitmap::from_bytes(std::span<const uint8_t> bytes) {
    Bitmap bitmap;
    bitmap.decode_from(bytes, true);
    return bitmap;
}

Bitmap Bitmap::from_hbitmap(HBITMAP source, HPALETTE palette) {
    Bitmap bitmap;
    gp::GpBitmap* native = nullptr;
    const gp::Status made = gpflat::GdipCreateBitmapFromHBITMAP(source, palette, &native);
    bitmap.take(made, native);
    return bitmap;
}

Bitmap Bitmap::from_hicon(HICON source) {
    Bitmap bitmap;
    gp::GpBitmap* native = nullptr;
    const gp::Status made = gpflat::GdipCreateBitmapFromHICON(source, &native);
    bitmap.take(made, native);
    return bitmap;
}

UniqueBitmap Bitmap::to_hbitmap(Argb background) const {
    HBITMAP result = nullptr;
    if (!record_status(gpflat::GdipCreateHBITMAPFromBitmap(bitmap(), &result, background))) return UniqueBitmap();
    return UniqueBitmap(result);
}

Argb Bitmap::pixel(int x, int y) const {
    Argb colour = 0;
    // A failed read returns 0, the same value as a transparent black pixel, so only last_status
    // tells the two apart.
    if (!record_status(gpflat::GdipBitmapGetPixel(bitmap(), x, y, &colour))) return 0;
    return colour;
}

bool Bitmap::set_pixel(int x, int y, Argb colour) {
    return record_status(gpflat::GdipBitmapSetPixel(bitmap(), x, y, colour));
}

bool Bitmap::rotate_flip(gp::RotateFlipType how) { return record_status(gpflat::GdipImageRotateFlip(handle(), how)); }

}  // namespace drawing
