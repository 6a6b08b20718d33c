#pragma once
// Button skins: translucent glossy push buttons with an accent glow on hover, a focus halo and a
// pressed inner accent; picture and state-picture buttons; drawn radio buttons; check boxes from
// two small pictures. Push and picture buttons are owner-drawn through their parent's WM_DRAWITEM.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "skin/controls/countdown_face.h"
#include "skin/window/skin_state.h"

namespace control_skins {

// Owner-draw item-state bits the painters read.
inline constexpr UINT state_pressed = ODS_SELECTED;
inline constexpr UINT state_disabled = ODS_DISABLED;
inline constexpr UINT state_focused = ODS_FOCUS;
inline constexpr UINT state_hover = ODS_HOTLIGHT;

// Registration steps of the control pass.
void skin_push_buttons(int window_index, HWND parent);
void skin_check_radio(int window_index, HWND parent);
// Makes a button of a skinned window a picture button (owner-drawn, subclassed once however often
// it is called) with a tooltip unless the text is empty; false when it has no skinned window.
bool skin_picture_button(HWND button, const PictureButtonLooks& looks, const std::string& tooltip);

// Marks a skinned push button as one that cannot do its work (an effect whose file does not play):
// its face gets a red corner and its tooltip says `why`. An empty `why` takes the mark and the
// tooltip away. False when the button is not a skinned push button.
bool set_button_warning(HWND button, const std::string& why);
// Why the button is marked; empty when it is not.
std::string button_warning(HWND button);

// Lights a skinned push button while its effect sounds, with the time left under its caption and a
// fill along its bottom edge; nullopt puts it out. Only what changed is painted, at once, and only
// when the button is shown: the same time and fill set again paint nothing, and a hidden button
// shows its countdown when it is shown. False when the button is not a skinned push button.
bool set_button_countdown(HWND button, const std::optional<ButtonCountdown>& countdown);
// The countdown the button shows; nullopt when it is not lit.
std::optional<ButtonCountdown> button_countdown(HWND button);

// Paints a skinned owner-drawn button for WM_DRAWITEM; false when the item is none.
bool draw_owner_button(WindowSkin& parent, const DRAWITEMSTRUCT& item);
// Paints a button at once in `state` (hover added with the flag), on its own DC.
void repaint_button(HWND button, UINT state, bool hover);

void paint_push_button(HWND button, HDC target, UINT state, const RECT& area);
// Whether a container paints `button` into its own face: a visible skinned push button.
bool painted_by_container(HWND button);
// The key of the face such a button shows in its own paint (its pressed, focused and disabled state)
// over `under`, a rectangle of its size in `background` (a DC holding a DIB) with the same pixels as
// its own background snapshot.
std::uint64_t composed_face_key(HWND button, HDC background, const RECT& under);
// Paints such a button as its own paint would, with its corner at (x, y) of `target`: the face it
// keeps under `key` when it has one, else drawn over its own background snapshot.
void paint_push_button_at(HWND button, HDC target, int x, int y, std::uint64_t key = 0);
void paint_picture_button(HWND button, HDC target, UINT state, const RECT& area);
void paint_state_picture_button(HWND button, HDC target, UINT state, const RECT& area);
void paint_radio_button(HWND button, HDC target, UINT state, const RECT& area);
void paint_check_box(HWND button, HDC target, UINT state, const RECT& area);

}  // namespace control_skins
