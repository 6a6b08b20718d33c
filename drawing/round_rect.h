#pragma once
// The rounded shapes every skin draws: a rounded rectangle and the gloss band's open top outline.
#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/path.h"

namespace drawing {

// The corner parameter is the side of each corner arc's bounding square (5 gives a radius of 2.5),
// clamped to these bounds.
inline constexpr float min_corner = 1;
inline constexpr float max_corner = 100;

// Adds a closed rounded rectangle (x, y, width, height) to the path. The bottom right arc is one
// pixel larger, so that the outline's right and bottom edges meet the rectangle's.
void add_round_rect(Path& path, float x, float y, float width, float height, float corner);

// Adds an open figure: up the left side, round the top left corner, along the top, round the top
// right corner and down the right side. Filling closes it along the bottom with a straight line.
void add_top_round_rect(Path& path, float x, float y, float width, float height, float corner);

// A closed rounded rectangle as a path of its own.
Path round_rect(float x, float y, float w, float h, float corner);
// Fills `path` with a linear gradient from `start` at `from` to `end` at `to`.
void fill_gradient(Graphics& g, const Path& path, gp::PointF from, gp::PointF to, Argb start, Argb end);
// The same from `top` to `bottom` at x.
void fill_vertical(Graphics& g, const Path& path, float x, float top, float bottom, Argb from, Argb to);
void outline(Graphics& g, const Path& path, Argb colour, float width = 1);

}  // namespace drawing
