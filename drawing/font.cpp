/*
 * Creates a GDI+ font from a family, or from the family FontFamily::for_text picks for a text, and
 * reads the size and style back. Each getter records its call's status and returns 0 when the call
 * fails.
 */
#include "drawing/font.h"

namespace drawing {

Font::Font(const FontFamily& family, float em_size, int style, gp::Unit unit) { create(family, em_size, style, unit); }

Font::Font(std::string_view text, const TextFont& font, gp::Unit unit) {
    create(FontFamily::for_text(font.face, text, font.fallback_face), font.size, font.style, unit);
}

void Font::create(const FontFamily& family, float em_size, int style, gp::Unit unit) {
    gp::GpFont* font = nullptr;
    const gp::Status made = gpflat::GdipCreateFont(family.handle(), em_size, style, unit, &font);
    take(made, font);
}

float Font::size() const {
    gp::REAL size = 0;
    record_status(gpflat::GdipGetFontSize(handle(), &size));
    return size;
}

int Font::style() const {
    INT style = 0;
    record_status(gpflat::GdipGetFontStyle(handle(), &style));
    return style;
}

}  // namespace drawing
