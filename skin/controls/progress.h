#pragma once
// Progress bar skin: a translucent rounded trough and an accent bar whose length follows the position.
#include <windows.h>

namespace control_skins {

void skin_progress_bars(int window_index, HWND parent);
void paint_progress(HWND bar);

}  // namespace control_skins
