#pragma once
// Trackbar skin: a translucent plate, a thin dark channel, an accent line over the travelled part and
// a white knob that is a small dot at rest and grows while the mouse is over the control.
#include <windows.h>

namespace control_skins {

inline constexpr int knob_at_rest = 4;
inline constexpr int knob_hovered = 11;

void skin_trackbars(int window_index, HWND parent);
void paint_trackbar(HWND trackbar);

}  // namespace control_skins
