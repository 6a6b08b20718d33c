#pragma once
// Message boxes in the skin: a system dialog box ("#32770") becomes a rounded layered window with the
// skin's picture, a caption band with the program icon and a haloed title, a drawn close button that
// turns red on hover, skinned buttons and text, fading in over a fifth of a second.
#include <windows.h>

#include "skin/window/dialog_frame.h"
#include "skin/window/window_skin.h"

namespace control_skins {

// The fade-in: alpha 0 when skinned, then five steps on the dialog's own timer up to 250 (never
// quite opaque).
inline constexpr UINT_PTR dialog_fade_timer_id = 0x3F02;
inline constexpr UINT dialog_fade_period_ms = 40;
inline constexpr int dialog_fade_steps = 5;
inline constexpr int dialog_fade_alpha_step = 50;
inline constexpr int dialog_final_alpha = dialog_fade_steps * dialog_fade_alpha_step;

// Skins a dialog box: a window record with the dialog's look, its controls skinned, the skin's
// procedure installed, fully transparent until its fade-in runs. Nothing happens to a window that
// already carries a skin, nor before the skin has started.
void skin_dialog(HWND dialog);

// The hit code of a screen point (as in WM_NCHITTEST's lparam): HTCLOSE on the drawn close button,
// HTCAPTION in the caption band above y 25, HTCLIENT below it.
LRESULT dialog_hit_test(const WindowSkin& dialog, LPARAM point);

}  // namespace control_skins
