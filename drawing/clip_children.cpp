#include "drawing/clip_children.h"

namespace drawing {

HDC clip_children(HWND window, HDC dc, const std::function<bool(HWND)>& painted_here) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The child's own visibility: a window rendered before it is shown still keeps off its children.
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) ||
            (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) || (painted_here && painted_here(child)))
            continue;
        RECT area;
        GetWindowRect(child, &area);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
        ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
    }
    return dc;
}

}  // namespace drawing
