#pragma once
// Keeps a window's painting off its child controls, which paint themselves.
#include <windows.h>

namespace drawing {

// What a DC on a window covers: its client area (GetDC) or the whole window (GetWindowDC).
enum class DcArea { client, whole_window };

// Excludes from the clip region of `dc` (a DC on `window`, owned by the caller) every direct child
// that has WS_VISIBLE and not WS_EX_TRANSPARENT. Returns `dc`.
HDC clip_children(HWND window, HDC dc, DcArea area = DcArea::client);

}  // namespace drawing
