#pragma once
// Header control skin: every item drawn by the skin over the background through translucent white,
// with a gradient by style and state (hovered, pressed), a separator, its image-list icon and text.
#include <windows.h>

namespace control_skins {

void skin_headers(int window_index, HWND parent);
// Paints the header into its window DC in its recorded hover and press state.
void paint_header(HWND header);

}  // namespace control_skins
