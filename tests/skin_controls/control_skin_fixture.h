#pragma once
// Skinned test windows holding real controls, attached after the controls are made (so that the
// control pass finds them), kept on top so that pixels read back from the screen are theirs; and a
// bitmap to render a painter into.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

#include "skin/controls/control_pass.h"
#include "tests/common/message_pump.h"
#include "tests/skin/skin_fixture.h"

inline constexpr COLORREF picture_colour = 0x604020;  // a dark blue background: every light mark shows on it
inline constexpr int window_width = 400, window_height = 300;

class ControlSkinTest : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        control_skins::install_control_skins();
        ThemeOptions theme;
        theme.colour = picture_colour;
        engine->set_theme(theme);
    }

    // A window with the controls `add` makes (before it is attached, so the control pass finds them).
    HWND make_window(const std::function<void(HWND)>& add) {
        // The pointer, wherever an earlier program left it, must not hover a control of this window.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        auto f = std::make_unique<Form>();
        EXPECT_TRUE(f->create("控件", 100, 100, window_width, window_height, WS_POPUP | WS_CLIPCHILDREN, nullptr));
        add(f->hwnd());
        AttachOptions options;
        options.resizable = false;
        engine->attach_window(f->hwnd(), options);
        ShowWindow(f->hwnd(), SW_SHOWNOACTIVATE);
        // Pixels are read back from the screen: nothing may lie over the window.
        SetWindowPos(f->hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        UpdateWindow(f->hwnd());
        forms.push_back(std::move(f));
        pump_messages_for(0);
        return forms.back()->hwnd();
    }

    static HWND child(HWND parent, const wchar_t* cls, DWORD style, int x, int y, int w, int h, const wchar_t* text = L"",
                      DWORD ex_style = 0) {
        return CreateWindowExW(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, nullptr,
                               nullptr);
    }
};

// Renders a control's painter into a bitmap of its own and reads pixels from it.
class Picture {
public:
    Picture(int w, int h) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(screen(), w, h)) {
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Picture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    static HDC screen() {
        static HDC dc = GetDC(nullptr);
        return dc;
    }
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

inline bool accent_tinted(COLORREF c) { return blue_of(c) > red_of(c) + 40 && green_of(c) > red_of(c) + 20; }

