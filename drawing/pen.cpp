/*
 * Wraps a GDI+ flat-API pen. Each constructor creates the pen from a colour or from a brush's
 * handle and passes the status and handle to take. Each setter forwards one flat call and returns
 * what record_status makes of its status.
 */
#include "drawing/pen.h"

namespace drawing {

Pen::Pen(Argb colour, float width, gp::Unit unit) {
    gp::GpPen* pen = nullptr;
    const gp::Status made = gpflat::GdipCreatePen1(colour, width, unit, &pen);
    take(made, pen);
}

Pen::Pen(const Brush& brush, float width, gp::Unit unit) {
    gp::GpPen* pen = nullptr;
    const gp::Status made = gpflat::GdipCreatePen2(brush.handle(), width, unit, &pen);
    take(made, pen);
}

bool Pen::set_width(float width) { return record_status(gpflat::GdipSetPenWidth(handle(), width)); }
bool Pen::set_line_join(gp::LineJoin join) { return record_status(gpflat::GdipSetPenLineJoin(handle(), join)); }
bool Pen::set_colour(Argb colour) { return record_status(gpflat::GdipSetPenColor(handle(), colour)); }
bool Pen::set_dash_style(gp::DashStyle style) { return record_status(gpflat::GdipSetPenDashStyle(handle(), style)); }

Argb Pen::colour() const {
    Argb colour = 0;
    // On failure the colour stays 0, so only the recorded status tells a failed read from a colour
    // whose value is 0.
    record_status(gpflat::GdipGetPenColor(handle(), &colour));
    return colour;
}

}  // namespace drawing
