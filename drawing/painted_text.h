#pragma once
// Texts the skins paint so that they stay readable over any background picture: outlined (the
// window caption) and with a blurred halo (labels and captions), and the width a text takes. Each is
// drawn in a family that has glyphs for it (Font's text constructor), the font's size in pixels.
#include <string_view>

#include "drawing/graphics.h"

namespace drawing {

struct TextAlignment {
    gp::StringAlignment horizontal = gp::StringAlignmentNear;
    gp::StringAlignment vertical = gp::StringAlignmentNear;
};

inline constexpr TextFont outlined_text_font{"宋体", 13};
inline constexpr TextFont halo_text_font{"宋体", 12};

// The width of the text laid out on a throw-away memory DC, rounded down, plus one pixel.
int measure_text(std::string_view text, const TextFont& font);

// The text outlined in the halo colour (at alpha 150) by four copies moved by `offset` left, right,
// up and down, then the text itself in the opaque text colour.
void draw_outlined_text(Graphics& target, std::string_view text, const gp::RectF& box, COLORREF text_colour,
                        COLORREF halo_colour, float offset, const TextFont& font = outlined_text_font,
                        TextAlignment alignment = {});

// The text over a soft halo of the halo colour blurred over about `halo_factor` pixels, then the
// text itself in the opaque text colour in (x, y, trunc(width), trunc(height)). A box narrower or
// lower than the halo factor draws nothing.
void draw_halo_text(Graphics& target, std::string_view text, const gp::RectF& box, COLORREF text_colour,
                    COLORREF halo_colour, int halo_factor, const TextFont& font = halo_text_font,
                    TextAlignment alignment = {});

}  // namespace drawing
