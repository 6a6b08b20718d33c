#include "drawing/clip_children.h"

namespace drawing {

HDC clip_children(HWND window, HDC dc, DcArea area) {
    RECT window_rect{};
    if (area == DcArea::whole_window) GetWindowRect(window, &window_rect);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The child's own visibility: a window rendered before it is shown still keeps off its children.
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) ||
            (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT))
            continue;
        RECT rect;
        GetWindowRect(child, &rect);
        if (area == DcArea::whole_window)
            OffsetRect(&rect, -window_rect.left, -window_rect.top);
        else
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    return dc;
}

}  // namespace drawing
