/*
 * Walks a window's direct children and excludes their rectangles from a DC's clip region, so the
 * parent's painting skips the area each child paints. Both short overloads walk the children once
 * and forward to the overload that takes the list.
 */
#include "drawing/clip_children.h"

namespace drawing {

std::vector<HWND> direct_children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = window ? GetWindow(window, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

HDC clip_children(HWND window, HDC dc, const std::function<bool(HWND)>& painted_here) {
    return clip_children(window, dc, direct_children(window), painted_here);
}

HDC clip_children(HWND window, HDC dc, DcArea area) {
    return clip_children(window, dc, direct_children(window), nullptr, area);
}

HDC clip_children(HWND window, HDC dc, const std::vector<HWND>& children, const std::function<bool(HWND)>& painted_here,
                  DcArea area) {
    RECT window_rect{};
    if (area == DcArea::whole_window) GetWindowRect(window, &window_rect);
    for (HWND child : children) {
        // The child's own visibility: a window rendered before it is shown still keeps off its children.
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) ||
            (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) || (painted_here && painted_here(child)))
            continue;
        RECT rect;
        GetWindowRect(child, &rect);
        // Screen rectangles become DC coordinates. A child at screen (110, 60) in a window whose
        // corner is at (100, 50) is excluded at (10, 10) on a window DC. On a client DC,
        // MapWindowPoints treats the RECT as its two corner points.
        if (area == DcArea::whole_window)
            OffsetRect(&rect, -window_rect.left, -window_rect.top);
        else
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    return dc;
}

}  // namespace drawing
