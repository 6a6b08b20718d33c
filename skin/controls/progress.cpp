#include "skin/controls/progress.h"

#include <commctrl.h>

#include <map>

#include "drawing/painted_text.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"
#include "skin/controls/statics.h"

namespace control_skins {

namespace {

std::map<HWND, ProgressOverlay>& overlays() {
    static std::map<HWND, ProgressOverlay> map;
    return map;
}

const ProgressOverlay* overlay_of(HWND bar) {
    auto it = overlays().find(bar);
    return it == overlays().end() ? nullptr : &it->second;
}

void draw_overlay_text(drawing::Graphics& g, const std::string& text, float w, float h) {
    if (text.empty()) return;
    drawing::TextAlignment centred{gp::StringAlignmentCenter, gp::StringAlignmentCenter};
    drawing::draw_halo_text(g, text, gp::RectF(0, 0, w, h), black, white, label_halo_factor, drawing::halo_text_font, centred);
}

LRESULT CALLBACK progress_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!find_skin(window)) return call_previous(window, message, wparam, lparam);
    switch (message) {
    case WM_NCDESTROY: overlays().erase(window); break;
    case WM_MOVE: paint_progress(window); break;
    case WM_PAINT: {
        {
            PaintScope paint(window);
            paint_progress(window);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_NCPAINT: paint_progress(window); return 1;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void paint_progress(HWND bar) {
    ControlSkin* skin = find_skin(bar);
    if (!skin) return;
    Canvas canvas(bar, window_area(bar));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const int w = canvas.width(), h = canvas.height();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    outline(g, round_rect(0, 0, fw - 1, fh - 1, 5), argb(black, 50));
    const drawing::Path trough = round_rect(1, 1, fw - 2, fh - 2, 1);
    if (skin->vertical) fill_gradient(g, trough, {0, 0}, {fw - 1, 0}, argb(white, 160), argb(black, 30));
    else fill_gradient(g, trough, {0, 0}, {0, fh - 1}, argb(white, 160), argb(black, 30));

    const auto pos = static_cast<long long>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const long long span = static_cast<long long>(range.iHigh) - range.iLow;
    // An empty range (no file loaded) has no bar: the trough alone.
    if (span > 0) {
        gp::RectF fill;
        gp::PointF from, to;
        if (skin->vertical) {
            const auto length = static_cast<float>(pos * h / span);
            const auto top = static_cast<float>(static_cast<long long>(h - static_cast<double>(h) / static_cast<double>(span) * static_cast<double>(pos)));
            fill = gp::RectF(0, top, fw, length);
            from = {0, top};
            to = {fw - 1, top};
        } else {
            fill = gp::RectF(0, 0, static_cast<float>(pos * w / span), fh);
            from = {0, 0};
            to = {0, fh - 1};
        }
        const float length = skin->vertical ? fill.Height : fill.Width;
        if (length > 0) {
            const ProgressOverlay* overlay = overlay_of(bar);
            const COLORREF accent = overlay && overlay->fill_colour ? *overlay->fill_colour : skin_state().options.accent_colour;
            const drawing::Path body = round_rect(fill.X + 1, fill.Y + 1, fill.Width - 3, fill.Height - 3, 3);
            fill_gradient(g, body, from, to, argb(white, 90), argb_from_colorref(accent));
            outline(g, body, argb(accent, 150));
        }
    }
    if (const ProgressOverlay* overlay = overlay_of(bar)) draw_overlay_text(g, overlay->text, fw, fh);
    WindowDc dc(bar, true);
    canvas.copy_to(dc.get());
}

void set_progress_overlay(HWND bar, const ProgressOverlay& overlay) {
    if (const ProgressOverlay* now = overlay_of(bar); now ? *now == overlay : overlay == ProgressOverlay{}) return;
    overlays()[bar] = overlay;
    paint_progress(bar);
}

void skin_progress_bars(int window_index, HWND parent) {
    if (!skin_state().options.skin_controls) return;
    for (HWND p = FindWindowExW(parent, nullptr, PROGRESS_CLASSW, nullptr); p;
         p = FindWindowExW(parent, p, PROGRESS_CLASSW, nullptr)) {
        ControlSkin& skin = register_control(window_index, p, Family::progress, progress_procedure);
        skin.vertical = (GetWindowLongPtrW(p, GWL_STYLE) & PBS_VERTICAL) != 0;
    }
}

}  // namespace control_skins
