#pragma once
// A brush that blends two colours along a line, repeating (tiled) beyond its ends.
#include <span>
#include <utility>

#include "drawing/brush.h"

namespace drawing {

class LinearGradientBrush : public Brush {
public:
    // From `from` (colour `start`) to `to` (colour `end`).
    LinearGradientBrush(gp::PointF from, gp::PointF to, Argb start, Argb end);
    // Across a rectangle, in a direction given by mode (horizontal, vertical, the diagonals).
    LinearGradientBrush(const gp::RectF& rect, Argb start, Argb end, gp::LinearGradientMode mode);

    std::pair<Argb, Argb> colours() const;  // {0, 0} on failure, see last_status
    bool set_colours(Argb start, Argb end);
    bool set_blend(std::span<const float> factors, std::span<const float> positions);
    bool set_preset_blend(std::span<const Argb> colours, std::span<const float> positions);
    bool set_sigma_blend(float focus, float scale);
    bool set_linear_blend(float focus, float scale);

private:
    gp::GpLineGradient* line() const { return static_cast<gp::GpLineGradient*>(handle()); }
};

}  // namespace drawing
