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

static_assert(caption_fade_timer_id < Form::first_timer_id, "the skin's timer must not meet the form's timers");

namespace {

constexpr int corner_zone = 10;  // the corners' sizing zones reach this far along each edge
constexpr int button_strip_top = 3;
constexpr int full_highlight = fade_steps * fade_alpha_step;

struct FrameZone {
    const wchar_t* cursor;
    WPARAM command;  // SC_SIZE plus the edge
};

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

LRESULT SkinEngine::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCDESTROY) {
        KillTimer(window, caption_fade_timer_id);
        release_window_record(window);  // its subclass is already gone
        return Subclass::pass_on(window, message, wparam, lparam);
    }
    // Found in the table, not through "Hw_lbID": a property read is a round trip to the window
    // server under Wine, and every message asks.
    const int index = find_window_record(window);
    WindowSkinRecord* r = window_record(index);
    if (!r) return Subclass::pass_on(window, message, wparam, lparam);
    switch (message) {
    case WM_PAINT: on_paint(index, *r); return DefWindowProcW(window, message, wparam, lparam);
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_SHOWWINDOW:
        if (wparam) on_shown(index, *r);
        break;
    case WM_SIZE: on_size(index, *r); break;
    case WM_WINDOWPOSCHANGED: on_position_changed(index, *r); break;
    case WM_GETMINMAXINFO: on_min_max_info(*r, *reinterpret_cast<MINMAXINFO*>(lparam)); break;
    case WM_SYSCOMMAND: on_system_command(*r, wparam); break;
    case WM_QUERYOPEN: r->minimised = false; break;
    case WM_SETTEXT: on_set_text(index, *r, reinterpret_cast<const wchar_t*>(lparam)); break;
    case WM_LBUTTONDOWN: on_caption_press(index, lparam); break;
    case WM_CAPTURECHANGED: on_capture_changed(index, *r, reinterpret_cast<HWND>(lparam)); break;
    case WM_LBUTTONUP: on_caption_release(index, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); break;
    case WM_LBUTTONDBLCLK: on_caption_double_click(index, *r, GET_Y_LPARAM(lparam)); break;
    case WM_MOUSEMOVE: on_mouse_move(index, *r, lparam); break;
    case WM_MOUSEHOVER: r->mouse_tracked = true; break;
    case WM_MOUSELEAVE:
        r->mouse_tracked = false;
        hover_mouse_leave(index);
        break;
    case WM_TIMER:
        if (wparam != caption_fade_timer_id) break;
        hover_timer_step(index);
        return 0;
    case WM_ACTIVATEAPP: note_program_activation(wparam != 0); break;
    default:
        if (const auto answer = on_child_message(index, *r, message, wparam, lparam)) return *answer;
        break;
    }
    return Subclass::pass_on(window, message, wparam, lparam);
}

void SkinEngine::on_paint(int window_index, const WindowSkinRecord& record) {
    PaintScope paint(record.window);
    if (record.minimised) return;
    if (record.needs_full_repaint)
        render_window(window_index, true);
    else
        present_window(window_index, paint.dc());
}

void SkinEngine::on_shown(int window_index, WindowSkinRecord& record) {
    if (record.minimised) {
        record.minimised = false;
        return;
    }
    PaintScope paint(record.window);
    render_window(window_index, true);
}

void SkinEngine::on_size(int window_index, WindowSkinRecord& record) {
    SkinState& state = skin_state();
    record.hovered_button = 0;
    // The first size of the program's first window comes before anything was painted.
    record.needs_full_repaint = !state.first_size_pending;
    state.first_size_pending = false;
    layout_docked_children(window_index);
}

void SkinEngine::on_position_changed(int window_index, WindowSkinRecord& record) {
    const MONITORINFO monitor = monitor_of(record.window);
    const RECT client = client_rect(record.window);
    if (record.has_maximise && client.right == monitor.rcMonitor.right - monitor.rcMonitor.left &&
        client.bottom == monitor.rcMonitor.bottom - monitor.rcMonitor.top) {
        record.maximised = true;
        const RECT& work = monitor.rcWork;
        SetWindowPos(record.window, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                     SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    }
    layout_caption_buttons(window_index);
    if (record.status_height > 0) layout_status_strip(window_index);
}

void SkinEngine::on_min_max_info(const WindowSkinRecord& record, MINMAXINFO& info) {
    const MONITORINFO monitor = monitor_of(record.window);
    const RECT& work = monitor.rcWork;
    const POINT work_size{work.right - work.left, work.bottom - work.top};
    info.ptMinTrackSize = {record.min_track.cx, record.min_track.cy};
    info.ptMaxTrackSize = record.maximised ? work_size : POINT{record.max_track.cx, record.max_track.cy};
    // Maximised, the window fills the work area of its monitor.
    info.ptMaxPosition = {work.left - monitor.rcMonitor.left, work.top - monitor.rcMonitor.top};
    info.ptMaxSize = work_size;
}

void SkinEngine::on_system_command(WindowSkinRecord& record, WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
        record.maximised = true;
        record.needs_full_repaint = true;
        break;
    case SC_RESTORE:
        record.needs_full_repaint = true;
        // Restoring a minimised window brings back whatever it was; otherwise it leaves maximised.
        if (IsIconic(record.window))
            record.minimised = false;
        else
            record.maximised = false;
        break;
    case SC_MINIMIZE:
        record.needs_full_repaint = true;
        record.minimised = true;
        break;
    default: break;
    }
}

void SkinEngine::on_set_text(int window_index, const WindowSkinRecord& record, const wchar_t* text) {
    if (record.caption_text_shown && record.caption_active) paint_caption_text(window_index, nullptr, to_utf8(text ? text : L""));
}

void SkinEngine::on_caption_press(int window_index, LPARAM point) {
    WindowSkinRecord* r = window_record(window_index);
    r->fade_in.button = 0;
    if (!r->caption_active) return;
    HWND window = r->window;
    // The system's move or size loop ends with the button's release: nothing is pressed then.
    if (!r->maximised && !r->minimised && begin_move_or_size(window_index, point, client_rect(window))) return;
    const int now = window_index_of(window);  // the loop may have closed other windows
    r = window_record(now);
    if (!r) return;
    pointer_button_ = hit_test_caption_button(now, GET_X_LPARAM(point), GET_Y_LPARAM(point));
    if (pointer_button_ <= 0) return;
    paint_caption_button(now, pointer_button_, nullptr, true);
    // The command runs only if the button goes up over the same caption button.
    r->pressed_button = pointer_button_;
    SetCapture(window);
}

void SkinEngine::on_capture_changed(int window_index, WindowSkinRecord& record, HWND taker) {
    // Capture taken away (another window, a system loop): the press is over without a command.
    if (taker == record.window || record.pressed_button <= 0) return;
    const int pressed = std::exchange(record.pressed_button, 0);
    if (!record.needs_full_repaint)
        paint_caption_button(window_index, pressed, nullptr, false, record.hovered_button == pressed ? full_highlight : 0);
}

void SkinEngine::on_caption_double_click(int window_index, const WindowSkinRecord& record, int y) {
    if (y > record.caption_height || !record.resizable) return;
    if (int button = find_maximize_button(window_index)) run_caption_command(window_index, button);
}

void SkinEngine::on_mouse_move(int window_index, const WindowSkinRecord& record, LPARAM point) {
    if (!record.mouse_tracked) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, record.window, 1};
        TrackMouseEvent(&track);
    }
    if (!record.caption_active) return;
    hover_mouse_move(window_index, GET_X_LPARAM(point), GET_Y_LPARAM(point));
    if (!record.maximised) update_size_cursor(window_index, point, client_rect(record.window));
}

std::optional<LRESULT> SkinEngine::on_child_message(int window_index, WindowSkinRecord& record, UINT message,
                                                    WPARAM wparam, LPARAM lparam) {
    const SkinState& state = skin_state();
    switch (message) {
    case WM_NOTIFY: redraw_expanding_tree(reinterpret_cast<const NMHDR*>(lparam)); return std::nullopt;
    case WM_DRAWITEM:
        if (state.draw_owner_button && lparam &&
            state.draw_owner_button(window_index, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        return std::nullopt;
    default: return answer_child_message(record, message, wparam, lparam);
    }
}

void SkinEngine::on_caption_release(int window_index, int x, int y) {
    WindowSkinRecord* r = window_record(window_index);
    if (!r || !r->caption_active || r->pressed_button == 0) return;
    HWND window = r->window;
    const int pressed = std::exchange(r->pressed_button, 0);
    if (GetCapture() == window) ReleaseCapture();
    pointer_button_ = hit_test_caption_button(window_index, x, y);
    if (pointer_button_ == pressed) run_caption_command(window_index, pressed);
    // The command may have closed the window: its index then names another window or none.
    const int index = window_index_of(window);
    if (WindowSkinRecord* still = window_record(index); still && !still->needs_full_repaint)
        paint_caption_button(index, pressed, nullptr, false, still->hovered_button == pressed ? full_highlight : 0);
}

bool SkinEngine::begin_move_or_size(int window_index, LPARAM point, const RECT& client) {
    WindowSkinRecord* r = window_record(window_index);
    if (!r) return false;
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    if (r->strip.x <= x && x <= r->strip.x + r->strip.width && button_strip_top <= y && y <= r->strip.height)
        return false;
    if (!r->caption_active) return false;
    HWND window = r->window;
    auto move_by_caption = [window, x, y] {
        POINT at{x, y};
        ClientToScreen(window, &at);
        SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        return true;
    };
    if (!r->resizable && y <= r->caption_height) return move_by_caption();
    if (r->resizable) {
        if (const std::optional<FrameZone> zone = frame_zone(x, y, client, frame_margin_)) {
            r->needs_full_repaint = true;
            SetCursor(LoadCursorW(nullptr, zone->cursor));
            SendMessageW(window, WM_SYSCOMMAND, zone->command, 0);
            return true;
        }
    }
    return y <= r->caption_height && move_by_caption();
}

void SkinEngine::update_size_cursor(int window_index, LPARAM point, const RECT& client) {
    const WindowSkinRecord* r = window_record(window_index);
    if (!r || !r->resizable) return;
    if (const std::optional<FrameZone> zone = frame_zone(GET_X_LPARAM(point), GET_Y_LPARAM(point), client, frame_margin_))
        SetCursor(LoadCursorW(nullptr, zone->cursor));
}

void SkinEngine::layout_docked_children(int window_index) {
    const WindowSkinRecord* r = window_record(window_index);
    if (!r) return;
    const RECT client = client_rect(r->window);
    for (const DockedChild& child : r->docked_children)
        if (child.window && GetParent(child.window) == r->window)  // not one gone or moved elsewhere
            MoveWindow(child.window, 2, child.top, client.right - 4, client.bottom - child.top - r->status_height - 3, TRUE);
}
