#pragma once
// What every kind of brush shares: the native brush that fills and pens take.
#include "drawing/gdiplus_object.h"

namespace drawing {

class Brush : public GdiplusObject<gp::GpBrush, gpflat::GdipDeleteBrush> {
protected:
    Brush() = default;
    ~Brush() = default;
    Brush(Brush&&) noexcept = default;
    Brush& operator=(Brush&&) noexcept = default;
};

}  // namespace drawing
