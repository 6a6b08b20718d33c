#pragma once
// Combo box skin: a flat translucent white field with a thin frame and a rounded, accent-tinted drop
// button carrying a small arrow.
#include <windows.h>

namespace control_skins {

void skin_combo_boxes(int window_index, HWND parent);
// Paints the combo box; its focus is the recorded one unless given.
void paint_combo(HWND combo, bool hovered, int focus = -1);

}  // namespace control_skins
