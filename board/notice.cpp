/*
 * Shows short messages in one layered, click-through popup owned by the main window, fading it out
 * after a time set by the text's length. show_notice records the text and a count, then has the
 * single NoticeWindow measure the text, size and place itself over the banner, set full alpha and
 * start a timer. The window procedure routes paint and timer messages to the object found through
 * the window's user data; the first timer tick switches to fade steps and the last hides the
 * window. The window is made on the first show and again after its owner destroyed it.
 */
#include "board/notice.h"

#include <windows.h>

#include <algorithm>

#include "board/main_window.h"
#include "board/program.h"
#include "core/text/utf16.h"
#include "drawing/bitmap.h"
#include "drawing/buffer_dc.h"
#include "drawing/colour.h"
#include "drawing/graphics.h"
#include "drawing/round_rect.h"
#include "drawing/solid_brush.h"
#include "drawing/string_format.h"

namespace {

constexpr wchar_t notice_class_name[] = L"LanxiNotice";
// Over the top of the banner, in the main window's client coordinates: nothing a host needs
// during a show stands there.
constexpr int notice_left = 16, notice_top = 446, notice_width = 593;
// Text is inset 8 px on every side; 30 px is the least height even for a one-line notice.
constexpr int notice_padding = 8;
constexpr int notice_lowest_height = 30;
constexpr float notice_corner = 9;
constexpr drawing::TextFont notice_font{"宋体", 13};
constexpr COLORREF notice_back_colour = RGB(40, 40, 48);
constexpr COLORREF notice_edge_colour = RGB(255, 140, 0);  // the progress bar's ending amber
constexpr COLORREF notice_text_colour = RGB(255, 255, 255);
constexpr BYTE shown_alpha = 235;

// A notice stays long enough to be read, then fades in steps.
constexpr UINT_PTR notice_timer = 1;
// Shown time is 60 ms per byte of the UTF-8 text, kept between 3 and 10 seconds: 20 bytes give
// 1200, raised to 3000; 100 bytes give 6000.
constexpr UINT shortest_shown_ms = 3000, shown_ms_per_character = 60, longest_shown_ms = 10000;
constexpr UINT fade_step_ms = 40;
constexpr int fade_steps = 12;

// The one notice window, owned by the main window: it stays above it, goes with it, and is
// layered and click-through, so it never takes the mouse or the focus from the board.
class NoticeWindow {
public:
    void show(const std::string& text);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool create(HWND owner);
    void place(HWND owner);
    void paint();
    void on_timer();

    HWND window_ = nullptr;
    std::string text_;
    int height_ = notice_lowest_height;
    int fade_step_ = 0;  // 0 while the notice shows in full
};

NoticeWindow notice_window;
std::string last_notice;
int notice_count = 0;

bool NoticeWindow::create(HWND owner) {
    // The class is registered once per process, on the first create; a failed registration makes
    // every create return false.
    static const bool registered = [] {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = notice_class_name;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) return false;
    // this goes in as the create parameter, which procedure stores at WM_NCCREATE;
    // WS_EX_TRANSPARENT with the HTTRANSPARENT hit test lets clicks fall through to the board.
    window_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, notice_class_name,
                              L"", WS_POPUP, 0, 0, notice_width, notice_lowest_height, owner, nullptr,
                              GetModuleHandleW(nullptr), this);
    return window_ != nullptr;
}

// The height the text takes at the notice's width, and the notice's place over the owner.
void NoticeWindow::place(HWND owner) {
    // A 1x1 bitmap gives a Graphics to measure on; the layout box is 577 px wide (593 less two
    // paddings) and 1000 px tall.
    drawing::Bitmap probe(1, 1);
    drawing::Graphics g(probe);
    const drawing::Font font(text_, notice_font, gp::UnitPixel);
    const auto text_width = static_cast<float>(notice_width - 2 * notice_padding);
    const gp::RectF used = g.measure_string(text_, font, gp::RectF(0, 0, text_width, 1000), drawing::StringFormat());
    // Text 14 px high gives 14 + 16 = 30; anything lower still gives 30.
    height_ = std::max(notice_lowest_height, static_cast<int>(used.Height) + 2 * notice_padding);
    POINT corner{notice_left, notice_top};
    ClientToScreen(owner, &corner);
    SetWindowPos(window_, nullptr, corner.x, corner.y, notice_width, height_, SWP_NOACTIVATE | SWP_NOZORDER);
    SetWindowRgn(window_, CreateRoundRectRgn(0, 0, notice_width + 1, height_ + 1, 9, 9), TRUE);
}

void NoticeWindow::show(const std::string& text) {
    HWND owner = program().main_window ? program().main_window->hwnd() : nullptr;
    // Without a live main window nothing shows; show_notice has already remembered the text.
    if (!owner || !IsWindow(owner)) return;
    if (!window_ && !create(owner)) return;
    text_ = text;
    fade_step_ = 0;
    place(owner);
    SetLayeredWindowAttributes(window_, 0, shown_alpha, LWA_ALPHA);
    const UINT shown_ms = std::clamp(static_cast<UINT>(text.size()) * shown_ms_per_character, shortest_shown_ms, longest_shown_ms);
    SetTimer(window_, notice_timer, shown_ms, nullptr);
    InvalidateRect(window_, nullptr, FALSE);
    // While the main window is minimised the notice is placed and timed but hidden.
    ShowWindow(window_, IsIconic(owner) ? SW_HIDE : SW_SHOWNOACTIVATE);
}

void NoticeWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    BufferDc buffer;
    buffer.create();
    // Drawn into an off-screen ARGB bitmap and then copied to the window in one BitBlt.
    buffer.select(make_argb_bitmap(notice_width, height_));
    {
        drawing::Graphics g(buffer.dc());
        g.set_smoothing_mode(gp::SmoothingModeAntiAlias);
        g.clear(drawing::argb_from_colorref(notice_back_colour));
        const auto w = static_cast<float>(notice_width), h = static_cast<float>(height_);
        drawing::outline(g, drawing::round_rect(0, 0, w - 1, h - 1, notice_corner), drawing::argb_from_colorref(notice_edge_colour), 2);
        const drawing::Font font(text_, notice_font, gp::UnitPixel);
        const auto pad = static_cast<float>(notice_padding);
        g.draw_string(text_, font, gp::RectF(pad, pad, w - 2 * pad, h - 2 * pad), drawing::StringFormat(),
                      drawing::SolidBrush(drawing::argb_from_colorref(notice_text_colour)));
    }
    BitBlt(dc, 0, 0, notice_width, height_, buffer.dc(), 0, 0, SRCCOPY);
    EndPaint(window_, &ps);
}

void NoticeWindow::on_timer() {
    // After the last step the timer stops and the window hides; fade_step_ stays at fade_steps
    // until the next show resets it.
    if (fade_step_ >= fade_steps) {
        KillTimer(window_, notice_timer);
        ShowWindow(window_, SW_HIDE);
        return;
    }
    // The first tick ends the shown time: the timer is reset to the fade period for the steps that
    // follow.
    if (fade_step_ == 0) SetTimer(window_, notice_timer, fade_step_ms, nullptr);
    ++fade_step_;
    // Step 1 gives 235 * 11 / 12 = 215; step 12 gives 0.
    SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(shown_alpha * (fade_steps - fade_step_) / fade_steps), LWA_ALPHA);
}

LRESULT CALLBACK NoticeWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    auto* notice = reinterpret_cast<NoticeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (notice) {
        switch (message) {
        case WM_PAINT: notice->paint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_TIMER: notice->on_timer(); return 0;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return HTTRANSPARENT;
        // Cleared so the next show creates a new window instead of using a destroyed handle.
        case WM_NCDESTROY: notice->window_ = nullptr; break;  // gone with its owner
        default: break;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void show_notice(const std::string& text) {
    last_notice = text;
    ++notice_count;
    notice_window.show(text);
}

const std::string& last_notice_text() { return last_notice; }

int notices_shown() { return notice_count; }
