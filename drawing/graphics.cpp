/*
 * Wraps a GDI+ graphics context made on a DC or an image. Every drawing, state and clip method
 * forwards to one flat call on the held handle and returns whether record_status found it Ok. Text
 * arrives as UTF-8 and is converted to UTF-16 on each call. The image overloads narrow step by
 * step: a position becomes a pixel-size rectangle, which gets a full source rectangle in pixels.
 * get_dc and release_dc must be called in pairs.
 */
#include "drawing/graphics.h"

#include <string>

#include "core/text/utf16.h"

namespace drawing {

Graphics::Graphics(HDC dc) {
    gp::GpGraphics* graphics = nullptr;
    const gp::Status made = gpflat::GdipCreateFromHDC(dc, &graphics);
    take(made, graphics);
}

// Drawing through this context writes into the image's own pixels.
Graphics::Graphics(Image& target) {
    gp::GpGraphics* graphics = nullptr;
    const gp::Status made = gpflat::GdipGetImageGraphicsContext(target.handle(), &graphics);
    take(made, graphics);
}

// These setters change the state of this graphics only; each returns false, with the status
// recorded, when its call fails.
bool Graphics::set_compositing_mode(gp::CompositingMode mode) {
    return record_status(gpflat::GdipSetCompositingMode(handle(), mode));
}
bool Graphics::set_compositing_quality(gp::CompositingQuality quality) {
    return record_status(gpflat::GdipSetCompositingQuality(handle(), quality));
}
bool Graphics::set_text_rendering_hint(gp::TextRenderingHint hint) {
    return record_status(gpflat::GdipSetTextRenderingHint(handle(), hint));
}
bool Graphics::set_interpolation_mode(gp::InterpolationMode mode) {
    return record_status(gpflat::GdipSetInterpolationMode(handle(), mode));
}
bool Graphics::set_smoothing_mode(gp::SmoothingMode mode) {
    return record_status(gpflat::GdipSetSmoothingMode(handle(), mode));
}
bool Graphics::set_pixel_offset_mode(gp::PixelOffsetMode mode) {
    return record_status(gpflat::GdipSetPixelOffsetMode(handle(), mode));
}

bool Graphics::clear(Argb colour) { return record_status(gpflat::GdipGraphicsClear(handle(), colour)); }

bool Graphics::draw_line(const Pen& pen, float x1, float y1, float x2, float y2) {
    return record_status(gpflat::GdipDrawLine(handle(), pen.handle(), x1, y1, x2, y2));
}

bool Graphics::draw_arc(const Pen& pen, const gp::RectF& b, float start_angle, float sweep_angle) {
    return record_status(
        gpflat::GdipDrawArc(handle(), pen.handle(), b.X, b.Y, b.Width, b.Height, start_angle, sweep_angle));
}

bool Graphics::draw_rectangle(const Pen& pen, const gp::RectF& r) {
    return record_status(gpflat::GdipDrawRectangle(handle(), pen.handle(), r.X, r.Y, r.Width, r.Height));
}

bool Graphics::draw_ellipse(const Pen& pen, const gp::RectF& b) {
    return record_status(gpflat::GdipDrawEllipse(handle(), pen.handle(), b.X, b.Y, b.Width, b.Height));
}

bool Graphics::draw_path(const Pen& pen, const Path& path) {
    return record_status(gpflat::GdipDrawPath(handle(), pen.handle(), path.handle()));
}

bool Graphics::fill_rectangle(const Brush& brush, const gp::RectF& r) {
    return record_status(gpflat::GdipFillRectangle(handle(), brush.handle(), r.X, r.Y, r.Width, r.Height));
}

bool Graphics::fill_polygon(const Brush& brush, std::span<const gp::PointF> points) {
    // Alternate fill leaves areas enclosed an even number of times unfilled, so a self-crossing
    // polygon shows holes.
    return record_status(gpflat::GdipFillPolygon(handle(), brush.handle(), points.data(),
                                                 static_cast<INT>(points.size()), gp::FillModeAlternate));
}

bool Graphics::fill_ellipse(const Brush& brush, const gp::RectF& b) {
    return record_status(gpflat::GdipFillEllipse(handle(), brush.handle(), b.X, b.Y, b.Width, b.Height));
}

bool Graphics::fill_path(const Brush& brush, const Path& path) {
    return record_status(gpflat::GdipFillPath(handle(), brush.handle(), path.handle()));
}

bool Graphics::draw_string(std::string_view text, const Font& font, const gp::RectF& layout,
                           const StringFormat& format, const Brush& brush) {
    const std::wstring wide = to_utf16(text);
    // The UTF-16 length is passed, not the UTF-8 byte count: "é" is two bytes but one unit.
    return record_status(gpflat::GdipDrawString(handle(), wide.c_str(), static_cast<INT>(wide.size()), font.handle(),
                                                &layout, format.handle(), brush.handle()));
}

gp::RectF Graphics::measure_string(std::string_view text, const Font& font, const gp::RectF& layout,
                                   const StringFormat& format, int* characters_fitted) {
    const std::wstring wide = to_utf16(text);
    gp::RectF bounds(0, 0, 0, 0);
    INT characters = 0, lines = 0;
    // The count is zeroed first, so a failed measurement leaves the caller's count at 0 rather
    // than an old value.
    if (characters_fitted) *characters_fitted = 0;
    // The call needs an out pointer for the line count; that count is read and then dropped.
    if (!record_status(gpflat::GdipMeasureString(handle(), wide.c_str(), static_cast<INT>(wide.size()),
                                                 font.handle(), &layout, format.handle(), &bounds, &characters,
                                                 &lines)))
        return gp::RectF(0, 0, 0, 0);
    if (characters_fitted) *characters_fitted = characters;
    return bounds;
}

bool Graphics::draw_image(const Image& image, float x, float y) {
    // At its pixel size: GDI+'s own "natural size" would scale by the picture's resolution.
    return draw_image(image, gp::RectF(x, y, static_cast<float>(image.width()), static_cast<float>(image.height())));
}

bool Graphics::draw_image(const Image& image, const gp::RectF& target) {
    const gp::RectF source(0, 0, static_cast<float>(image.width()), static_cast<float>(image.height()));
    // UnitPixel makes the source rectangle mean pixels, so a 16x16 image drawn into a 32x32 target
    // is scaled by 2 whatever its resolution.
    return draw_image(image, target, source, gp::UnitPixel);
}

bool Graphics::draw_image(const Image& image, const gp::RectF& t, const gp::RectF& s, gp::Unit unit) {
    // The null image attributes and callback arguments mean no recolouring and no abort callback.
    return record_status(gpflat::GdipDrawImageRectRect(handle(), image.handle(), t.X, t.Y, t.Width, t.Height, s.X, s.Y,
                                                       s.Width, s.Height, unit, nullptr, nullptr, nullptr));
}

// `mode` decides how the path combines with the current clip: Replace discards the old clip,
// Intersect narrows it.
bool Graphics::set_clip(const Path& path, gp::CombineMode mode) {
    return record_status(gpflat::GdipSetClipPath(handle(), path.handle(), mode));
}

bool Graphics::set_clip(const gp::RectF& r, gp::CombineMode mode) {
    return record_status(gpflat::GdipSetClipRect(handle(), r.X, r.Y, r.Width, r.Height, mode));
}

// GDI+ copies the region's shape, so the caller keeps owning the HRGN.
bool Graphics::set_clip(HRGN region, gp::CombineMode mode) {
    return record_status(gpflat::GdipSetClipHrgn(handle(), region, mode));
}

bool Graphics::reset_clip() { return record_status(gpflat::GdipResetClip(handle())); }

// Returns null on failure. A DC it returns must go back through release_dc before this graphics
// draws again.
HDC Graphics::get_dc() {
    HDC dc = nullptr;
    return record_status(gpflat::GdipGetDC(handle(), &dc)) ? dc : nullptr;
}

bool Graphics::release_dc(HDC dc) { return record_status(gpflat::GdipReleaseDC(handle(), dc)); }

}  // namespace drawing
