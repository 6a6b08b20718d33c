#pragma once
// The dialog style of the window frame, the message boxes' look: the skin's picture under a light
// veil, a caption band with the program icon and a haloed title, a double border and a drawn close
// button that turns red on hover. It draws into the same back buffer a window skin publishes for its
// controls.
#include <windows.h>

#include "skin/window/window_skin.h"

inline constexpr int dialog_caption_height = 25;
inline constexpr int dialog_close_width = 36;
inline constexpr int dialog_close_height = 22;

// Brings the dialog's frame in its back buffer up to date (the background its controls are drawn
// over); drawn again only when the size, the title or the theme changed.
void render_dialog_frame(WindowSkin& dialog);
// Draws the dialog's frame (from its cache while size, title and theme stay the same) into its
// whole window, its visible controls left out.
void paint_dialog_frame(WindowSkin& dialog);
// Redraws caption button `button` (1-based) alone, hovered (red) or not.
void paint_dialog_caption_button(WindowSkin& dialog, int button, bool hovered);
