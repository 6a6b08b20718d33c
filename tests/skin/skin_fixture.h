#pragma once
// A skin engine started as at program start and borderless test windows it attaches, with probes of
// the back buffer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/forms/form.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

class SkinFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown, borderless window of `width` x `height` at (100, 100) with the extra style bits,
    // attached with `options`; its window index.
    int open_window(int width, int height, DWORD extra_style = 0, const AttachOptions& options = {});
    Form& form(int n = 0) { return *forms[static_cast<size_t>(n)]; }
    HWND hwnd(int n = 0) { return forms[static_cast<size_t>(n)]->hwnd(); }
    WindowSkin& record(int n = 0) { return *window_record(window_index_of(hwnd(n))); }
    int index(int n = 0) { return window_index_of(hwnd(n)); }

    // A pixel of the window's back buffer.
    COLORREF pixel(int x, int y, int n = 0) { return GetPixel(record(n).frame.back_buffer.dc(), x, y); }

    // Mouse messages as the window gets them, in client coordinates.
    void send_mouse(UINT message, int x, int y, int n = 0) {
        SendMessageW(hwnd(n), message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    void click(int x, int y, int n = 0) {
        send_mouse(WM_LBUTTONDOWN, x, y, n);
        if (IsWindow(hwnd(n))) send_mouse(WM_LBUTTONUP, x, y, n);
    }
    void fade_timer_tick(int n = 0) { SendMessageW(hwnd(n), WM_TIMER, caption_fade_timer_id, 0); }

    std::unique_ptr<SkinEngine> engine;
    std::vector<std::unique_ptr<Form>> forms;
};

// Colour probes.
inline int red_of(COLORREF c) { return GetRValue(c); }
inline int green_of(COLORREF c) { return GetGValue(c); }
inline int blue_of(COLORREF c) { return GetBValue(c); }
inline int brightness(COLORREF c) { return red_of(c) + green_of(c) + blue_of(c); }
inline bool close_to(COLORREF a, COLORREF b, int tolerance = 8) {
    return std::abs(red_of(a) - red_of(b)) <= tolerance && std::abs(green_of(a) - green_of(b)) <= tolerance &&
           std::abs(blue_of(a) - blue_of(b)) <= tolerance;
}

// A picture of one colour, encoded as PNG.
std::vector<uint8_t> solid_picture(int width, int height, COLORREF colour);
