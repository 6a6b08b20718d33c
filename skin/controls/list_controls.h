#pragma once
// List-like control skin (list boxes, a combo box's drop list, list views, tree views, IP-address and
// date-time pickers): the control keeps drawing its own items, over a translucent white face when
// list alpha is set, inside a skinned frame that lights up on hover and focus.
#include <windows.h>

namespace control_skins {

// Posted by a list to itself after an arrow key moved its selection, so that the face is drawn again
// behind the lines the control scrolled.
inline constexpr UINT list_redraw_message = 0x8002;

void skin_list_controls(int window_index, HWND parent);
// Paints the list's frame (the area outside its client area) into its window DC.
void paint_list_frame(HWND list, bool hovered);

}  // namespace control_skins
