#include "skin/controls/painting.h"

#include "drawing/linear_gradient_brush.h"
#include "drawing/pen.h"
#include "drawing/round_rect.h"
#include "skin/window/window_record.h"

namespace control_skins {

Canvas::Canvas(HWND control, const RECT& area)
    : snapshot_(control, area), width_(area.right - area.left), height_(area.bottom - area.top) {}

drawing::Graphics& Canvas::graphics() {
    if (!graphics_) graphics_.emplace(snapshot_.dc());
    return *graphics_;
}

void Canvas::copy_to(HDC target, int x, int y) {
    graphics_.reset();  // GDI+ must be done with the DC before GDI reads it
    if (target && snapshot_.dc()) BitBlt(target, x, y, width_, height_, snapshot_.dc(), 0, 0, SRCCOPY);
}

RECT window_area(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

RECT client_area(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    return r;
}

drawing::Path round_rect(float x, float y, float w, float h, float corner) {
    drawing::Path path;
    drawing::add_round_rect(path, x, y, w, h, corner);
    return path;
}

void fill_gradient(drawing::Graphics& g, const drawing::Path& path, gp::PointF from, gp::PointF to,
                   Argb start, Argb end) {
    if (from.X == to.X && from.Y == to.Y) to.Y += 1;  // a gradient needs a line of some length
    g.fill_path(drawing::LinearGradientBrush(from, to, start, end), path);
}

void fill_vertical(drawing::Graphics& g, const drawing::Path& path, float x, float top, float bottom,
                   Argb from, Argb to) {
    fill_gradient(g, path, {x, top}, {x, bottom}, from, to);
}

void outline(drawing::Graphics& g, const drawing::Path& path, Argb colour, float width) {
    g.draw_path(drawing::Pen(colour, width), path);
}

COLORREF text_colour(HWND control) {
    return static_cast<COLORREF>(int_property(control, skin_property::text_colour));
}

}  // namespace control_skins
