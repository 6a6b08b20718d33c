#pragma once
// A brush that blends from a centre colour to the colours of a path's outline.
#include <span>

#include "drawing/brush.h"
#include "drawing/path.h"

namespace drawing {

class PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const Path& outline);

    bool set_centre_colour(Argb colour);
    bool set_surround_colours(std::span<const Argb> colours);
    bool set_centre_point(gp::PointF centre);
    bool set_focus_scales(float x_scale, float y_scale);

private:
    gp::GpPathGradient* gradient() const { return static_cast<gp::GpPathGradient*>(handle()); }
};

}  // namespace drawing
