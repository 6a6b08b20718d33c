#pragma once
// Keeps a window's painting off its child controls, which paint themselves.
#include <windows.h>

#include <functional>
#include <vector>

namespace drawing {

// What a DC on a window covers: its client area (GetDC) or the whole window (GetWindowDC).
enum class DcArea { client, whole_window };

// The direct children of `window`, topmost first. Each step of the walk is a window-server round
// trip under Wine, so a painter that needs them more than once walks them once.
std::vector<HWND> direct_children(HWND window);

// Excludes from the clip region of `dc` (a DC on `window`'s client area, owned by the caller) every
// direct child that has WS_VISIBLE and not WS_EX_TRANSPARENT, except those `painted_here` names (the
// caller draws their pictures itself). Returns `dc`.
HDC clip_children(HWND window, HDC dc, const std::function<bool(HWND)>& painted_here = nullptr);
// The same for the children the caller has walked already, on a DC that covers `area`.
HDC clip_children(HWND window, HDC dc, const std::vector<HWND>& children,
                  const std::function<bool(HWND)>& painted_here = nullptr, DcArea area = DcArea::client);
// The same on a DC that covers `area` of the window.
HDC clip_children(HWND window, HDC dc, DcArea area);

}  // namespace drawing
