#pragma once
// The skin of the program's second windows (the hotkey capture window, the remote control's dialog):
// the carried background, tiled, in the capture skin, whose theme the main window shares.
#include <windows.h>

void skin_second_window(HWND window);
