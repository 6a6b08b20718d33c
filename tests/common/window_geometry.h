#pragma once
// Where a window stands, as the tests check it.
#include <windows.h>

// The control's rectangle in its parent's client coordinates.
inline RECT rect_in_parent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
