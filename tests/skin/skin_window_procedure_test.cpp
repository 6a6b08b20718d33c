// The skinned window procedure: the caption buttons' fades, looks and commands, moving by the
// caption and sizing from the frame with real mouse input, maximising to the work area, the
// WM_CTLCOLOR answers, renumbering, and windows opened and closed without leaving objects behind.
#include <functional>
#include <string>
#include <vector>

#include "core/platform/live_objects.h"
#include "core/platform/working_set_trim.h"
#include "core/text/utf16.h"
#include "hotkeys/capture_window.h"
#include "board/program.h"
#include "tests/common/message_counter.h"
#include "tests/common/message_pump.h"
#include "tests/skin/skin_fixture.h"

namespace {

constexpr COLORREF grey = RGB(128, 128, 128);
// Buttons of a 400-pixel window with minimise, maximise and close (strip 95 wide).
constexpr POINT minimise_at{320, 10}, maximise_at{347, 10}, close_at{380, 10};
// Buttons of a 400-pixel window with minimise and close (strip 68 wide).
constexpr POINT two_minimise_at{347, 10}, two_close_at{380, 10};

class SkinWindowProcedureTest : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        ThemeOptions t;
        t.colour = grey;
        engine->set_theme(t);
    }
    RECT window_rect(int n = 0) {
        RECT r;
        GetWindowRect(hwnd(n), &r);
        return r;
    }
};

TEST_F(SkinWindowProcedureTest, TheHighlightFadesInAndOutInEightTimerSteps) {
    open_window(400, 300, WS_MINIMIZEBOX);
    SendMessageW(hwnd(), WM_MOUSEHOVER, 0, 0);
    const COLORREF idle = pixel(385, 5);
    send_mouse(WM_MOUSEMOVE, two_close_at.x, two_close_at.y);
    EXPECT_EQ(2, record().caption.hovered);
    EXPECT_TRUE(record().caption.timer_running);
    int last_red = red_of(idle) - green_of(idle);
    for (int step = 1; step <= 8; ++step) {
        fade_timer_tick();
        EXPECT_EQ(2, record().caption.fade_in.button);
        EXPECT_EQ(step, record().caption.fade_in.step);  // alpha 30 x step
        const int redness = red_of(pixel(385, 5)) - green_of(pixel(385, 5));
        EXPECT_GT(redness, last_red) << "step " << step;
        last_red = redness;
    }
    EXPECT_GT(last_red, 100);
    fade_timer_tick();  // complete: nothing changes
    EXPECT_EQ(8, record().caption.fade_in.step);

    send_mouse(WM_MOUSEMOVE, 100, 100);
    EXPECT_EQ(2, record().caption.fade_out.button);
    for (int step = 1; step <= 8; ++step) {
        fade_timer_tick();
        if (step < 8) {
            EXPECT_EQ(step, record().caption.fade_out.step);  // alpha 240 - 30 x step
            const int redness = red_of(pixel(385, 5)) - green_of(pixel(385, 5));
            EXPECT_LT(redness, last_red) << "step " << step;
            last_red = redness;
        }
    }
    EXPECT_EQ(idle, pixel(385, 5));  // alpha 0: the button as it was
    EXPECT_FALSE(record().caption.timer_running);  // the last step stopped the timer
    EXPECT_EQ(0, record().caption.fade_out.button);
    EXPECT_EQ(0, record().caption.hovered);
}

TEST_F(SkinWindowProcedureTest, APressedButtonDarkensAndAReleaseElsewhereRunsNothing) {
    open_window(400, 300, WS_MINIMIZEBOX);
    const int before = brightness(pixel(two_minimise_at.x, 15));
    send_mouse(WM_LBUTTONDOWN, two_minimise_at.x, two_minimise_at.y);
    EXPECT_LT(brightness(pixel(two_minimise_at.x, 15)), before - 20);
    EXPECT_EQ(hwnd(), GetCapture());
    send_mouse(WM_LBUTTONUP, two_close_at.x, two_close_at.y);  // pressed on minimise, released on close
    EXPECT_TRUE(IsWindow(hwnd()));
    EXPECT_FALSE(IsIconic(hwnd()));
    EXPECT_NE(hwnd(), GetCapture());
    send_mouse(WM_LBUTTONUP, two_close_at.x, two_close_at.y);  // a release without any press
    EXPECT_TRUE(IsWindow(hwnd()));
}

TEST_F(SkinWindowProcedureTest, CloseMinimiseMaximiseAndRestore) {
    open_window(400, 300, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    const RECT normal = window_rect();
    click(maximise_at.x, maximise_at.y);
    EXPECT_TRUE(record().maximised);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT maximised = window_rect();
    EXPECT_TRUE(EqualRect(&monitor.rcWork, &maximised));
    pump_messages_for(0);
    const int restore_at = static_cast<int>(record().caption.buttons[1].rect.x) + 10;
    click(restore_at, 10);
    EXPECT_FALSE(record().maximised);
    const RECT restored = window_rect();
    EXPECT_TRUE(EqualRect(&normal, &restored));

    click(minimise_at.x, minimise_at.y);
    EXPECT_TRUE(IsIconic(hwnd()));
    EXPECT_TRUE(record().minimised);
    ShowWindow(hwnd(), SW_RESTORE);
    EXPECT_FALSE(record().minimised);

    click(close_at.x, close_at.y);
    EXPECT_FALSE(IsWindow(hwnd()));
    EXPECT_TRUE(window_skin_table().empty());
}

TEST_F(SkinWindowProcedureTest, HelpButtonRunsItsRoutineOnlyWhenThereIsOne) {
    AttachOptions options;
    options.help_button = true;
    open_window(400, 300, 0, options);
    ASSERT_EQ(CaptionButtonKind::help, record().caption.buttons[0].kind);
    const int help_x = static_cast<int>(record().caption.buttons[0].rect.x) + 10;
    click(help_x, 10);  // no routine: nothing
    EXPECT_TRUE(IsWindow(hwnd()));
    int runs = 0;
    engine->set_help_routine(hwnd(), [&] { ++runs; });
    click(help_x, 10);
    EXPECT_EQ(1, runs);
}

// Real mouse input: the system's move and size loops read it.
void drag(POINT from, POINT to) {
    SetCursorPos(from.x, from.y);
    pump_messages_for(50);
    auto absolute = [](POINT p) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return in;
    };
    INPUT inputs[5] = {absolute(from), {}, absolute({(from.x + to.x) / 2, (from.y + to.y) / 2}), absolute(to), {}};
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[4].type = INPUT_MOUSE;
    inputs[4].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(ARRAYSIZE(inputs), inputs, sizeof(INPUT));
    pump_messages_until([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }, 3000);
    pump_messages_for(200);
}

TEST_F(SkinWindowProcedureTest, DraggingTheCaptionMovesTheWindowByTheDragDistance) {
    AttachOptions options;
    options.resizable = false;
    open_window(400, 300, WS_MINIMIZEBOX, options);
    const RECT before = window_rect();
    drag({before.left + 150, before.top + 12}, {before.left + 190, before.top + 42});
    const RECT after = window_rect();
    EXPECT_EQ(before.left + 40, after.left);
    EXPECT_EQ(before.top + 30, after.top);
    EXPECT_EQ(before.right - before.left, after.right - after.left);
}

TEST_F(SkinWindowProcedureTest, TheFrameSizesOnlyAResizableWindow) {
    for (bool resizable : {false, true}) {
        AttachOptions options;
        options.resizable = resizable;
        const int n = static_cast<int>(forms.size());
        open_window(400, 300, 0, options);
        std::vector<WPARAM> commands;  // the sizing commands the window is sent; the system's loop is not run
        form(n).on_message(WM_SYSCOMMAND, [&](WPARAM command, LPARAM, LRESULT* result) {
            if ((command & 0xFFF0) == SC_SIZE) commands.push_back(command);
            *result = 0;
            return true;
        });
        for (POINT p : {POINT{2, 150}, POINT{398, 150}, POINT{200, 298}, POINT{398, 298}, POINT{1, 1}}) {
            send_mouse(WM_LBUTTONDOWN, p.x, p.y, n);
            send_mouse(WM_LBUTTONUP, p.x, p.y, n);
        }
        const std::vector<WPARAM> expected =
            resizable ? std::vector<WPARAM>{0xF001, 0xF002, 0xF006, 0xF008, 0xF004} : std::vector<WPARAM>{};
        EXPECT_EQ(expected, commands) << "resizable " << resizable;
    }
}

TEST_F(SkinWindowProcedureTest, LabelsGetTheSkinnedBackgroundOnlyWhenTheListAlphaWasGiven) {
    const std::int64_t before_window = live_objects::total();
    open_window(400, 300);
    HWND label = form().add_control({"标签", ControlKind::transparent_label, 20, 60, 80, 20, "标签"});
    HWND button = form().add_control({"按钮", ControlKind::button, 20, 100, 80, 24, "按钮"});
    HDC dc = GetDC(label);
    auto ctl_colour = [&](UINT message, HWND control) {
        return reinterpret_cast<HBRUSH>(SendMessageW(hwnd(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    };
    engine->set_control_options(true);
    EXPECT_EQ(form().background_brush(), ctl_colour(WM_CTLCOLORSTATIC, label));  // the form's own answer
    EXPECT_EQ(nullptr, GetPropW(label, L"Kj_dxjb"));

    engine->set_control_options(true, 0);
    const std::int64_t live = live_objects::total();
    HBRUSH brush = ctl_colour(WM_CTLCOLORSTATIC, label);
    EXPECT_NE(form().background_brush(), brush);
    EXPECT_EQ(brush, GetPropW(label, L"Kj_dxjb"));
    EXPECT_NE(nullptr, GetPropW(label, L"Kj_wtjb"));
    EXPECT_EQ(live + 2, live_objects::total())  // one brush and its bitmap
        << live_objects::count(LiveKind::gdi_object) << " " << live_objects::count(LiveKind::device_context) << " "
        << live_objects::count(LiveKind::gdiplus_object) << " " << live_objects::count(LiveKind::tooltip);
    ctl_colour(WM_CTLCOLORSTATIC, label);
    EXPECT_EQ(live + 2, live_objects::total());  // the previous pair replaced, not kept
    EXPECT_EQ(GetStockObject(NULL_BRUSH), ctl_colour(WM_CTLCOLORBTN, button));
    ReleaseDC(label, dc);
    forms[0]->destroy();
    // Everything the skin made for the window and its label went with it; the form keeps its font.
    EXPECT_EQ(before_window + 1, live_objects::total());
}

TEST_F(SkinWindowProcedureTest, DestroyingTheFirstWindowRenumbersTheSecond) {
    open_window(400, 300);
    open_window(300, 200);
    EXPECT_EQ(2, int_property(hwnd(1), L"Hw_lbID"));
    forms[0]->destroy();
    EXPECT_EQ(1, int_property(hwnd(1), L"Hw_lbID"));
    EXPECT_EQ(1, index(1));
    ASSERT_EQ(1u, window_skin_table().size());
    engine->render_window(1, false);
    EXPECT_TRUE(close_to(grey, pixel(150, 100, 1)));
    click(280, 10, 1);  // its close button still works
    EXPECT_FALSE(IsWindow(hwnd(1)));
}

TEST_F(SkinWindowProcedureTest, AWindowClosedByItsOwnCaptionButtonKeepsItsSkinUntilTheReleaseReturns) {
    open_window(300, 200);
    open_window(400, 300);
    // The button's routine closes both windows while the skin of the second runs its release.
    engine->add_caption_button(hwnd(1), {}, "全部关闭", [&] {
        forms[0]->destroy();
        forms[1]->destroy();
    });
    ASSERT_EQ(CaptionButtonKind::custom, record(1).caption.buttons[0].kind);
    const int custom_x = static_cast<int>(record(1).caption.buttons[0].rect.x) + 10;
    click(custom_x, 10, 1);
    EXPECT_FALSE(IsWindow(hwnd(0)));
    EXPECT_FALSE(IsWindow(hwnd(1)));
    EXPECT_TRUE(window_skin_table().empty());
    // A new window takes the first number again and answers as the first did.
    open_window(400, 300);
    EXPECT_EQ(1, int_property(hwnd(2), L"Hw_lbID"));
    click(close_at.x, close_at.y, 2);
    EXPECT_FALSE(IsWindow(hwnd(2)));
    EXPECT_TRUE(window_skin_table().empty());
}

TEST_F(SkinWindowProcedureTest, OpeningTheCaptureWindowAHundredTimesLeavesNoObjectBehind) {
    open_window(625, 685, WS_MINIMIZEBOX);
    program().capture_skin = engine.get();
    auto open_and_close = [&] {
        HotkeyCaptureWindow capture;
        ASSERT_TRUE(capture.create_for(hwnd(), 1));
        ShowWindow(capture.hwnd(), SW_SHOWNOACTIVATE);
        UpdateWindow(capture.hwnd());
        pump_messages_for(0);
        EXPECT_EQ(2u, window_skin_table().size());
        capture.close();
    };
    open_and_close();
    const std::int64_t live = live_objects::total();
    for (int i = 0; i < 100; ++i) open_and_close();
    pump_messages_for(0);
    EXPECT_EQ(live, live_objects::total());
    EXPECT_EQ(1u, window_skin_table().size());
    program().capture_skin = nullptr;
}

// Real mouse input: a press, a move of a few steps and a release where the first drag ended.
void real_click(POINT at) {
    drag(at, at);
}

POINT on_screen(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

TEST_F(SkinWindowProcedureTest, APressOnTheTopRowsOverACaptionButtonMovesTheWindowAndTheNextClickCounts) {
    AttachOptions options;
    options.resizable = false;  // as the main window: the caption moves it
    open_window(400, 300, WS_MINIMIZEBOX, options);
    form().add_control({"按钮", ControlKind::button, 150, 150, 90, 30, "按钮"});
    int clicks = 0;
    form().on_click("按钮", [&] { ++clicks; });
    pump_messages_for(50);
    const RECT before = window_rect();
    // The second row of pixels lies above the strip but over the minimise button.
    const POINT press = on_screen(hwnd(), {two_minimise_at.x, 2});
    drag(press, {press.x + 12, press.y});
    const RECT after = window_rect();
    EXPECT_EQ(before.left + 12, after.left);
    EXPECT_NE(hwnd(), GetCapture()) << "capture taken with no button down";
    EXPECT_FALSE(IsIconic(hwnd()));
    real_click(on_screen(form().control("按钮"), {45, 15}));
    EXPECT_EQ(1, clicks) << "the click after the move was lost";
}

TEST_F(SkinWindowProcedureTest, WindowsClosedDuringTheMoveLoopLeaveTheOthersButtonsUnpressed) {
    AttachOptions options;
    options.resizable = false;
    for (int n = 0; n < 3; ++n) open_window(400, 300, WS_MINIMIZEBOX, options);
    const COLORREF third_idle = pixel(two_minimise_at.x, 15, 2);
    // The system's loop, stood in for: while it runs, the first window goes.
    form(1).on_message(WM_NCLBUTTONDOWN, [&](WPARAM, LPARAM, LRESULT* result) {
        forms[0]->destroy();
        *result = 0;
        return true;
    });
    send_mouse(WM_LBUTTONDOWN, two_minimise_at.x, 2, 1);
    ASSERT_FALSE(IsWindow(hwnd(0)));
    EXPECT_EQ(third_idle, pixel(two_minimise_at.x, 15, 2)) << "another window's button was pressed";
    EXPECT_NE(hwnd(1), GetCapture());
    send_mouse(WM_LBUTTONUP, two_minimise_at.x, 10, 1);
    EXPECT_FALSE(IsIconic(hwnd(1)));
    EXPECT_FALSE(IsIconic(hwnd(2)));
}

TEST_F(SkinWindowProcedureTest, LosingTheCaptureEndsAPressWithoutItsCommand) {
    open_window(400, 300, WS_MINIMIZEBOX);
    const COLORREF idle = pixel(two_minimise_at.x, 15);
    send_mouse(WM_LBUTTONDOWN, two_minimise_at.x, two_minimise_at.y);
    ASSERT_NE(idle, pixel(two_minimise_at.x, 15));
    ReleaseCapture();  // as when another window or a system loop takes the mouse
    EXPECT_EQ(idle, pixel(two_minimise_at.x, 15));
    send_mouse(WM_LBUTTONUP, two_minimise_at.x, two_minimise_at.y);
    EXPECT_FALSE(IsIconic(hwnd()));
}

TEST_F(SkinWindowProcedureTest, AButtonLeftMidFadeInFadesOutFromTheAlphaItShowed) {
    open_window(400, 300, WS_MINIMIZEBOX);
    SendMessageW(hwnd(), WM_MOUSEHOVER, 0, 0);
    const auto redness = [&] { return red_of(pixel(385, 5)) - green_of(pixel(385, 5)); };
    const int idle = redness();
    send_mouse(WM_MOUSEMOVE, two_close_at.x, two_close_at.y);
    for (int step = 0; step < 3; ++step) fade_timer_tick();  // alpha 90 of 240
    const int caught = redness();
    ASSERT_GT(caught, idle);
    SendMessageW(hwnd(), WM_MOUSELEAVE, 0, 0);
    int last = caught;
    for (int step = 1; step <= 3; ++step) {
        fade_timer_tick();
        EXPECT_LT(redness(), last) << "fade-out step " << step;
        last = redness();
    }
    for (int step = 0; step < 8; ++step) fade_timer_tick();
    EXPECT_EQ(idle, redness());
}

TEST_F(SkinWindowProcedureTest, AfterTheSystemRestoresAMaximisedWindowTheCaptionMovesItAgain) {
    AttachOptions options;
    options.resizable = false;
    open_window(400, 300, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, options);
    const RECT normal = window_rect();
    click(maximise_at.x, maximise_at.y);
    ASSERT_TRUE(IsZoomed(hwnd()));
    SendMessageW(hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);  // the system menu's or the taskbar's restore
    ASSERT_FALSE(IsZoomed(hwnd()));
    const RECT restored = window_rect();
    ASSERT_TRUE(EqualRect(&normal, &restored));
    pump_messages_for(50);
    drag({restored.left + 150, restored.top + 12}, {restored.left + 190, restored.top + 42});
    const RECT moved = window_rect();
    EXPECT_EQ(restored.left + 40, moved.left);
    EXPECT_EQ(restored.top + 30, moved.top);
}

// The skin's property names: every one starts with one of these.
bool skin_property_name(const std::wstring& name) {
    for (const wchar_t* prefix : {L"Hw_", L"Kj_", L"Ck_", L"Mb_", L"Wxk_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

BOOL CALLBACK note_skin_property(HWND, LPWSTR name, HANDLE, ULONG_PTR found) {
    if (!IS_INTRESOURCE(name) && skin_property_name(name))
        reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(name);
    return TRUE;
}

// Below the skin's subclass: sees WM_NCDESTROY after the skin has handled it.
LRESULT CALLBACK properties_left_at_destroy(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                            DWORD_PTR found) {
    if (message == WM_NCDESTROY) {
        EnumPropsExW(window, note_skin_property, static_cast<LPARAM>(found));
        RemoveWindowSubclass(window, properties_left_at_destroy, id);
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

TEST_F(SkinWindowProcedureTest, TheSkinsWindowPropertiesAreGoneWhenTheWindowIs) {
    Form window;
    ASSERT_TRUE(window.create("测试窗口", 100, 100, 400, 300, WS_POPUP | WS_MINIMIZEBOX, nullptr));
    std::vector<std::wstring> left;
    SetWindowSubclass(window.hwnd(), properties_left_at_destroy, 1, reinterpret_cast<DWORD_PTR>(&left));
    engine->attach_window(window.hwnd());
    ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(window.hwnd());
    pump_messages_for(0);
    ASSERT_NE(nullptr, GetPropW(window.hwnd(), L"Hw_lbID"));
    window.destroy();
    std::wstring names;
    for (const std::wstring& name : left) names += name + L" ";
    EXPECT_TRUE(left.empty()) << to_utf8(names.c_str());
}

TEST_F(SkinWindowProcedureTest, TheHoverTimerStopsWhileThePointerRestsAndTheFadeOutStillRuns) {
    open_window(400, 300, WS_MINIMIZEBOX);
    MessageCounter ticks(hwnd(), WM_TIMER, caption_fade_timer_id);
    const COLORREF idle = pixel(385, 5);
    SetCursorPos(on_screen(hwnd(), two_close_at).x, on_screen(hwnd(), two_close_at).y);
    send_mouse(WM_MOUSEMOVE, two_close_at.x, two_close_at.y);
    // The fade-in's eight steps, however slowly a loaded machine delivers them: until a quiet while.
    bool quiet = false;
    for (int slice = 0; slice < 15 && !quiet; ++slice) {
        ticks.reset();
        pump_messages_for(200);
        quiet = ticks.count() == 0;
    }
    ASSERT_NE(idle, pixel(385, 5));
    ticks.reset();
    pump_messages_for(300);
    EXPECT_EQ(0, ticks.count()) << "the timer ticks with nothing to fade";
    SetCursorPos(on_screen(hwnd(), {100, 100}).x, on_screen(hwnd(), {100, 100}).y);
    send_mouse(WM_MOUSEMOVE, 100, 100);
    pump_messages_until([&] { return pixel(385, 5) == idle; }, 3000);
    EXPECT_EQ(idle, pixel(385, 5)) << "the highlight did not fade out";
}

// The system tells every top-level window of the program that it gained or lost the activation.
BOOL CALLBACK tell_activation(HWND window, LPARAM active) {
    SendMessageW(window, WM_ACTIVATEAPP, static_cast<WPARAM>(active), 0);
    return TRUE;
}
void tell_program_activation(bool active) {
    EnumThreadWindows(GetCurrentThreadId(), tell_activation, active);
}

int trims = 0;
void count_trim() { ++trims; }

TEST_F(SkinWindowProcedureTest, EachDeactivationTrimsTheWorkingSetOnceHoweverManyWindowsHearIt) {
    open_window(400, 300);
    open_window(300, 200);
    set_working_set_trimmer(count_trim);
    trims = 0;
    for (int round = 1; round <= 3; ++round) {
        tell_program_activation(true);
        tell_program_activation(false);
        EXPECT_EQ(round, trims) << "round " << round;
        tell_program_activation(false);  // heard again: still the same deactivation
        EXPECT_EQ(round, trims) << "round " << round;
    }
    set_working_set_trimmer(nullptr);
}

}  // namespace

namespace {

// The caption's tooltip hides while the main menu's routine runs (a menu would open under it) and
// does not come up over it, however long it stays open; it works again afterwards.
TEST_F(SkinWindowProcedureTest, ACaptionButtonsTooltipHidesWhileItsMenuIsOpen) {
    AttachOptions options;
    options.menu_button = true;
    open_window(400, 300, 0, options);
    const CaptionButton* menu = nullptr;
    for (const CaptionButton& b : record().caption.buttons)
        if (b.kind == CaptionButtonKind::main_menu) menu = &b;
    ASSERT_NE(menu, nullptr);
    const int x = static_cast<int>(menu->rect.x + menu->rect.width / 2), y = static_cast<int>(menu->rect.y + menu->rect.height / 2);
    HWND tooltip = record().caption.tooltips.window();
    auto hover = [&] {
        POINT screen{x, y};
        ClientToScreen(hwnd(), &screen);
        SetCursorPos(screen.x, screen.y);
        // One move: each further one would start the tooltip's delay again.
        send_mouse(WM_MOUSEMOVE, x, y);
        return pump_messages_until([&] { return IsWindowVisible(tooltip) != FALSE; }, 3000);
    };
    ASSERT_TRUE(hover());
    bool shown_while_open = true;
    engine->set_menu_routine(hwnd(), [&] {
        shown_while_open = IsWindowVisible(tooltip) != FALSE;
        // As a menu's own loop would: the pointer moves onto the button and rests there.
        send_mouse(WM_MOUSEMOVE, x, y);
        shown_while_open = shown_while_open || pump_messages_until([&] { return IsWindowVisible(tooltip) != FALSE; }, 1500);
    });
    click(x, y);
    EXPECT_FALSE(shown_while_open);
    EXPECT_TRUE(hover());
}

}  // namespace
