/*
 * Builds the rounded outlines the skins draw as GDI+ paths, then fills or strokes them. The add_
 * functions append arcs and lines to a caller's path, and round_rect wraps one such rectangle in a
 * path of its own. The fill and outline helpers each make a temporary brush or pen for a single
 * draw.
 */
#include "drawing/round_rect.h"

#include <algorithm>

#include "drawing/linear_gradient_brush.h"
#include "drawing/pen.h"

namespace drawing {
namespace {

constexpr float right_angle = 90;
// These are the arcs' start angles in degrees. GDI+ measures them clockwise from the positive x
// axis, since y points down, so north is 270.
constexpr float east = 0, south = 90, west = 180, north = 270;

}  // namespace

void add_round_rect(Path& path, float x, float y, float width, float height, float corner) {
    const float d = std::clamp(corner, min_corner, max_corner);
    const float right = x + width, bottom = y + height;
    path.add_arc(right - d, y, d, d, north, right_angle);
    path.add_arc(right - d - 1, bottom - d - 1, d + 1, d + 1, east, right_angle);
    path.add_arc(x, bottom - d, d, d, south, right_angle);
    path.add_arc(x, y, d, d, west, right_angle);
    path.close_figure();
}

void add_top_round_rect(Path& path, float x, float y, float width, float height, float corner) {
    // Unlike add_round_rect, this function does not clamp the corner to min_corner and max_corner.
    const float d = corner;
    path.add_line(x, y + height, x, y + d);
    path.add_arc(x, y, d, d, west, right_angle);
    path.add_line(x + d, y, x + width - d, y);
    path.add_arc(x + width - d, y, d, d, north, right_angle);
    path.add_line(x + width, y + d, x + width, y + height);
}

Path round_rect(float x, float y, float w, float h, float corner) {
    Path path;
    add_round_rect(path, x, y, w, h, corner);
    return path;
}

void fill_gradient(Graphics& g, const Path& path, gp::PointF from, gp::PointF to, Argb start, Argb end) {
    if (from.X == to.X && from.Y == to.Y) to.Y += 1;  // a gradient needs a line of some length
    g.fill_path(LinearGradientBrush(from, to, start, end), path);
}

void fill_vertical(Graphics& g, const Path& path, float x, float top, float bottom, Argb from, Argb to) {
    fill_gradient(g, path, {x, top}, {x, bottom}, from, to);
}

void outline(Graphics& g, const Path& path, Argb colour, float width) { g.draw_path(Pen(colour, width), path); }

}  // namespace drawing
