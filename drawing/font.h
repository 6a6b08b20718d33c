#pragma once
// A font: a family, an em size in a unit and style bits (gp::FontStyleBold, ...).
#include <string_view>

#include "drawing/font_family.h"

namespace drawing {

class Font : public GdiplusObject<gp::GpFont, gpflat::GdipDeleteFont> {
public:
    Font(const FontFamily& family, float em_size, int style, gp::Unit unit = gp::UnitWorld);
    // The family by name, with FontFamily's fallbacks.
    Font(std::string_view face, float em_size, int style, gp::Unit unit = gp::UnitWorld,
         std::string_view fallback_face = {});

    float size() const;  // 0 on failure, see last_status
    int style() const;

private:
    void create(const FontFamily& family, float em_size, int style, gp::Unit unit);
};

}  // namespace drawing
