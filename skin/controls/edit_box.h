#pragma once
// Edit box skin: the skinned background through a translucent white face, a frame that lights up in
// the accent colour on hover and focus. The step of the control pass also takes the combo boxes.
#include <windows.h>

namespace control_skins {

void skin_edits_combos(int window_index, HWND parent);
void paint_edit_frame(HWND edit, bool focused, bool hovered);

}  // namespace control_skins
