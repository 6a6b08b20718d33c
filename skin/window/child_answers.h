#pragma once
// What a skinned window or a skinned container answers its child controls, so that the children
// look transparent over the skinned background and their translucent faces follow their changes.
// Both answer alike: a child skinned inside a container must look as one placed on the window.
#include <windows.h>

#include <optional>

#include "skin/window/window_skin.h"

// WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN and WM_CTLCOLORLISTBOX from `child`, whose
// skinned window is `owner`: the brush to return, or nothing when the message is left to the
// previous procedure (translucent controls off, an edit inside a combo box, an owner-drawn list).
std::optional<LRESULT> answer_child_colour(WindowSkin& owner, UINT message, HDC dc, HWND child);
// The child's own background under translucent white, as a pattern brush kept in `owner` and in the
// child's "Kj_dxjb"; nothing when there is no skinned background behind it.
std::optional<LRESULT> answer_transparent(WindowSkin& owner, HDC dc, HWND child);
// No background at all: the child draws over what lies behind it.
LRESULT answer_null_brush(WindowSkin& owner, HDC dc, HWND child);
// Any message from a child: the answer to its colour messages, or nothing when the message goes on
// to the previous procedure (WM_COMMAND always does, after a redraw of the child it names).
std::optional<LRESULT> answer_child_message(WindowSkin& owner, UINT message, WPARAM wparam, LPARAM lparam);
// WM_COMMAND: an edit whose text changed or scrolled, a list whose selection moved or a combo box
// that closed draws its translucent face again.
void redraw_changed_child(WPARAM wparam, LPARAM lparam);
