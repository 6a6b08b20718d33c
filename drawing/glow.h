#pragma once
// A soft halo along a path: strokes of growing width in one translucent colour, overlapping most on
// the path itself.
#include "drawing/graphics.h"

namespace drawing {

void draw_glow(Graphics& graphics, const Path& path, int strokes, COLORREF colour, int alpha);

}  // namespace drawing
