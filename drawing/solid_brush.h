#pragma once
// A brush of one colour.
#include "drawing/brush.h"

namespace drawing {

class SolidBrush : public Brush {
public:
    explicit SolidBrush(Argb colour);

    bool set_colour(Argb colour);
    Argb colour() const;  // 0 on failure, see last_status

private:
    gp::GpSolidFill* fill() const { return static_cast<gp::GpSolidFill*>(handle()); }
};

}  // namespace drawing
