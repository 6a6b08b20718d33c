/*
 * Builds GDI+ line gradient brushes with tile wrapping and forwards colour and blend settings to
 * the flat API through line(), the handle cast to its gradient type. Each setter returns whether
 * GDI+ answered Ok and leaves the status for last_status. The constructors hand the status and
 * handle to take.
 */
#include "drawing/linear_gradient_brush.h"

#include <algorithm>

namespace drawing {

LinearGradientBrush::LinearGradientBrush(gp::PointF from, gp::PointF to, Argb start, Argb end) {
    gp::GpLineGradient* line = nullptr;
    const gp::Status made = gpflat::GdipCreateLineBrush(&from, &to, start, end, gp::WrapModeTile, &line);
    take(made, line);
}

LinearGradientBrush::LinearGradientBrush(const gp::RectF& rect, Argb start, Argb end, gp::LinearGradientMode mode) {
    gp::GpLineGradient* line = nullptr;
    const gp::Status made = gpflat::GdipCreateLineBrushFromRect(&rect, start, end, mode, gp::WrapModeTile, &line);
    take(made, line);
}

std::pair<Argb, Argb> LinearGradientBrush::colours() const {
    // Starts at {0, 0} so a failed query returns that pair.
    Argb pair[2] = {0, 0};
    record_status(gpflat::GdipGetLineColors(line(), pair));
    return {pair[0], pair[1]};
}

bool LinearGradientBrush::set_colours(Argb start, Argb end) {
    return record_status(gpflat::GdipSetLineColors(line(), start, end));
}

bool LinearGradientBrush::set_blend(std::span<const float> factors, std::span<const float> positions) {
    // Only as many pairs as the shorter span are passed: 3 factors with 2 positions sends 2.
    const auto count = static_cast<INT>(std::min(factors.size(), positions.size()));
    return record_status(gpflat::GdipSetLineBlend(line(), factors.data(), positions.data(), count));
}

bool LinearGradientBrush::set_preset_blend(std::span<const Argb> colours, std::span<const float> positions) {
    // The same rule applies: extra colours or positions are ignored.
    const auto count = static_cast<INT>(std::min(colours.size(), positions.size()));
    return record_status(gpflat::GdipSetLinePresetBlend(line(), colours.data(), positions.data(), count));
}

bool LinearGradientBrush::set_sigma_blend(float focus, float scale) {
    return record_status(gpflat::GdipSetLineSigmaBlend(line(), focus, scale));
}

bool LinearGradientBrush::set_linear_blend(float focus, float scale) {
    return record_status(gpflat::GdipSetLineLinearBlend(line(), focus, scale));
}

}  // namespace drawing
