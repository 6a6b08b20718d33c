#pragma once
// A pen: a colour (or a brush), a width in a unit, a line join and a dash style.
#include "drawing/brush.h"

namespace drawing {

class Pen : public GdiplusObject<gp::GpPen, gpflat::GdipDeletePen> {
public:
    Pen(Argb colour, float width, gp::Unit unit = gp::UnitWorld);
    Pen(const Brush& brush, float width, gp::Unit unit = gp::UnitWorld);

    bool set_width(float width);
    bool set_line_join(gp::LineJoin join);
    Argb colour() const;  // 0 on failure, see last_status
    bool set_colour(Argb colour);
    bool set_dash_style(gp::DashStyle style);
};

}  // namespace drawing
