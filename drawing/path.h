#pragma once
// A GDI+ path (fill mode alternate): figures of lines, arcs, rectangles, ellipses and pies.
#include "drawing/gdiplus_object.h"

namespace drawing {

class Path : public GdiplusObject<gp::GpPath, gpflat::GdipDeletePath> {
public:
    Path();

    bool reset();
    bool start_figure();
    bool close_figure();
    bool add_line(float x1, float y1, float x2, float y2);
    bool add_arc(float x, float y, float width, float height, float start_angle, float sweep_angle);
    bool add_rectangle(float x, float y, float width, float height);
    bool add_ellipse(float x, float y, float width, float height);
    bool add_pie(float x, float y, float width, float height, float start_angle, float sweep_angle);
};

}  // namespace drawing
