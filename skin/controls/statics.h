#pragma once
// Static control skin: text labels drawn black over a soft white halo, pictures over the skinned
// background, blank labels painted by the system over the background.
#include <windows.h>

namespace control_skins {

inline constexpr int label_halo_factor = 4;

void skin_statics(int window_index, HWND parent);
void paint_static(HWND label);

// Has a skinned text label lay its text out within its own width (a message box's text, which wraps)
// and makes it as high as that text is drawn. Returns how many pixels it grew (0 when it fits).
int fit_label_to_text(HWND label);

}  // namespace control_skins
