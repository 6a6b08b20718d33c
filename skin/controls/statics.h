#pragma once
// Static control skin: text labels drawn black over a soft white halo, pictures over the skinned
// background, blank labels painted by the system over the background.
#include <windows.h>

namespace control_skins {

inline constexpr int label_halo_factor = 4;

void skin_statics(int window_index, HWND parent);
void paint_static(HWND label);

}  // namespace control_skins
