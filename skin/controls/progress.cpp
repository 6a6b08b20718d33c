/*
 * Paints skinned progress bars in place of the control's own drawing, and keeps per bar an
 * optional overlay of centred text and fill colour. skin_progress_bars registers each bar with
 * progress_procedure, which sends paint, move and non-client paint messages to paint_progress.
 * paint_progress reads position and range from the control and draws trough, fill and overlay text
 * on a Canvas over the skinned background, then copies it to the window. The overlay map is keyed
 * by window handle: set_progress_overlay changes an entry and repaints, and WM_NCDESTROY drops it.
 */
#include "skin/controls/progress.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <utility>

#include "drawing/painted_text.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"
#include "skin/controls/statics.h"
#include "skin/controls/text_contrast.h"

namespace control_skins {

namespace {

// A function-local static, so the map exists on first use; entries are added only by
// set_progress_overlay and removed at WM_NCDESTROY.
std::map<HWND, ProgressOverlay>& overlays() {
    static std::map<HWND, ProgressOverlay> map;
    return map;
}

const ProgressOverlay* overlay_of(HWND bar) {
    auto it = overlays().find(bar);
    return it == overlays().end() ? nullptr : &it->second;
}

// The text centred on the bar in the labels' halo style: black on a white halo where the bar is light,
// white on a black halo where it is dark (the skin's picture may darken the empty part), judged apart
// for the filled part (left of `fill_end`) and the rest.
void draw_overlay_text(drawing::Graphics& g, HDC picture, const std::string& text, float w, float h, float fill_end) {
    if (text.empty()) return;
    // Flushes pending GDI+ drawing so that GetPixel in reads_dark sees the trough and fill, not
    // the bare background.
    gpflat::GdipFlush(g.handle(), gp::FlushIntentionSync);  // the bar as drawn so far is judged
    const auto text_width = static_cast<float>(drawing::measure_text(text, drawing::halo_text_font));
    const float left = std::max((w - text_width) / 2, 0.0f), right = std::min(left + text_width, w);
    // Splits the text's span at the fill's end. E.g. w 200 and text 60 wide give left 70, right
    // 130; with fill_end 100 the parts are 70 to 100 and 100 to 130. With fill_end 0 (a vertical
    // bar) the first part is empty and skipped.
    const std::pair<float, float> parts[] = {{left, std::min(right, fill_end)}, {std::max(left, fill_end), right}};
    const drawing::TextAlignment centred{gp::StringAlignmentCenter, gp::StringAlignmentCenter};
    for (auto [from, to] : parts) {
        if (to <= from) continue;
        // Each part samples the bar's middle row; the whole text is drawn in the full box but
        // clipped to the part, so a letter crossing fill_end changes colour midway.
        const bool dark = reads_dark(picture, static_cast<int>(from), static_cast<int>(to), static_cast<int>(h / 2));
        g.set_clip(gp::RectF(from, 0, to - from, h));
        drawing::draw_halo_text(g, text, gp::RectF(0, 0, w, h), dark ? black : white, dark ? white : black,
                                label_halo_factor, drawing::halo_text_font, centred);
    }
    g.reset_clip();
}

LRESULT CALLBACK progress_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!find_skin(window)) return call_previous(window, message, wparam, lparam);
    switch (message) {
    case WM_NCDESTROY: overlays().erase(window); break;
    case WM_MOVE: paint_progress(window); break;
    // The paint scope closes before DefWindowProcW runs, and the previous procedure never sees
    // WM_PAINT, so the system's own bar is not drawn.
    case WM_PAINT: {
        {
            PaintScope paint(window);
            paint_progress(window);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    // Painting here and returning 1 without passing the message on keeps the system from drawing
    // the frame; the canvas covers the whole window area.
    case WM_NCPAINT: paint_progress(window); return 1;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

// Draws the whole window area, frame included; returns with nothing drawn when the bar is not
// skinned or has no skinned background.
void paint_progress(HWND bar) {
    ProgressSkin* skin = find_skin<ProgressSkin>(bar);
    if (!skin) return;
    Canvas canvas(bar, window_area(bar));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const int w = canvas.width(), h = canvas.height();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    outline(g, round_rect(0, 0, fw - 1, fh - 1, 5), argb(black, 50));
    const drawing::Path trough = round_rect(1, 1, fw - 2, fh - 2, 1);
    // The trough's gradient runs across the bar: left to right for a vertical bar, top to bottom
    // for a horizontal one.
    if (skin->vertical) fill_gradient(g, trough, {0, 0}, {fw - 1, 0}, argb(white, 160), argb(black, 30));
    else fill_gradient(g, trough, {0, 0}, {0, fh - 1}, argb(white, 160), argb(black, 30));

    const auto pos = static_cast<long long>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const long long span = static_cast<long long>(range.iHigh) - range.iLow;
    // Where the filled part of a horizontal bar ends.
    float fill_end = 0;
    // An empty range (no file loaded) has no bar: the trough alone.
    if (span > 0) {
        gp::RectF fill;
        gp::PointF from, to;
        if (skin->vertical) {
            // The fill grows up from the bottom. E.g. h 100, span 3, pos 1: length is 100*1/3 = 33
            // in integer arithmetic, and top is 100 minus 33.33, truncated to 66.
            const auto length = static_cast<float>(pos * h / span);
            const auto top = static_cast<float>(static_cast<long long>(h - static_cast<double>(h) / static_cast<double>(span) * static_cast<double>(pos)));
            fill = gp::RectF(0, top, fw, length);
            from = {0, top};
            to = {fw - 1, top};
        } else {
            // E.g. w 200, range 0 to 100, pos 25: the fill is 25*200/100 = 50 pixels wide.
            fill = gp::RectF(0, 0, static_cast<float>(pos * w / span), fh);
            from = {0, 0};
            to = {0, fh - 1};
        }
        const float length = skin->vertical ? fill.Height : fill.Width;
        // Only horizontal bars split the overlay text's colour at the fill's end; vertical bars
        // keep fill_end at 0.
        if (!skin->vertical) fill_end = length;
        if (length > 0) {
            const ProgressOverlay* overlay = overlay_of(bar);
            const COLORREF accent = overlay && overlay->fill_colour ? *overlay->fill_colour : skin_state().options.accent_colour;
            // Inset by one pixel and shrunk by three, so the body and its outline stay inside the
            // trough.
            const drawing::Path body = round_rect(fill.X + 1, fill.Y + 1, fill.Width - 3, fill.Height - 3, 3);
            fill_gradient(g, body, from, to, argb(white, 90), argb_from_colorref(accent));
            outline(g, body, argb(accent, 150));
        }
    }
    if (const ProgressOverlay* overlay = overlay_of(bar)) draw_overlay_text(g, canvas.dc(), overlay->text, fw, fh, fill_end);
    WindowDc dc(bar, true);
    canvas.copy_to(dc.get());
}

ProgressOverlay progress_overlay(HWND bar) {
    const ProgressOverlay* overlay = overlay_of(bar);
    return overlay ? *overlay : ProgressOverlay{};
}

void set_progress_overlay(HWND bar, const ProgressOverlay& overlay) {
    // Nothing changes when the overlay equals the stored one, or, with none stored, equals the
    // empty default, so no entry is made just to hold nothing.
    if (const ProgressOverlay* now = overlay_of(bar); now ? *now == overlay : overlay == ProgressOverlay{}) return;
    overlays()[bar] = overlay;
    paint_progress(bar);
}

void skin_progress_bars(int window_index, HWND parent) {
    if (!skin_state().options.skin_controls) return;
    for (HWND p = FindWindowExW(parent, nullptr, PROGRESS_CLASSW, nullptr); p;
         p = FindWindowExW(parent, p, PROGRESS_CLASSW, nullptr)) {
        ProgressSkin* made = register_control<ProgressSkin>(window_index, p, progress_procedure);
        if (!made) continue;  // skinned in another family already
        ProgressSkin& skin = *made;
        // Read once at registration; paint_progress chooses its geometry from this flag.
        skin.vertical = (GetWindowLongPtrW(p, GWL_STYLE) & PBS_VERTICAL) != 0;
    }
}

}  // namespace control_skins
