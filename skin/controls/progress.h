#pragma once
// Progress bar skin: a translucent rounded trough and an accent bar whose length follows the position.
#include <windows.h>

#include <optional>
#include <string>

namespace control_skins {

void skin_progress_bars(int window_index, HWND parent);
void paint_progress(HWND bar);

// What a program lays over its bar: a text centred on it in the skin's halo text style, and a colour
// for the filled part in place of the accent.
struct ProgressOverlay {
    std::string text;  // UTF-8; empty: none
    std::optional<COLORREF> fill_colour;
    bool operator==(const ProgressOverlay&) const = default;
};
// Sets the bar's overlay and repaints it when it changed.
void set_progress_overlay(HWND bar, const ProgressOverlay& overlay);
ProgressOverlay progress_overlay(HWND bar);

}  // namespace control_skins
