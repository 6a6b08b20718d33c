/*
 * Holds painting helpers shared by the control skins. Canvas wraps a snapshot DC of an area of a
 * control, with a GDI+ Graphics created on first use. copy_to must run before plain GDI touches
 * that DC: it discards the Graphics and then blits to the target, if one is given.
 * scroll_bar_areas finds the visible scroll bars in window coordinates so callers can exclude them
 * from their painting. draw_scroll_bars has the default procedure paint just those bars.
 */
#include "skin/controls/painting.h"

#include "core/platform/gdi_owners.h"
#include "drawing/linear_gradient_brush.h"
#include "drawing/pen.h"
#include "drawing/round_rect.h"
#include "skin/window/window_skin.h"

namespace control_skins {

Canvas::Canvas(HWND control, const RECT& area)
    : snapshot_(control, area), width_(area.right - area.left), height_(area.bottom - area.top) {}

drawing::Graphics& Canvas::graphics() {
    // The Graphics is kept until copy_to resets it. Calling graphics() again afterwards makes a
    // new one on the same DC.
    if (!graphics_) graphics_.emplace(snapshot_.dc());
    return *graphics_;
}

void Canvas::copy_to(HDC target, int x, int y) {
    graphics_.reset();  // GDI+ must be done with the DC before GDI reads it
    if (target && snapshot_.dc()) BitBlt(target, x, y, width_, height_, snapshot_.dc(), 0, 0, SRCCOPY);
}

RECT client_area(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    return r;
}

COLORREF text_colour(HWND control) {
    return static_cast<COLORREF>(int_property(control, skin_property::text_colour));
}

// Returns 0 to 2 areas, vertical bar first. For example, a window at screen x 200 with a bar whose
// left edge is at 380 gives a left edge of 180.
int scroll_bar_areas(HWND control, RECT (&areas)[2]) {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    RECT window;
    GetWindowRect(control, &window);
    int count = 0;
    const struct {
        LONG_PTR style;
        LONG object;
    } bars[] = {{WS_VSCROLL, OBJID_VSCROLL}, {WS_HSCROLL, OBJID_HSCROLL}};
    for (const auto& bar : bars) {
        if (!(style & bar.style)) continue;
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        // A bar is skipped when its style bit is set but the query fails or the bar is flagged
        // invisible.
        if (!GetScrollBarInfo(control, bar.object, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) continue;
        areas[count] = info.rcScrollBar;
        OffsetRect(&areas[count], -window.left, -window.top);
        ++count;
    }
    return count;
}

void draw_scroll_bars(HWND control) {
    RECT areas[2];
    const int count = scroll_bar_areas(control, areas);
    if (count == 0) return;
    RECT window;
    GetWindowRect(control, &window);
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT on_screen = areas[i];
        OffsetRect(&on_screen, window.left, window.top);
        UniqueRegion bar(CreateRectRgnIndirect(&on_screen));
        CombineRgn(region.get(), region.get(), bar.get(), RGN_OR);
    }
    // WM_NCPAINT takes its update region in screen coordinates, hence the offsets back. The
    // default procedure paints only inside that region.
    DefWindowProcW(control, WM_NCPAINT, reinterpret_cast<WPARAM>(region.get()), 0);
}

}  // namespace control_skins
