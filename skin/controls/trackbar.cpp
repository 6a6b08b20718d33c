/*
 * Paints skinned trackbars in place of the control's drawing: an optional plate, a shaded channel
 * (narrowed to a strip when a selection range is shown), a white knob that grows on hover, and an
 * accent line along the travelled part. skin_trackbars records orientation, tick placement and
 * selection style per trackbar. trackbar_procedure repaints on paint, move, non-client paint and
 * hover changes. The geometry comes from the control's own channel and thumb rectangles, so the
 * skin follows the control's layout.
 */
#include "skin/controls/trackbar.h"

#include <commctrl.h>

#include "drawing/solid_brush.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"

namespace control_skins {

namespace {

// The channel's thickness when a selection range is shown, centred in the control's channel.
constexpr int selection_strip = 4;
constexpr int end_run = 10;       // the accent line reaches the channel's end at the maximum
constexpr int dot_end_shift = 8;  // the resting dot sits at the channel's end at the maximum

LRESULT CALLBACK trackbar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    TrackbarSkin* skin = find_skin<TrackbarSkin>(window);
    WindowSkin* r = owner_record(window);
    // Both the control's skin and its owner's record are needed, since the hover state lives in
    // the record.
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    switch (message) {
    case WM_MOVE: paint_trackbar(window); break;
    case WM_PAINT: {
        {
            PaintScope paint(window);
            paint_trackbar(window);
        }
        // The previous procedure never gets WM_PAINT, so the system's trackbar is not drawn over
        // the skin.
        return DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_NCPAINT: paint_trackbar(window); return 1;
    case WM_MOUSEMOVE:
        // When note_hover reports true, the skin is marked hovered and repainted with the larger
        // knob.
        if (note_hover(window, *r, *skin, hover_trackbar)) {
            skin->hovered = true;
            paint_trackbar(window);
        }
        break;
    case WM_MOUSELEAVE:
        // Leaving clears the owner's shown hover marker and restores the resting knob.
        r->control_hover.shown = 0;
        skin->hovered = false;
        paint_trackbar(window);
        break;
    default: break;
    }
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void paint_trackbar(HWND trackbar) {
    TrackbarSkin* skin = find_skin<TrackbarSkin>(trackbar);
    if (!skin) return;
    const RECT area = window_area(trackbar);
    Canvas canvas(trackbar, area);
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    const auto w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const bool vertical = skin->vertical;
    const auto pos = static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
    const auto maximum = static_cast<int>(SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0));
    RECT channel{}, thumb{};
    SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The control reports a vertical channel turned: its long side along x.
    if (vertical) channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    const COLORREF accent = skin_state().options.accent_colour;

    // Style 1 adds a rounded plate behind the whole control, shaded across it like the progress
    // trough.
    if (skin_state().options.slider_style == 1) {
        outline(g, round_rect(0, 0, w - 1, h - 1, 5), argb(black, 30));
        const drawing::Path plate = round_rect(1, 1, w - 2, h - 2, 3);
        if (vertical) fill_gradient(g, plate, {0, 0}, {w - 1, 0}, argb(white, 160), argb(black, 30));
        else fill_gradient(g, plate, {0, 0}, {0, h - 1}, argb(white, 160), argb(black, 30));
    }

    // The channel bar, as (along start, across start, length, thickness).
    float along = static_cast<float>(vertical ? channel.top : channel.left);
    float across = static_cast<float>(vertical ? channel.left : channel.top);
    const float length = static_cast<float>(vertical ? channel.bottom - channel.top : channel.right - channel.left);
    float thickness = static_cast<float>(vertical ? channel.right - channel.left : channel.bottom - channel.top);
    if (skin->selection_range) {
        // E.g. a channel 10 thick becomes a 4-pixel strip starting 3 pixels further in.
        across += (thickness - selection_strip) / 2;
        thickness = selection_strip;
    }
    // Swaps the axes for vertical bars, so one code path builds the rectangles for both
    // orientations.
    auto rect = [vertical](float a, float c, float len, float thick) {
        return vertical ? gp::RectF(c, a, thick, len) : gp::RectF(a, c, len, thick);
    };
    const gp::RectF bar = rect(along, across, length, thickness);
    const drawing::Path channel_path = round_rect(bar.X, bar.Y, bar.Width, bar.Height, 1);
    if (vertical) fill_gradient(g, channel_path, {bar.X, 0}, {bar.X + bar.Width, 0}, argb(black, 50), argb(black, 30));
    else fill_gradient(g, channel_path, {0, bar.Y}, {0, bar.Y + bar.Height}, argb(black, 50), argb(black, 30));

    if (skin->selection_range) {
        const auto start = static_cast<float>(SendMessageW(trackbar, TBM_GETSELSTART, 0, 0));
        const auto end = static_cast<float>(SendMessageW(trackbar, TBM_GETSELEND, 0, 0));
        // Pixels per unit of the maximum. E.g. length 200, maximum 100 and a selection of 20 to 50
        // outline 60 pixels starting 40 in; a maximum of 0 gives span 0 and an empty outline.
        const float span = maximum > 0 ? length / static_cast<float>(maximum) : 0;
        g.draw_rectangle(drawing::Pen(argb(white, 160), 1), rect(along + start * span, across, (end - start) * span, thickness));
    }

    const bool at_end = pos == maximum;
    const float thumb_along = static_cast<float>(vertical ? thumb.top : thumb.left);
    const int size = skin->hovered ? knob_hovered : knob_at_rest;
    // Centres the knob on the channel's across start, then nudges it for tick placement: 2 pixels
    // for ticks on top, 1 for ticks on both sides.
    float knob_across = across - static_cast<float>(size - 3) / 2;
    if (skin->tick_placement == 0) knob_across += 2;
    else if (skin->tick_placement == 2) knob_across += 1;
    // At the maximum a resting knob moves 8 pixels on, to the channel's end; a hovered knob stays
    // on the thumb rectangle.
    const float knob_along = thumb_along + (!skin->hovered && at_end ? dot_end_shift : 0);
    const auto s = static_cast<float>(size);
    drawing::Path knob;
    const gp::RectF knob_box = rect(knob_along, knob_across, s, s);
    knob.add_ellipse(knob_box.X, knob_box.Y, s, s);
    g.fill_path(drawing::SolidBrush(argb_from_colorref(white)), knob);
    // Over the white fill, a gradient from clear to translucent black shades the knob from top to
    // bottom in both orientations.
    fill_vertical(g, knob, knob_box.X, knob_box.Y, knob_box.Y + s, argb(white, 0), argb(black, 90));
    outline(g, knob, argb(black, 50));

    // E.g. a channel starting at 10 with the thumb at 60 gives a 49-pixel accent line, 10 pixels
    // longer at the maximum; with the thumb at or before the channel's start nothing is drawn.
    const float travelled = thumb_along - 1 - along + (at_end ? end_run : 0);
    if (travelled > 0) g.draw_rectangle(drawing::Pen(argb(accent, 200), 1), rect(along, across + 1, travelled, 1));

    // Drawn to the window DC, since the canvas covers the whole window area.
    WindowDc dc(trackbar, true);
    canvas.copy_to(dc.get());
}

void skin_trackbars(int window_index, HWND parent) {
    if (!skin_state().options.skin_controls) return;
    for (HWND t = FindWindowExW(parent, nullptr, TRACKBAR_CLASSW, nullptr); t;
         t = FindWindowExW(parent, t, TRACKBAR_CLASSW, nullptr)) {
        const LONG_PTR style = GetWindowLongPtrW(t, GWL_STYLE);
        TrackbarSkin* made = register_control<TrackbarSkin>(window_index, t, trackbar_procedure);
        if (!made) continue;  // skinned in another family already
        TrackbarSkin& skin = *made;
        skin.vertical = (style & TBS_VERT) != 0;
        // Tick placement codes: 3 no ticks, 0 ticks on top, 2 both sides, 1 otherwise; TBS_NOTICKS
        // is tested first, so it wins.
        skin.tick_placement = (style & TBS_NOTICKS) ? 3 : (style & TBS_TOP) ? 0 : (style & TBS_BOTH) ? 2 : 1;
        skin.selection_range = (style & TBS_ENABLESELRANGE) != 0;
    }
}

}  // namespace control_skins
