#include "drawing/painted_text.h"

#include <algorithm>
#include <cmath>

#include "core/platform/gdi_owners.h"
#include "drawing/bitmap.h"
#include "drawing/colour.h"
#include "drawing/solid_brush.h"

namespace drawing {
namespace {

constexpr int outline_alpha = 150;
constexpr int halo_outline_alpha = 60;
// Where the halo sits relative to the text, in halo factors: the blurred copy is drawn this far
// lower, its crisp outline this far lower again, and the whole halo this far higher.
constexpr float halo_outline_drop = 0.7f;
constexpr float halo_lift = 0.6f;

void set_halo_quality(Graphics& graphics, gp::CompositingQuality quality) {
    graphics.set_smoothing_mode(gp::SmoothingModeAntiAlias);
    graphics.set_compositing_quality(quality);
    graphics.set_interpolation_mode(gp::InterpolationModeHighQualityBicubic);
    graphics.set_pixel_offset_mode(gp::PixelOffsetModeNone);
}

}  // namespace

int measure_text(std::string_view text, const TextFont& font) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    Graphics graphics(dc.get());
    const gp::RectF unbounded(0, 0, 0, 0);
    const gp::RectF bounds = graphics.measure_string(text, Font(text, font, gp::UnitWorld), unbounded, StringFormat());
    return static_cast<int>(std::floor(bounds.Width)) + 1;
}

void draw_outlined_text(Graphics& target, std::string_view text, const gp::RectF& box, COLORREF text_colour,
                        COLORREF halo_colour, float offset, const TextFont& font, TextAlignment alignment) {
    const Font face(text, font, gp::UnitWorld);
    const StringFormat format(0, alignment.horizontal, alignment.vertical);
    const SolidBrush halo(argb_from_colorref(halo_colour, outline_alpha));
    const float moves[][2] = {{offset, 0}, {-offset, 0}, {0, offset}, {0, -offset}};
    for (const auto& move : moves) {
        const gp::RectF moved(box.X + move[0], box.Y + move[1], box.Width, box.Height);
        target.draw_string(text, face, moved, format, halo);
    }
    target.draw_string(text, face, box, format, SolidBrush(argb_from_colorref(text_colour)));
}

void draw_halo_text(Graphics& target, std::string_view text, const gp::RectF& box, COLORREF text_colour,
                    COLORREF halo_colour, int halo_factor, const TextFont& font, TextAlignment alignment) {
    const int n = std::max(1, halo_factor);
    const int width = static_cast<int>(box.Width), height = static_cast<int>(box.Height);
    // The blur shrinks the text by n: a smaller box would need an empty bitmap.
    if (width < n || height < n) return;
    const auto w = static_cast<float>(width), h = static_cast<float>(height), nf = static_cast<float>(n);
    const float half = nf / 2;

    const Font face(text, font, gp::UnitPixel);
    const StringFormat format(0, alignment.horizontal, alignment.vertical);

    // The text in the halo colour, blurred by shrinking it n times and stretching it back.
    Bitmap halo(width, height);
    {
        Graphics on_halo(halo);
        set_halo_quality(on_halo, gp::CompositingQualityGammaCorrected);
        on_halo.draw_string(text, face, gp::RectF(half, half, half + w, half + h), format,
                            SolidBrush(argb_from_colorref(halo_colour)));
    }
    Bitmap small(width / n, height / n);
    {
        Graphics on_small(small);
        set_halo_quality(on_small, gp::CompositingQualityHighQuality);
        on_small.draw_image(halo, gp::RectF(0, 0, static_cast<float>(width / n), static_cast<float>(height / n)));
    }
    halo = Bitmap(width, height);
    {
        Graphics on_halo(halo);
        set_halo_quality(on_halo, gp::CompositingQualityHighQuality);
        on_halo.draw_image(small, gp::RectF(0, 0, w, h));
        // A faint crisp outline over the blur keeps the halo's edge close to the glyphs.
        const SolidBrush outline(argb_from_colorref(halo_colour, halo_outline_alpha));
        const float top = halo_outline_drop * nf;
        const float moves[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& move : moves)
            on_halo.draw_string(text, face, gp::RectF(half + move[0], top + move[1], w, h), format, outline);
    }

    target.set_smoothing_mode(gp::SmoothingModeAntiAlias);
    target.draw_image(halo, box.X - half, box.Y - halo_lift * nf);
    target.draw_string(text, face, gp::RectF(box.X, box.Y, w, h), format, SolidBrush(argb_from_colorref(text_colour)));
}

}  // namespace drawing
