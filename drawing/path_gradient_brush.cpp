/*
 * Makes a path gradient brush from a Path's outline and forwards centre, surround and focus
 * settings to GDI+, each recording its status.
 */
#include "drawing/path_gradient_brush.h"

namespace drawing {

PathGradientBrush::PathGradientBrush(const Path& outline) {
    gp::GpPathGradient* gradient = nullptr;
    const gp::Status made = gpflat::GdipCreatePathGradientFromPath(outline.handle(), &gradient);
    take(made, gradient);
}

bool PathGradientBrush::set_centre_colour(Argb colour) {
    return record_status(gpflat::GdipSetPathGradientCenterColor(gradient(), colour));
}

bool PathGradientBrush::set_surround_colours(std::span<const Argb> colours) {
    // The flat API takes the count by pointer, so a local copy of the span's size is passed.
    INT count = static_cast<INT>(colours.size());
    return record_status(gpflat::GdipSetPathGradientSurroundColorsWithCount(gradient(), colours.data(), &count));
}

bool PathGradientBrush::set_centre_point(gp::PointF centre) {
    return record_status(gpflat::GdipSetPathGradientCenterPoint(gradient(), &centre));
}

bool PathGradientBrush::set_focus_scales(float x_scale, float y_scale) {
    return record_status(gpflat::GdipSetPathGradientFocusScales(gradient(), x_scale, y_scale));
}

}  // namespace drawing
