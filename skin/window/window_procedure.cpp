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
    const int index = window_index_of(window);
    WindowSkinRecord* r = window_record(index);
    if (message == WM_NCDESTROY) {
        KillTimer(window, caption_fade_timer_id);
        release_window_record(window);  // its subclass is already gone
        return Subclass::pass_on(window, message, wparam, lparam);
    }
    if (!r) return Subclass::pass_on(window, message, wparam, lparam);
    SkinState& state = skin_state();
    const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);

    switch (message) {
    case WM_PAINT: {
        {
            PaintScope paint(window);
            if (r->minimised) {
            } else if (!r->needs_full_repaint) {
                present_window(index, paint.dc());
            } else {
                render_window(index, true);
            }
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND: SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT); return 1;
    case WM_SHOWWINDOW:
        if (wparam) {
            if (r->minimised) {
                r->minimised = false;
            } else {
                PaintScope paint(window);
                render_window(index, true);
            }
        }
        break;
    case WM_SIZE:
        r->hovered_button = 0;
        if (state.first_size_pending) {
            r->needs_full_repaint = false;
            state.first_size_pending = false;
        } else {
            r->needs_full_repaint = true;
        }
        layout_docked_children(index);
        break;
    case WM_WINDOWPOSCHANGED: {
        const MONITORINFO monitor = monitor_of(window);
        const RECT client = client_rect(window);
        if (r->has_maximise && client.right == monitor.rcMonitor.right - monitor.rcMonitor.left &&
            client.bottom == monitor.rcMonitor.bottom - monitor.rcMonitor.top) {
            r->maximised = true;
            const RECT& work = monitor.rcWork;
            SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                         SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
        }
        layout_caption_buttons(index);
        if (r->status_height > 0) layout_status_strip(index);
        break;
    }
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        const MONITORINFO monitor = monitor_of(window);
        const RECT& work = monitor.rcWork;
        const POINT work_size{work.right - work.left, work.bottom - work.top};
        info->ptMinTrackSize = {r->min_track.cx, r->min_track.cy};
        info->ptMaxTrackSize = r->maximised ? work_size : POINT{r->max_track.cx, r->max_track.cy};
        // Maximised, the window fills the work area of its monitor.
        info->ptMaxPosition = {work.left - monitor.rcMonitor.left, work.top - monitor.rcMonitor.top};
        info->ptMaxSize = work_size;
        break;
    }
    case WM_SYSCOMMAND:
        switch (wparam & 0xFFF0) {
        case SC_MAXIMIZE:
            r->maximised = true;
            r->needs_full_repaint = true;
            break;
        case SC_RESTORE:
            r->needs_full_repaint = true;
            // Restoring a minimised window brings back whatever it was; otherwise it leaves maximised.
            if (IsIconic(window))
                r->minimised = false;
            else
                r->maximised = false;
            break;
        case SC_MINIMIZE:
            r->needs_full_repaint = true;
            r->minimised = true;
            break;
        default: break;
        }
        break;
    case WM_QUERYOPEN: r->minimised = false; break;
    case WM_SETTEXT:
        if (r->caption_text_shown && r->caption_active) {
            const auto* text = reinterpret_cast<const wchar_t*>(lparam);
            paint_caption_text(index, nullptr, to_utf8(text ? text : L""));
        }
        break;
    case WM_LBUTTONDOWN: {
        r->fade_in.button = 0;
        if (!r->caption_active) break;
        // The system's move or size loop ends with the button's release: nothing is pressed then.
        if (!r->maximised && !r->minimised && begin_move_or_size(index, lparam, client_rect(window))) break;
        const int now = window_index_of(window);  // the loop may have closed other windows
        r = window_record(now);
        if (!r) break;
        pointer_button_ = hit_test_caption_button(now, x, y);
        if (pointer_button_ > 0) {
            paint_caption_button(now, pointer_button_, nullptr, true);
            // The command runs only if the button goes up over the same caption button.
            r->pressed_button = pointer_button_;
            SetCapture(window);
        }
        break;
    }
    case WM_CAPTURECHANGED:
        // Capture taken away (another window, a system loop): the press is over without a command.
        if (reinterpret_cast<HWND>(lparam) != window && r->pressed_button > 0) {
            const int pressed = std::exchange(r->pressed_button, 0);
            if (!r->needs_full_repaint)
                paint_caption_button(index, pressed, nullptr, false, r->hovered_button == pressed ? full_highlight : 0);
        }
        break;
    case WM_LBUTTONUP: release_button(index, x, y); break;
    case WM_LBUTTONDBLCLK:
        if (y <= r->caption_height && r->resizable)
            if (int b = find_maximize_button(index)) run_caption_command(index, b);
        break;
    case WM_MOUSEMOVE:
        if (!r->mouse_tracked) {
            TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, window, 1};
            TrackMouseEvent(&track);
        }
        if (r->caption_active) {
            hover_mouse_move(index, x, y);
            if (!r->maximised) update_size_cursor(index, lparam, client_rect(window));
        }
        break;
    case WM_MOUSEHOVER: r->mouse_tracked = true; break;
    case WM_MOUSELEAVE:
        r->mouse_tracked = false;
        hover_mouse_leave(index);
        break;
    case WM_TIMER:
        if (wparam == caption_fade_timer_id) {
            hover_timer_step(index);
            return 0;
        }
        break;
    case WM_NOTIFY: redraw_expanding_tree(reinterpret_cast<const NMHDR*>(lparam)); break;
    case WM_DRAWITEM:
        if (state.draw_owner_button && lparam &&
            state.draw_owner_button(index, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        break;
    case WM_ACTIVATEAPP: note_program_activation(wparam != 0); break;
    default:
        if (const auto answer = answer_child_message(*r, message, wparam, lparam)) return *answer;
        break;
    }
    return Subclass::pass_on(window, message, wparam, lparam);
}

void SkinEngine::release_button(int window_index, int x, int y) {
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
