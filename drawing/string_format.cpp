/*
 * Wraps a GDI+ string format. The constructor creates it with the given flags and a neutral
 * language, then sets each alignment only when it differs from near. Each setter forwards one
 * flat-API call and returns what record_status makes of its status.
 */
#include "drawing/string_format.h"

namespace drawing {

StringFormat::StringFormat(int flags, gp::StringAlignment align, gp::StringAlignment line_align) {
    gp::GpStringFormat* format = nullptr;
    const gp::Status made = gpflat::GdipCreateStringFormat(flags, LANG_NEUTRAL, &format);
    // When creation fails the alignments are left unset, so no setter is called on a missing
    // handle.
    if (!take(made, format)) return;
    if (align != gp::StringAlignmentNear) set_align(align);
    if (line_align != gp::StringAlignmentNear) set_line_align(line_align);
}

bool StringFormat::set_flags(int flags) { return record_status(gpflat::GdipSetStringFormatFlags(handle(), flags)); }
bool StringFormat::set_align(gp::StringAlignment align) {
    return record_status(gpflat::GdipSetStringFormatAlign(handle(), align));
}
bool StringFormat::set_line_align(gp::StringAlignment align) {
    return record_status(gpflat::GdipSetStringFormatLineAlign(handle(), align));
}
bool StringFormat::set_trimming(gp::StringTrimming trimming) {
    return record_status(gpflat::GdipSetStringFormatTrimming(handle(), trimming));
}
bool StringFormat::set_hotkey_prefix(gp::HotkeyPrefix prefix) {
    return record_status(gpflat::GdipSetStringFormatHotkeyPrefix(handle(), prefix));
}

}  // namespace drawing
