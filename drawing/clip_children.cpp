#include "drawing/clip_children.h"

namespace drawing {

namespace {

struct ChildSearch {
    HWND parent;
    std::vector<HWND> children;
};

BOOL CALLBACK collect_child(HWND child, LPARAM search) {
    auto& s = *reinterpret_cast<ChildSearch*>(search);
    if (GetAncestor(child, GA_PARENT) == s.parent) s.children.push_back(child);
    return TRUE;
}

}  // namespace

std::vector<HWND> direct_children(HWND window) {
    ChildSearch search{window, {}};
    if (window) EnumChildWindows(window, collect_child, reinterpret_cast<LPARAM>(&search));
    return search.children;
}

HDC clip_children(HWND window, HDC dc, const std::function<bool(HWND)>& painted_here) {
    for (HWND child : direct_children(window)) {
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
