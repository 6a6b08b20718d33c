/*
 * Creates a GDI+ path in alternate fill mode and appends figures to it. Each call forwards to the
 * flat API, records the status for last_status and returns whether it was Ok.
 */
#include "drawing/path.h"

namespace drawing {

Path::Path() {
    gp::GpPath* path = nullptr;
    const gp::Status made = gpflat::GdipCreatePath(gp::FillModeAlternate, &path);
    take(made, path);
}

bool Path::reset() { return record_status(gpflat::GdipResetPath(handle())); }
// start_figure begins a new figure without closing the current one; close_figure joins the
// figure's last point to its first.
bool Path::start_figure() { return record_status(gpflat::GdipStartPathFigure(handle())); }
bool Path::close_figure() { return record_status(gpflat::GdipClosePathFigure(handle())); }

bool Path::add_line(float x1, float y1, float x2, float y2) {
    return record_status(gpflat::GdipAddPathLine(handle(), x1, y1, x2, y2));
}

// Arc and pie angles are in degrees, with the sweep measured from start_angle, inside the given
// bounding rectangle.
bool Path::add_arc(float x, float y, float width, float height, float start_angle, float sweep_angle) {
    return record_status(gpflat::GdipAddPathArc(handle(), x, y, width, height, start_angle, sweep_angle));
}

bool Path::add_rectangle(float x, float y, float width, float height) {
    return record_status(gpflat::GdipAddPathRectangle(handle(), x, y, width, height));
}

bool Path::add_ellipse(float x, float y, float width, float height) {
    return record_status(gpflat::GdipAddPathEllipse(handle(), x, y, width, height));
}

bool Path::add_pie(float x, float y, float width, float height, float start_angle, float sweep_angle) {
    return record_status(gpflat::GdipAddPathPie(handle(), x, y, width, height, start_angle, sweep_angle));
}

}  // namespace drawing
