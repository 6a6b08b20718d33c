#pragma once
// Keeps a window's painting off its child controls, which paint themselves.
#include <windows.h>

namespace drawing {

// Excludes from the clip region of `dc` (a DC on `window`'s client area, owned by the caller) every
// direct child that has WS_VISIBLE and not WS_EX_TRANSPARENT. Returns `dc`.
HDC clip_children(HWND window, HDC dc);

}  // namespace drawing
