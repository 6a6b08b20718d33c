/*
 * Strokes a path repeatedly with one pen widened by one unit each time, so three strokes draw
 * widths 1, 2 and 3 over each other.
 */
#include "drawing/glow.h"

#include "drawing/colour.h"

namespace drawing {

void draw_glow(Graphics& graphics, const Path& path, int strokes, COLORREF colour, int alpha) {
    if (strokes <= 0) return;
    Pen pen(argb_from_colorref(colour, alpha), 1);
    for (int width = 1; width <= strokes; ++width) {
        pen.set_width(static_cast<float>(width));
        graphics.draw_path(pen, path);
    }
}

}  // namespace drawing
