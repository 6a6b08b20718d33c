#pragma once
// Button skins: translucent glossy push buttons with an accent glow on hover, a focus halo and a
// pressed inner accent; picture and state-picture buttons; drawn radio buttons; check boxes from
// two small pictures. Push and picture buttons are owner-drawn through their parent's WM_DRAWITEM.
#include <windows.h>

namespace control_skins {

// Owner-draw item-state bits the painters read.
inline constexpr UINT state_pressed = ODS_SELECTED;
inline constexpr UINT state_disabled = ODS_DISABLED;
inline constexpr UINT state_focused = ODS_FOCUS;
inline constexpr UINT state_hover = ODS_HOTLIGHT;

// Registration steps of the control pass.
void skin_push_buttons(int window_index, HWND parent);
void skin_check_radio(int window_index, HWND parent);

// Paints a skinned owner-drawn button for WM_DRAWITEM; false when the item is none.
bool draw_owner_button(int window_index, const DRAWITEMSTRUCT& item);
// Paints a button at once in `state` (hover added with the flag), on its own DC.
void repaint_button(HWND button, UINT state, bool hover);

void paint_push_button(HWND button, HDC target, UINT state, const RECT& area);
// Whether a container paints `button` into its own face: a visible skinned push button.
bool painted_by_container(HWND button);
// Paints such a button as its own paint would (its pressed, focused and disabled state), with its
// corner at (x, y) of `target`.
void paint_push_button_at(HWND button, HDC target, int x, int y);
void paint_picture_button(HWND button, HDC target, UINT state, const RECT& area);
void paint_state_picture_button(HWND button, HDC target, UINT state, const RECT& area);
void paint_radio_button(HWND button, HDC target, UINT state, const RECT& area);
void paint_check_box(HWND button, HDC target, UINT state, const RECT& area);

}  // namespace control_skins
