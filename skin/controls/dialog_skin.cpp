#include "skin/controls/dialog_skin.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <utility>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "skin/controls/buttons.h"
#include "skin/controls/control_pass.h"
#include "skin/controls/control_registry.h"
#include "skin/controls/message_box_hook.h"
#include "skin/controls/painting.h"
#include "skin/controls/statics.h"
#include "skin/controls/toolbars.h"
#include "skin/window/skin_state.h"
#include "skin/window/window_skin.h"

namespace control_skins {

namespace {

constexpr int region_corner = 5;
constexpr UINT_PTR close_tool_id = 1;
constexpr char close_tooltip[] = "关闭";
// The drawn close button's live zone, inside the button: off the rounded right edge and the band's top.
constexpr int close_zone_right_margin = 5;
constexpr int close_zone_top = 3;
constexpr int close_zone_bottom = 20;

// Dialog defaults of the record: a white caption with a grey halo, in "宋体" 13.
constexpr COLORREF dialog_caption_text_colour = 0xFFFFFF;
constexpr COLORREF dialog_caption_halo_colour = 0x808080;
constexpr int dialog_caption_font_size = 13;

// The region belongs to the system once set.
void shape_dialog(HWND dialog) {
    const RECT area = window_area(dialog);
    HRGN region = CreateRoundRectRgn(0, 0, area.right + 1, area.bottom + 1, region_corner, region_corner);
    if (region && !SetWindowRgn(dialog, region, TRUE)) DeleteObject(region);
}

// The close button at the top right corner of the window, and its tooltip's zone (client coordinates:
// the button lies over the dialog's frame, above the client area).
void layout_close_button(WindowSkin& r) {
    CaptionButton* close = r.caption.button(1);
    if (!close) return;
    close->rect = {static_cast<float>(window_area(r.window).right - dialog_close_width), 0, dialog_close_width,
                   dialog_close_height};
    RECT window_rect;
    GetWindowRect(r.window, &window_rect);
    POINT client_origin{0, 0};
    ClientToScreen(r.window, &client_origin);
    const int dx = window_rect.left - client_origin.x, dy = window_rect.top - client_origin.y;
    const auto x = static_cast<int>(close->rect.x);
    r.caption.tooltips.move_tool(close_tool_id, {x + dx, dy, x + dialog_close_width + dx, dialog_close_height + dy});
    r.needs_full_repaint = true;
}

std::vector<uint8_t> dialog_close_glyph() {
    const auto bytes = carried_file(IDR_DIALOG_CLOSE);
    return {bytes.begin(), bytes.end()};
}

void fade_step(WindowSkin& r) {
    if (r.dialog.fade_step < dialog_fade_steps) ++r.dialog.fade_step;
    SetLayeredWindowAttributes(r.window, 0, static_cast<BYTE>(r.dialog.fade_step * dialog_fade_alpha_step), LWA_ALPHA);
    if (r.dialog.fade_step >= dialog_fade_steps) KillTimer(r.window, dialog_fade_timer_id);
}

void set_close_hovered(WindowSkin& r, bool hovered) {
    if (r.dialog.close_hovered == hovered) return;
    r.dialog.close_hovered = hovered;
    paint_dialog_caption_button(r, 1, hovered);
}

POINT client_point(HWND window, LPARAM screen_point) {
    POINT p{GET_X_LPARAM(screen_point), GET_Y_LPARAM(screen_point)};
    ScreenToClient(window, &p);
    return p;
}

LRESULT handle_dialog_message(WindowSkin& r, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND dialog = r.window;
    if (message == WM_NCDESTROY) {
        KillTimer(dialog, dialog_fade_timer_id);
        release_window_record(dialog);  // its subclass is already gone
        return Subclass::pass_on(dialog, message, wparam, lparam);
    }

    switch (message) {
    case WM_SIZE:
        shape_dialog(dialog);
        layout_close_button(r);
        break;
    case WM_ACTIVATE:
        // The box this thread was waiting for is up: later dialogs stay as they are.
        remove_message_box_hook();
        break;
    case WM_PAINT: {
        {
            PaintScope paint(dialog);
            paint_dialog_frame(r);
        }
        return DefWindowProcW(dialog, message, wparam, lparam);
    }
    case WM_ERASEBKGND: return 1;  // the frame covers the whole window
    case WM_TIMER:
        if (wparam != dialog_fade_timer_id) break;
        fade_step(r);
        return 0;
    case WM_DRAWITEM:
        if (lparam && draw_owner_button(r, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        // What the controls paint themselves (a label without text, an icon's ground) lets the
        // skinned background show through.
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_NCHITTEST: return dialog_hit_test(r, lparam);
    case WM_NCPAINT: return 0;     // no system frame
    case WM_NCACTIVATE: return 1;  // no system caption
    case WM_NCMOUSEMOVE: {
        const bool on_close = wparam == HTCLOSE;
        if (on_close) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, dialog, 0};
            TrackMouseEvent(&track);
        }
        r.caption.tooltips.relay_mouse(WM_MOUSEMOVE, client_point(dialog, lparam));
        set_close_hovered(r, on_close);
        if (on_close) return 0;
        break;
    }
    case WM_NCMOUSELEAVE:
        set_close_hovered(r, false);
        r.dialog.close_pressed = false;
        break;
    case WM_NCLBUTTONDOWN:
        r.dialog.close_pressed = wparam == HTCLOSE;
        if (r.dialog.close_pressed) return 0;
        break;  // in the caption the system moves the box
    case WM_NCLBUTTONUP:
        if (wparam == HTCLOSE) {
            // Closed as the box's own close command would close it: a box without a Cancel button
            // answers as it answers its system close.
            if (std::exchange(r.dialog.close_pressed, false)) SendMessageW(dialog, WM_CLOSE, 0, 0);
            return 0;
        }
        r.dialog.close_pressed = false;
        break;
    case WM_CHANGEUISTATE:
        if (LOWORD(wparam) == UIS_INITIALIZE) return 0;
        break;
    default: break;
    }
    return Subclass::pass_on(dialog, message, wparam, lparam);
}

// The skin draws a box's text in its own face, which can take more lines than the system made room
// for: the text's label grows, and what stands below it (the buttons) moves down with the bottom.
void make_room_for_texts(HWND dialog) {
    for (HWND label = FindWindowExW(dialog, nullptr, L"Static", nullptr); label;
         label = FindWindowExW(dialog, label, L"Static", nullptr)) {
        RECT before;
        GetWindowRect(label, &before);
        const int grown = fit_label_to_text(label);
        if (grown == 0) continue;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT place;
            GetWindowRect(child, &place);
            if (child == label || place.top < before.bottom) continue;
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
            SetWindowPos(child, nullptr, place.left, place.top + grown, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RECT box;
        GetWindowRect(dialog, &box);
        SetWindowPos(dialog, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + grown,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Every skinned dialog's skin hands its messages here.
struct DialogProcedure final : WindowSkinProcedure {
    LRESULT handle(WindowSkin& dialog, UINT message, WPARAM wparam, LPARAM lparam) override {
        return handle_dialog_message(dialog, message, wparam, lparam);
    }
};
DialogProcedure dialog_procedure;

}  // namespace

void skin_dialog(HWND dialog) {
    SkinState& state = skin_state();
    if (!dialog || find_window_record(dialog) || GetPropW(dialog, skin_property::previous_procedure) ||
        !state.gdiplus)
        return;
    shape_dialog(dialog);

    auto record = std::make_unique<WindowSkin>(dialog, dialog_procedure);
    WindowSkin& r = *record;
    r.style = FrameStyle::dialog;
    r.caption_height = dialog_caption_height;
    r.caption_text.colour = dialog_caption_text_colour;
    r.caption_text.halo_colour = dialog_caption_halo_colour;
    r.caption_text.font_name = default_face;
    r.caption_text.font_size = dialog_caption_font_size;
    r.caption_text.font_bold = false;
    r.resizable = false;
    CaptionButton close;
    close.kind = CaptionButtonKind::close;
    close.width = dialog_close_width;
    close.height = dialog_close_height;
    close.glyph = dialog_close_glyph();
    close.tooltip = close_tooltip;
    r.caption.buttons.push_back(std::move(close));
    r.caption.tooltips = drawing::ToolTipWindow(dialog, false);
    r.caption.tooltips.add_tool(RECT{}, close_tooltip, close_tool_id);
    r.caption.last_tooltip_id = static_cast<int>(close_tool_id);
    layout_close_button(r);

    SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) | WS_SYSMENU);
    SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(dialog, 0, 0, LWA_ALPHA);  // invisible until the fade-in

    attach_skin(std::move(record), [dialog](WindowSkin&, int index) {
        run_control_pass(index, dialog);
        skin_statics(index, dialog);
        skin_toolbars(index, dialog);
        make_room_for_texts(dialog);
    });
    render_dialog_frame(r);
    // The fade runs on the box's own thread: it stops with the box and always ends visible, also when
    // the box is never painted.
    SetTimer(dialog, dialog_fade_timer_id, dialog_fade_period_ms, nullptr);
}

LRESULT dialog_hit_test(const WindowSkin& r, LPARAM point) {
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    RECT window;
    GetWindowRect(r.window, &window);
    const CaptionButton* close = r.caption.buttons.empty() ? nullptr : &r.caption.buttons.front();
    if (close) {
        const int close_left = window.left + static_cast<int>(close->rect.x);
        if (x > close_left && x < window.right - close_zone_right_margin && y > window.top + close_zone_top &&
            y <= window.top + close_zone_bottom)
            return HTCLOSE;
    }
    return y > window.top + dialog_caption_height ? HTCLIENT : HTCAPTION;
}

}  // namespace control_skins
