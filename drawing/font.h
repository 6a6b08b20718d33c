#pragma once
// A font: a family, an em size in a unit and style bits (gp::FontStyleBold, ...).
#include <string_view>

#include "drawing/font_family.h"

namespace drawing {

// The font a text is asked to be drawn in.
struct TextFont {
    std::string_view face;
    float size;                            // em size
    int style = gp::FontStyleRegular;      // gp::FontStyleBold, ...
    std::string_view fallback_face = {};   // used when `face` is not installed (see FontFamily)
};

class Font : public GdiplusObject<gp::GpFont, gpflat::GdipDeleteFont> {
public:
    Font(const FontFamily& family, float em_size, int style, gp::Unit unit = gp::UnitWorld);
    // The font that draws `text` readably: `font`'s face, or the family chosen for the text when that
    // face has no glyphs for it (FontFamily::for_text).
    Font(std::string_view text, const TextFont& font, gp::Unit unit = gp::UnitWorld);

    float size() const;  // 0 on failure, see last_status
    int style() const;

private:
    void create(const FontFamily& family, float em_size, int style, gp::Unit unit);
};

}  // namespace drawing
