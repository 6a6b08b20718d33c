/*
 * Gives up-down controls a skinned look by subclassing them. skin_updowns registers each up-down
 * child of a parent with updown_procedure and records whether the control is horizontal. The
 * procedure keeps the skin's hover, hovered-half and held-button state current from mouse messages
 * and repaints through paint_updown. paint_updown draws the face, both halves and their arrows
 * into a Canvas over the whole window area, then copies it to the window DC. Messages for a
 * control without a skin or an owner record go straight to the previous procedure.
 */
#include "skin/controls/updowns.h"

#include <commctrl.h>
#include <windowsx.h>

#include "core/platform/carried_resource_ids.h"
#include "drawing/solid_brush.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/painting.h"
#include "skin/controls/pictures.h"

namespace control_skins {

namespace {

constexpr float corner = 3;
constexpr int face_alpha = 160;
// Half indices: the first half is the up or left arrow, the second is the down or right one,
// matching the pictures chosen in paint_updown.
constexpr int first_half = 0, second_half = 1;

// The half of the control under a point of its client area.
int half_at(const UpDownSkin& skin, HWND updown, LPARAM position) {
    const RECT c = client_area(updown);
    // The comparison yields 0 or 1, the same values as first_half and second_half. On a control 20
    // pixels tall, y 10 gives 0 (10 > 10 is false) and y 11 gives 1.
    return skin.horizontal ? GET_X_LPARAM(position) > c.right / 2 : GET_Y_LPARAM(position) > c.bottom / 2;
}

LRESULT CALLBACK updown_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    UpDownSkin* skin = find_skin<UpDownSkin>(window);
    WindowSkin* r = owner_record(window);
    if (!skin || !r) return call_previous(window, message, wparam, lparam);
    switch (message) {
    // After the repaint, the message still falls through to the previous procedure.
    case WM_MOVE: paint_updown(window); break;
    case WM_PAINT: {
        {
            PaintScope paint(window);
            paint_updown(window);
        }
        // The skin has painted inside the paint scope. The control's previous procedure is not
        // called for WM_PAINT, so its own drawing cannot cover the skin.
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // The skin paints every pixel: nothing to erase first.
    case WM_ERASEBKGND: return 1;
    // Returning 0 without calling the previous procedure leaves the non-client area to the skin.
    case WM_NCPAINT: paint_updown(window); return 0;
    case WM_MOUSEMOVE: {
        const int half = half_at(*skin, window, lparam);
        // The last argument tells note_hover whether the pointer crossed into the other half. The
        // hover fields are updated and the control repainted only when note_hover returns true.
        if (note_hover(window, *r, *skin, hover_updown, half != skin->hovered_half)) {
            skin->hovered = true;
            skin->hovered_half = half;
            paint_updown(window);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // The held state is set before the previous procedure runs, and the repaint follows it.
        // The held look therefore shows from the press and clears on release, and the press
        // position is kept only on a press.
        skin->button_held = message == WM_LBUTTONDOWN;
        if (skin->button_held) skin->press_position = lparam;
        const LRESULT result = call_previous(window, message, wparam, lparam);
        paint_updown(window);
        return result;
    }
    case WM_MOUSELEAVE:
        // Clears the owner's control-hover mark along with the skin's own hover flag, before
        // repainting unlit.
        r->control_hover.shown = 0;
        skin->hovered = false;
        paint_updown(window);
        break;
    default: break;
    }
    // Every case that breaks, including mouse moves and leaves, still reaches the previous
    // procedure.
    return call_previous(window, message, wparam, lparam);
}

}  // namespace

void paint_updown(HWND updown) {
    const UpDownSkin* skin = find_skin<UpDownSkin>(updown);
    if (!skin) return;
    Canvas canvas(updown, window_area(updown));
    if (!canvas) return;
    drawing::Graphics& g = canvas.graphics();
    g.set_smoothing_mode(gp::SmoothingModeAntiAlias);
    g.set_compositing_quality(gp::CompositingQualityHighQuality);
    const int w = canvas.width(), h = canvas.height();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const COLORREF accent = skin_state().options.accent_colour;
    // The translucent face plate behind both halves, drawn at alpha 160.
    g.fill_path(drawing::SolidBrush(argb(white, face_alpha)), round_rect(0, 0, fw - 1, fh - 1, corner));

    const bool horizontal = skin->horizontal;
    for (int half : {first_half, second_half}) {
        // The halves split the long side; the second takes the odd pixel.
        const int split = (horizontal ? w : h) / 2;
        const int start = half == first_half ? 0 : split;
        const int length = half == first_half ? split : (horizontal ? w : h) - split;
        const gp::RectF box = horizontal ? gp::RectF(static_cast<float>(start), 0, static_cast<float>(length), fh)
                                         : gp::RectF(0, static_cast<float>(start), fw, static_cast<float>(length));
        const drawing::Path shape = round_rect(box.X, box.Y, box.Width - 1, box.Height - 1, corner);
        const bool lit = skin->hovered && skin->hovered_half == half;
        Argb from, to, line;
        // Three looks: lit and held starts in the accent colour, lit alone ends in it, and unlit
        // has a dark outline.
        if (lit && skin->button_held) {
            from = argb(accent, 100), to = argb(white, 150), line = argb(accent, 200);
        } else if (lit) {
            from = argb(white, 100), to = argb(accent, 150), line = argb(accent, 200);
        } else {
            // Unlit, the first half starts brighter (white 60 against 20), so the two halves stay
            // distinct.
            from = argb(white, half == first_half ? 60 : 20), to = argb(accent, 100), line = argb(black, 100);
        }
        fill_vertical(g, shape, box.X, box.Y, box.Y + box.Height, from, to);
        outline(g, shape, line);
        const int picture = horizontal ? (half == first_half ? IDR_UPDOWN_LEFT : IDR_UPDOWN_RIGHT)
                                       : (half == first_half ? IDR_UPDOWN_UP : IDR_UPDOWN_DOWN);
        const drawing::Image& arrow = carried_picture(picture);
        // The arrow is centred with integer division. A box 15 wide with a 7-wide arrow places it
        // 4 pixels in.
        g.draw_image(arrow, box.X + static_cast<float>((static_cast<int>(box.Width) - arrow.width()) / 2),
                     box.Y + static_cast<float>((static_cast<int>(box.Height) - arrow.height()) / 2));
    }
    // The finished canvas goes to the window DC, which includes the non-client area that
    // WM_NCPAINT leaves to the skin.
    WindowDc dc(updown, true);
    canvas.copy_to(dc.get());
}

void skin_updowns(int window_index, HWND parent) {
    // With control skinning off, no up-down is registered, so their procedures stay untouched.
    if (!skin_state().options.skin_controls) return;
    for_each_child(parent, UPDOWN_CLASSW, [&](HWND updown) {
        UpDownSkin* made = register_control<UpDownSkin>(window_index, updown, updown_procedure);
        if (!made) return;  // skinned in another family already
        UpDownSkin& skin = *made;
        // UDS_HORZ decides whether the halves split the width (left and right arrows) or the
        // height (up and down arrows).
        skin.horizontal = (GetWindowLongPtrW(updown, GWL_STYLE) & UDS_HORZ) != 0;
    });
}

}  // namespace control_skins
