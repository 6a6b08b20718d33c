/*
 * Wraps a GDI+ solid fill as a Brush. The colour calls cast the handle back to the fill type and
 * record each status.
 */
#include "drawing/solid_brush.h"

namespace drawing {

SolidBrush::SolidBrush(Argb colour) {
    gp::GpSolidFill* fill = nullptr;
    const gp::Status made = gpflat::GdipCreateSolidFill(colour, &fill);
    take(made, fill);
}

bool SolidBrush::set_colour(Argb colour) { return record_status(gpflat::GdipSetSolidFillColor(fill(), colour)); }

Argb SolidBrush::colour() const {
    Argb colour = 0;
    record_status(gpflat::GdipGetSolidFillColor(fill(), &colour));
    return colour;
}

}  // namespace drawing
