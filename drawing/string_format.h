#pragma once
// How a text is laid out in its rectangle: flags, alignment across and along the lines, trimming,
// and what an ampersand does.
#include "drawing/gdiplus_object.h"

namespace drawing {

class StringFormat : public GdiplusObject<gp::GpStringFormat, gpflat::GdipDeleteStringFormat> {
public:
    explicit StringFormat(int flags = 0, gp::StringAlignment align = gp::StringAlignmentNear,
                          gp::StringAlignment line_align = gp::StringAlignmentNear);

    bool set_flags(int flags);
    bool set_align(gp::StringAlignment align);
    bool set_line_align(gp::StringAlignment align);
    bool set_trimming(gp::StringTrimming trimming);
    bool set_hotkey_prefix(gp::HotkeyPrefix prefix);
};

}  // namespace drawing
