// The subclass procedure of every skinned window: painting from the back buffer, moving by the
// caption and sizing from the frame, maximise and minimise, the caption buttons' mouse traffic,
// transparent backgrounds for the standard controls, and the release of the window's skin.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <optional>
#include <utility>

#include "core/forms/form.h"
#include "core/platform/working_set_trim.h"
#include "core/text/utf16.h"
#include "skin/window/background_snapshot.h"
#include "skin/window/child_answers.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

// Timer messages are told apart by id alone, so the hover timer's id must stay clear of the
// form's.
static_assert(caption_fade_timer_id < Form::first_timer_id, "the skin's timer must not meet the form's timers");

namespace {

constexpr int corner_zone = 10;  // the corners' sizing zones reach this far along each edge
// Presses in the caption button strip's column above this y still move or size the window.
constexpr int button_strip_top = 3;
// 8 steps of 30 give 240, the alpha of a fully faded-in hover highlight; a released button still
// under the pointer is redrawn with it.
constexpr int full_highlight = fade_steps * fade_alpha_step;

struct FrameZone {
    const wchar_t* cursor;
    WPARAM command;  // SC_SIZE plus the edge
};

// Edges are m pixels deep and stop short of the 10-pixel corner zones; the 10 x 10 corners are
// tested after them. Example: client 400 x 300, m 3: (1, 150) is the left edge; (1, 5) fails the
// left edge (y not above 10) and the top edge (x not above 10), so it is the top-left corner;
// (200, 150) is no zone.
std::optional<FrameZone> frame_zone(int x, int y, const RECT& client, int m) {
    const int w = client.right, h = client.bottom, c = corner_zone;
    if (x <= m && c < y && y < h - c) return FrameZone{IDC_SIZEWE, SC_SIZE | WMSZ_LEFT};
    if (x >= w - m && c < y && y < h - c) return FrameZone{IDC_SIZEWE, SC_SIZE | WMSZ_RIGHT};
    if (c < x && x < w - c && y <= m) return FrameZone{IDC_SIZENS, SC_SIZE | WMSZ_TOP};
    if (c < x && x < w - c && y >= h - m) return FrameZone{IDC_SIZENS, SC_SIZE | WMSZ_BOTTOM};
    if (x <= c && y <= c) return FrameZone{IDC_SIZENWSE, SC_SIZE | WMSZ_TOPLEFT};
    if (x >= w - c && y <= c) return FrameZone{IDC_SIZENESW, SC_SIZE | WMSZ_TOPRIGHT};
    if (x <= c && y >= h - c) return FrameZone{IDC_SIZENESW, SC_SIZE | WMSZ_BOTTOMLEFT};
    if (x >= w - c && y >= h - c) return FrameZone{IDC_SIZENWSE, SC_SIZE | WMSZ_BOTTOMRIGHT};
    return std::nullopt;
}

// The monitor's whole area and its work area (without the taskbar, wherever that stands).
MONITORINFO monitor_of(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info;
}

RECT client_rect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client;
}

}  // namespace

// WM_NCDESTROY is handled before anything else so that the timer and the record go with the
// window. Messages that only break still reach the window's own procedure through pass_on;
// WM_PAINT, WM_ERASEBKGND and the fade timer do not.
LRESULT SkinEngine::handle(WindowSkin& r, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = r.window;
    if (message == WM_NCDESTROY) {
        KillTimer(window, caption_fade_timer_id);
        release_window_record(window);  // its subclass is already gone
        return Subclass::pass_on(window, message, wparam, lparam);
    }
    switch (message) {
    // After on_paint, only DefWindowProcW sees the message, not the window's own procedure.
    case WM_PAINT: on_paint(r); return DefWindowProcW(window, message, wparam, lparam);
    // Returning 1 reports the background as erased although nothing is filled; only the DC's text
    // background mode is set to transparent.
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_SHOWWINDOW:
        if (wparam) on_shown(r);
        break;
    case WM_SIZE: on_size(r); break;
    case WM_WINDOWPOSCHANGED: on_position_changed(r); break;
    case WM_GETMINMAXINFO: on_min_max_info(r, *reinterpret_cast<MINMAXINFO*>(lparam)); break;
    case WM_SYSCOMMAND: on_system_command(r, wparam); break;
    // Restoring from the icon ends the minimised state.
    case WM_QUERYOPEN: r.minimised = false; break;
    case WM_SETTEXT: on_set_text(r, reinterpret_cast<const wchar_t*>(lparam)); break;
    case WM_LBUTTONDOWN: on_caption_press(r, lparam); break;
    case WM_CAPTURECHANGED: on_capture_changed(r, reinterpret_cast<HWND>(lparam)); break;
    case WM_LBUTTONUP: on_caption_release(r, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); break;
    case WM_LBUTTONDBLCLK: on_caption_double_click(r, GET_Y_LPARAM(lparam)); break;
    case WM_MOUSEMOVE: on_mouse_move(r, lparam); break;
    case WM_MOUSEHOVER: r.mouse_tracked = true; break;
    case WM_MOUSELEAVE:
        r.mouse_tracked = false;
        hover_mouse_leave(r);
        break;
    case WM_TIMER:
        // Other timer ids are passed on to the window's own procedure; only the fade timer is
        // consumed.
        if (wparam != caption_fade_timer_id) break;
        hover_timer_step(r);
        return 0;
    case WM_ACTIVATEAPP: note_program_activation(wparam != 0); break;
    default:
        if (const auto answer = on_child_message(r, message, wparam, lparam)) return *answer;
        break;
    }
    return Subclass::pass_on(window, message, wparam, lparam);
}

// A minimised window paints nothing. A pending full repaint renders the whole frame; otherwise the
// back buffer is presented to the paint DC as it stands.
void SkinEngine::on_paint(WindowSkin& r) {
    PaintScope paint(r.window);
    if (r.minimised) return;
    if (r.needs_full_repaint)
        render_window(r, true);
    else
        present_window(r, paint.dc());
}

// The show that ends a minimise only clears the flag; any other show renders the whole frame.
void SkinEngine::on_shown(WindowSkin& r) {
    if (r.minimised) {
        r.minimised = false;
        return;
    }
    PaintScope paint(r.window);
    render_window(r, true);
}

// The hover is cleared because a new size can move the caption buttons.
void SkinEngine::on_size(WindowSkin& r) {
    SkinState& state = skin_state();
    r.caption.hovered = 0;
    // The first size of the program's first window comes before anything was painted.
    r.needs_full_repaint = !state.first_size_pending;
    // The flag is shared by every skinned window of both engines, so only the process's first
    // WM_SIZE is exempt; skin_start sets it again.
    state.first_size_pending = false;
    layout_docked_children(r);
}

// A client area as large as the whole monitor is taken as maximised, and the window is moved into
// the work area. Example: a 1920 x 1080 monitor with a 40-pixel taskbar at the bottom gives 1920 x
// 1040 at (0, 0). That move brings another WM_WINDOWPOSCHANGED, but the client then no longer
// fills the monitor.
void SkinEngine::on_position_changed(WindowSkin& r) {
    const MONITORINFO monitor = monitor_of(r.window);
    const RECT client = client_rect(r.window);
    if (r.has_maximise && client.right == monitor.rcMonitor.right - monitor.rcMonitor.left &&
        client.bottom == monitor.rcMonitor.bottom - monitor.rcMonitor.top) {
    r.maximised = true;
        const RECT& work = monitor.rcWork;
        SetWindowPos(r.window, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                     SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    }
    layout_caption_buttons(r);
    if (r.status.height > 0) layout_status_strip(r);
}

void SkinEngine::on_min_max_info(const WindowSkin& r, MINMAXINFO& info) {
    const MONITORINFO monitor = monitor_of(r.window);
    const RECT& work = monitor.rcWork;
    const POINT work_size{work.right - work.left, work.bottom - work.top};
    info.ptMinTrackSize = {r.min_track.cx, r.min_track.cy};
    // Maximised, the window may be sized up to the work area; otherwise the record's max_track
    // bounds it.
    info.ptMaxTrackSize = r.maximised ? work_size : POINT{r.max_track.cx, r.max_track.cy};
    // Maximised, the window fills the work area of its monitor.
    info.ptMaxPosition = {work.left - monitor.rcMonitor.left, work.top - monitor.rcMonitor.top};
    info.ptMaxSize = work_size;
}

// Windows uses the low four bits of the command itself, hence the mask. Only the skin's flags
// change here; the command is still passed on and carried out.
void SkinEngine::on_system_command(WindowSkin& r, WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
        r.maximised = true;
        r.needs_full_repaint = true;
        break;
    case SC_RESTORE:
        r.needs_full_repaint = true;
        // Restoring a minimised window brings back whatever it was; otherwise it leaves maximised.
        if (IsIconic(r.window))
            r.minimised = false;
        else
            r.maximised = false;
        break;
    case SC_MINIMIZE:
        r.needs_full_repaint = true;
        r.minimised = true;
        break;
    default: break;
    }
}

// A null text counts as empty. The caption is repainted with the new text at once only when its
// text is shown and the caption is active; the message is passed on in every case.
void SkinEngine::on_set_text(WindowSkin& r, const wchar_t* text) {
    if (r.caption_text.shown && r.caption_active) paint_caption_text(r, nullptr, to_utf8(text ? text : L""));
}

// Any pending fade-in target is dropped first. A maximised or minimised window is neither moved
// nor sized, so its press goes straight to the caption buttons.
void SkinEngine::on_caption_press(WindowSkin& r, LPARAM point) {
    r.caption.fade_in.button = 0;
    if (!r.caption_active) return;
    HWND window = r.window;
    // The system's move or size loop ends with the button's release: nothing is pressed then.
    if (!r.maximised && !r.minimised && begin_move_or_size(r, point, client_rect(window))) return;
    pointer_button_ = hit_test_caption_button(r, GET_X_LPARAM(point), GET_Y_LPARAM(point));
    // Zero or less: the press hit no caption button.
    if (pointer_button_ <= 0) return;
    paint_caption_button(r, pointer_button_, nullptr, true);
    // The command runs only if the button goes up over the same caption button.
    r.caption.pressed = pointer_button_;
    // Capture makes the release arrive here even when the pointer has left the window.
    SetCapture(window);
}

void SkinEngine::on_capture_changed(WindowSkin& r, HWND taker) {
    // Capture taken away (another window, a system loop): the press is over without a command.
    if (taker == r.window || r.caption.pressed <= 0) return;
    const int pressed = std::exchange(r.caption.pressed, 0);
    // A pending full repaint will redraw the frame anyway; otherwise the button is redrawn
    // unpressed, lit fully if still hovered.
    if (!r.needs_full_repaint)
        paint_caption_button(r, pressed, nullptr, false, r.caption.hovered == pressed ? full_highlight : 0);
}

void SkinEngine::on_caption_double_click(WindowSkin& r, int y) {
    // Only the caption band from the top of the client counts, and only on a resizable window; a
    // result of 0 from find_maximize_button means there is no such button.
    if (y > r.caption_height || !r.resizable) return;
    if (int button = find_maximize_button(r)) run_caption_command(r, button);
}

void SkinEngine::on_mouse_move(WindowSkin& r, LPARAM point) {
    // Tracking is asked for on every move until WM_MOUSEHOVER sets mouse_tracked; WM_MOUSELEAVE
    // clears it again. The hover time is 1 millisecond.
    if (!r.mouse_tracked) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, r.window, 1};
        TrackMouseEvent(&track);
    }
    if (!r.caption_active) return;
    hover_mouse_move(r, GET_X_LPARAM(point), GET_Y_LPARAM(point));
    // The sizing cursor is set only when not maximised, matching the presses, which only then
    // size.
    if (!r.maximised) update_size_cursor(r, point, client_rect(r.window));
}

// An empty result means the message goes on to the window's own procedure. WM_DRAWITEM is consumed
// only when the control skins installed draw_owner_button and it claims the item.
std::optional<LRESULT> SkinEngine::on_child_message(WindowSkin& r, UINT message, WPARAM wparam, LPARAM lparam) {
    const SkinState& state = skin_state();
    switch (message) {
    case WM_NOTIFY: redraw_expanding_tree(reinterpret_cast<const NMHDR*>(lparam)); return std::nullopt;
    case WM_DRAWITEM:
        if (state.draw_owner_button && lparam && state.draw_owner_button(r, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        return std::nullopt;
    default: return answer_child_message(r, message, wparam, lparam);
    }
}

void SkinEngine::on_caption_release(WindowSkin& r, int x, int y) {
    if (!r.caption_active || r.caption.pressed == 0) return;
    HWND window = r.window;
    // The press is cleared before the command runs, and pointer_button_ records the button under
    // the release.
    const int pressed = std::exchange(r.caption.pressed, 0);
    if (GetCapture() == window) ReleaseCapture();
    pointer_button_ = hit_test_caption_button(r, x, y);
    if (pointer_button_ == pressed) run_caption_command(r, pressed);
    // The command may have closed the window: its skin then lives only until this message returns.
    if (r.alive() && !r.needs_full_repaint)
        paint_caption_button(r, pressed, nullptr, false, r.caption.hovered == pressed ? full_highlight : 0);
}

// Order matters: a press in the caption button strip never moves the window; a window that is not
// resizable moves from the caption; a resizable one tries the frame zones first, so the top edge
// inside the caption sizes rather than moves, and only then moves from the caption.
bool SkinEngine::begin_move_or_size(WindowSkin& r, LPARAM point, const RECT& client) {
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    if (r.caption.strip.x <= x && x <= r.caption.strip.x + r.caption.strip.width && button_strip_top <= y && y <= r.caption.strip.height)
        return false;
    if (!r.caption_active) return false;
    HWND window = r.window;
    // WM_NCLBUTTONDOWN takes screen coordinates, hence the conversion; sent with HTCAPTION it
    // starts the system's move loop, and SendMessageW returns only when that loop ends.
    auto move_by_caption = [window, x, y] {
        POINT at{x, y};
        ClientToScreen(window, &at);
        SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        return true;
    };
    if (!r.resizable && y <= r.caption_height) return move_by_caption();
    if (r.resizable) {
        if (const std::optional<FrameZone> zone = frame_zone(x, y, client, frame_margin_)) {
            // The frame is marked for a full repaint before the system's size loop starts.
            r.needs_full_repaint = true;
            SetCursor(LoadCursorW(nullptr, zone->cursor));
            SendMessageW(window, WM_SYSCOMMAND, zone->command, 0);
            return true;
        }
    }
    return y <= r.caption_height && move_by_caption();
}

void SkinEngine::update_size_cursor(WindowSkin& r, LPARAM point, const RECT& client) {
    if (!r.resizable) return;
    // Outside every frame zone the cursor is left as it is.
    if (const std::optional<FrameZone> zone = frame_zone(GET_X_LPARAM(point), GET_Y_LPARAM(point), client, frame_margin_))
        SetCursor(LoadCursorW(nullptr, zone->cursor));
}

void SkinEngine::layout_docked_children(WindowSkin& r) {
    const RECT client = client_rect(r.window);
    // Each docked child spans the client 2 pixels in from either side, from its top down to 3
    // pixels above the status strip: client 400 x 300, top 30, strip height 20 gives 2, 30, 396,
    // 247.
    for (const DockedChild& child : r.docked_children)
        if (child.window && GetParent(child.window) == r.window)  // not one gone or moved elsewhere
            MoveWindow(child.window, 2, child.top, client.right - 4, client.bottom - child.top - r.status.height - 3, TRUE);
}
