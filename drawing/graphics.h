#pragma once
// A drawing surface: on a device context (a memory DC or a window's DC) or on a bitmap.
#include <span>
#include <string_view>

#include "drawing/brush.h"
#include "drawing/font.h"
#include "drawing/image.h"
#include "drawing/path.h"
#include "drawing/pen.h"
#include "drawing/string_format.h"

namespace drawing {

class Graphics : public GdiplusObject<gp::GpGraphics, gpflat::GdipDeleteGraphics> {
public:
    explicit Graphics(HDC dc);
    explicit Graphics(Image& target);

    bool set_compositing_mode(gp::CompositingMode mode);
    bool set_compositing_quality(gp::CompositingQuality quality);
    bool set_text_rendering_hint(gp::TextRenderingHint hint);
    bool set_interpolation_mode(gp::InterpolationMode mode);
    bool set_smoothing_mode(gp::SmoothingMode mode);
    bool set_pixel_offset_mode(gp::PixelOffsetMode mode);

    bool clear(Argb colour);
    bool draw_line(const Pen& pen, float x1, float y1, float x2, float y2);
    bool draw_arc(const Pen& pen, const gp::RectF& bounds, float start_angle, float sweep_angle);
    bool draw_rectangle(const Pen& pen, const gp::RectF& rect);
    bool draw_ellipse(const Pen& pen, const gp::RectF& bounds);
    bool draw_path(const Pen& pen, const Path& path);
    bool fill_rectangle(const Brush& brush, const gp::RectF& rect);
    bool fill_polygon(const Brush& brush, std::span<const gp::PointF> points);
    bool fill_ellipse(const Brush& brush, const gp::RectF& bounds);
    bool fill_path(const Brush& brush, const Path& path);

    // UTF-8 text laid out in a rectangle.
    bool draw_string(std::string_view text, const Font& font, const gp::RectF& layout, const StringFormat& format,
                     const Brush& brush);
    // The rectangle the text takes when laid out in `layout`; empty on failure. With
    // `characters_fitted`, how many UTF-16 units of the text fit in `layout`.
    gp::RectF measure_string(std::string_view text, const Font& font, const gp::RectF& layout,
                             const StringFormat& format, int* characters_fitted = nullptr);

    // The whole image at its size in pixels, with its top left corner at (x, y).
    bool draw_image(const Image& image, float x, float y);
    // The whole image stretched into `target`.
    bool draw_image(const Image& image, const gp::RectF& target);
    // Part of the image (`source`, in `unit`) stretched into `target`.
    bool draw_image(const Image& image, const gp::RectF& target, const gp::RectF& source, gp::Unit unit = gp::UnitPixel);

    bool set_clip(const Path& path, gp::CombineMode mode = gp::CombineModeReplace);
    bool set_clip(const gp::RectF& rect, gp::CombineMode mode = gp::CombineModeReplace);
    bool set_clip(HRGN region, gp::CombineMode mode = gp::CombineModeReplace);
    bool reset_clip();

    // A GDI device context onto this surface, for GDI drawing between GDI+ calls; see GraphicsDc.
    HDC get_dc();
    bool release_dc(HDC dc);
};

// The surface's DC for the length of a scope (GDI+ must not draw through the surface meanwhile).
class GraphicsDc {
public:
    explicit GraphicsDc(Graphics& graphics) : graphics_(graphics), dc_(graphics.get_dc()) {}
    ~GraphicsDc() {
        if (dc_) graphics_.release_dc(dc_);
    }
    GraphicsDc(const GraphicsDc&) = delete;
    GraphicsDc& operator=(const GraphicsDc&) = delete;
    HDC get() const { return dc_; }

private:
    Graphics& graphics_;
    HDC dc_;
};

}  // namespace drawing
