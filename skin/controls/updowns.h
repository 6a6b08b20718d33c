#pragma once
// Up-down control skin: two rounded translucent halves with their arrows, the hovered half lit in
// the accent colour and darker while its button is held.
#include <windows.h>

namespace control_skins {

void skin_updowns(int window_index, HWND parent);
// Paints the up-down into its window DC in its recorded hover and press state.
void paint_updown(HWND updown);

}  // namespace control_skins
