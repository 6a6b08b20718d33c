// The form layer on real windows: controls where they were put, events routed to their handlers.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/forms/form.h"
#include "core/forms/popup_menu.h"
#include "core/platform/gdi_owners.h"
#include "core/platform/installed_fonts.h"
#include "core/platform/live_objects.h"
#include "core/text/utf16.h"
#include "tests/common/dialog_driver.h"
#include "tests/common/message_pump.h"
#include "tests/common/window_geometry.h"

namespace {

// Each test gets a fresh popup form with a two-page tab control holding one button per page, plus
// a slider, a combo box, a stop button and a timer beside it.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(form.create("测试窗口", 50, 50, 400, 300, WS_POPUP | WS_CLIPCHILDREN, nullptr));
        form.add_control({"选择夹1", ControlKind::tab_control, 0, 20, 400, 200, ""});
        form.add_page("选择夹1", "第一页");
        form.add_page("选择夹1", "第二页");
        // The last two fields name the owning tab control and the page index. Both page buttons
        // share one place, so only their visibility tells which page is shown.
        form.add_control({"音效1", ControlKind::button, 27, 22, 90, 40, "", "选择夹1", 0});
        form.add_control({"音效2", ControlKind::button, 27, 22, 90, 40, "", "选择夹1", 1});
        form.add_control({"滑块条1", ControlKind::slider, 10, 230, 200, 24, ""});
        form.add_control({"组合框1", ControlKind::combo_box, 220, 230, 150, 20, ""});
        form.add_control({"按钮1", ControlKind::button, 10, 260, 80, 30, "停止"});
        form.add_timer("时钟1");
        // IsWindowVisible is false for every child of a hidden window, so the form is shown for
        // the page checks to mean anything.
        ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
    }
    Form form;
};

TEST_F(FormTest, ControlsStandAtTheirDesignPlacesWithTheirCaptions) {
    // rect_in_parent gives the rectangle relative to the parent's client area, so the design
    // numbers must come back unchanged.
    RECT r = rect_in_parent(form.control("按钮1"));
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(260, r.top);
    EXPECT_EQ(80, r.right - r.left);
    EXPECT_EQ(30, r.bottom - r.top);
    EXPECT_EQ("停止", form.caption("按钮1"));
    // A control on a tab page is placed within the tab control.
    EXPECT_EQ(form.control("选择夹1"), GetParent(form.control("音效1")));
    r = rect_in_parent(form.control("音效1"));
    // 27,22 are relative to the tab control, which is itself at 0,20 on the form.
    EXPECT_EQ(27, r.left);
    EXPECT_EQ(22, r.top);
    form.set_caption("音效1", "倒开水(CTRL+F1键）");
    EXPECT_EQ("倒开水(CTRL+F1键）", form.caption("音效1"));
    // An unknown name gives a null handle rather than failing.
    EXPECT_EQ(nullptr, form.control("不存在"));
}

TEST_F(FormTest, OnlyTheSelectedPageShowsItsControls) {
    EXPECT_TRUE(IsWindowVisible(form.control("音效1")));
    EXPECT_FALSE(IsWindowVisible(form.control("音效2")));
    form.set_value("选择夹1", 1);
    EXPECT_EQ(1, form.value("选择夹1"));
    EXPECT_FALSE(IsWindowVisible(form.control("音效1")));
    EXPECT_TRUE(IsWindowVisible(form.control("音效2")));
    form.set_value("选择夹1", 7);  // no such page: nothing changes
    EXPECT_EQ(1, form.value("选择夹1"));
}

// A control added for later making has no window yet, but its caption and click handler are kept
// by name. make_later_controls then creates it with both, on its tab page and under that page's
// visibility.
TEST_F(FormTest, AControlMadeLaterKeepsItsCaptionAndHandlersAndStandsOnItsPage) {
    form.add_control({"音效3", ControlKind::button, 145, 22, 90, 40, "", "选择夹1", 1}, Form::Making::later);
    EXPECT_EQ(nullptr, form.control("音效3"));
    form.set_caption("音效3", "大雨(CTRL+F2键）");
    EXPECT_EQ("大雨(CTRL+F2键）", form.caption("音效3"));
    int clicks = 0;
    form.on_click("音效3", [&] { ++clicks; });

    form.make_later_controls();
    HWND made = form.control("音效3");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(form.control("选择夹1"), GetParent(made));
    // Placed at 145 within the tab control, beside where 音效2 stands on the same page.
    EXPECT_EQ(145, rect_in_parent(made).left);
    EXPECT_EQ(L"大雨(CTRL+F2键）", window_text(made));
    EXPECT_FALSE(IsWindowVisible(made)) << "its page is not shown";
    SendMessageW(made, BM_CLICK, 0, 0);
    EXPECT_EQ(1, clicks);
    form.set_value("选择夹1", 1);
    EXPECT_TRUE(IsWindowVisible(made));
    form.make_later_controls();  // nothing is made twice
    EXPECT_EQ(made, form.control("音效3"));
}

// UpdateWindow clears the pending paint first. After that, a page switch must leave both the tab
// and the newly shown page control invalid, and a switch made while the tab is hidden must not
// show it.
TEST_F(FormTest, APageSwitchRepaintsTheTabAndItsPageOnceAndKeepsAHiddenTabHidden) {
    HWND tab = form.control("选择夹1");
    UpdateWindow(form.hwnd());
    form.set_value("选择夹1", 1);
    EXPECT_TRUE(IsWindowVisible(tab)) << "the tab's redrawing is on again";
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(tab, &update, FALSE)) << "the tab is to be repainted";
    EXPECT_TRUE(GetUpdateRect(form.control("音效2"), &update, FALSE)) << "and the page shown";
    UpdateWindow(tab);
    ShowWindow(tab, SW_HIDE);
    form.set_value("选择夹1", 0);
    // The style bit is read instead of IsWindowVisible because, with the tab hidden,
    // IsWindowVisible is false for all its children.
    EXPECT_FALSE(GetWindowLongPtrW(tab, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongPtrW(form.control("音效1"), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(form.control("音效2"), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(FormTest, ClicksAndRightClicksReachTheirHandlers) {
    int clicks = 0;
    POINT right_click_at{-1, -1};
    form.on_click("音效1", [&] { ++clicks; });
    form.on_right_click("音效1", [&](POINT at) { right_click_at = at; });
    SendMessageW(form.control("音效1"), BM_CLICK, 0, 0);
    EXPECT_EQ(1, clicks);  // routed through the tab control to the form
    // The message carries client coordinates (5,6), and the handler must receive them converted to
    // screen coordinates.
    SendMessageW(form.control("音效1"), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
    POINT expected{5, 6};
    ClientToScreen(form.control("音效1"), &expected);
    EXPECT_EQ(expected.x, right_click_at.x);
    EXPECT_EQ(expected.y, right_click_at.y);
}

TEST_F(FormTest, SliderReportsItsMoves) {
    form.set_range("滑块条1", 1, 100);
    form.set_value("滑块条1", 50);
    int changes = 0;
    form.on_change("滑块条1", [&] { ++changes; });
    // A trackbar's default line step is 1, so VK_RIGHT moves 50 to 51. The change count is only
    // bounded below, since one key may bring more than one notification.
    SendMessageW(form.control("滑块条1"), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(51, form.value("滑块条1"));
    EXPECT_EQ(100, form.maximum("滑块条1"));
}

TEST_F(FormTest, ComboBoxKeepsItemValues) {
    // An empty combo box reports -1, no selection.
    EXPECT_EQ(-1, form.value("组合框1"));
    form.add_item("组合框1", "扬声器", 1);
    form.add_item("组合框1", "耳机", 3);
    // The value is an item index: 1 selects "耳机", and item_value maps that index back to the 3
    // given to add_item.
    form.set_value("组合框1", 1);
    EXPECT_EQ(2, form.item_count("组合框1"));
    EXPECT_EQ(3, form.item_value("组合框1", form.value("组合框1")));
}

// At 10 ms, 400 ms would allow far more than three ticks. Exactly three shows that a zero period
// stops the timer at once, and timer_period then reads 0.
TEST_F(FormTest, TimerTicksUntilItsPeriodIsZero) {
    int ticks = 0;
    form.on_timer("时钟1", [&] {
        if (++ticks == 3) form.set_timer_period("时钟1", 0);
    });
    form.set_timer_period("时钟1", 10);
    pump_messages_for(400);
    EXPECT_EQ(3, ticks);
    EXPECT_EQ(0u, form.timer_period("时钟1"));
}

TEST_F(FormTest, FeedbackEventCarriesItsArgument) {
    form.add_control({"标签4", ControlKind::label, 0, 0, 40, 24, ""});
    int got = 0;
    form.on_feedback("标签4", [&](int id) { got = id; });
    // The handler runs before raise_feedback returns, with the integer passed unchanged.
    form.raise_feedback("标签4", 33001);
    EXPECT_EQ(33001, got);
}

// The reporter is a capture-free function, so the list is static and cleared first. Both a caption
// setter and a handler registration report unknown names in call order. The reporter is reset
// afterwards so later tests report nothing.
TEST_F(FormTest, AnUnknownControlNameIsReported) {
    static std::vector<std::string> reported;
    reported.clear();
    report_unknown_control_names([](std::string_view, std::string_view name) { reported.emplace_back(name); });
    form.set_caption("按钮9", "x");
    form.on_click("音效99", [] {});
    report_unknown_control_names(nullptr);
    EXPECT_EQ((std::vector<std::string>{"按钮9", "音效99"}), reported);
}

// Each message is sent to the tab control, not the form. It must reach the form's handler exactly
// once, and the handler's result must come back as the message result.
TEST_F(FormTest, ControlsOnTheTabControlReportEveryNotificationToTheForm) {
    // What a skin painting the tab's children needs: owner drawing and every colour question.
    const UINT forwarded[] = {WM_DRAWITEM,        WM_MEASUREITEM,     WM_CTLCOLORBTN,       WM_CTLCOLORSTATIC,
                              WM_CTLCOLOREDIT,    WM_CTLCOLORLISTBOX, WM_CTLCOLORSCROLLBAR, WM_CTLCOLORDLG,
                              WM_CTLCOLORMSGBOX,  WM_VSCROLL,         WM_HSCROLL};
    for (UINT message : forwarded) {
        int seen = 0;
        form.on_message(message, [&](WPARAM, LPARAM, LRESULT* result) {
            ++seen;
            *result = 77;
            // Returning true makes the form answer with *result, here 77.
            return true;
        });
        EXPECT_EQ(77, SendMessageW(form.control("选择夹1"), message, 0, 0)) << "message " << message;
        EXPECT_EQ(1, seen) << "message " << message;
    }
}

TEST_F(FormTest, TheBackgroundBrushCanBeReplaced) {
    // The form must answer WM_CTLCOLORSTATIC from a transparent label with the brush set.
    form.add_control({"标签1", ControlKind::transparent_label, 200, 0, 60, 20, "音量"});
    UniqueBrush green(CreateSolidBrush(RGB(0, 200, 0)));
    form.set_background_brush(green.get());
    EXPECT_EQ(reinterpret_cast<LRESULT>(green.get()),
              SendMessageW(form.hwnd(), WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(form.control("标签1"))));
    // The form erases with it.
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    // Erasing into a 32-bit memory bitmap the size of the form lets the painted pixel be read back
    // without depending on the screen.
    UniqueBitmap bitmap(CreateBitmap(400, 300, 1, 32, nullptr));
    SelectScope selected(dc.get(), bitmap.get());
    SendMessageW(form.hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    EXPECT_EQ(RGB(0, 200, 0), GetPixel(dc.get(), 300, 10));
    form.set_background_brush(nullptr);  // back to the system's button face
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), form.background_brush());
}

TEST_F(FormTest, CallersCanIterateTheControlsAndTheyAreForgottenWithTheWindow) {
    std::vector<std::string> names;
    form.for_each_control([&](const ControlInfo& c) { names.emplace_back(c.name); });
    // Controls come back in the order added, the timer included.
    EXPECT_EQ((std::vector<std::string>{"选择夹1", "音效1", "音效2", "滑块条1", "组合框1", "按钮1", "时钟1"}), names);
    // destroy forgets every control, so a second create starts with an empty list.
    form.destroy();
    int left = 0;
    form.for_each_control([&](const ControlInfo&) { ++left; });
    EXPECT_EQ(0, left);
    // Created again, the form holds only what is added anew.
    ASSERT_TRUE(form.create("测试窗口", 50, 50, 400, 300, WS_POPUP, nullptr, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(GetWindowLongPtrW(form.hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // The fields after the caption are no tab control, page -1, and an extended style applied to
    // the control's window.
    form.add_control({"按钮1", ControlKind::button, 10, 10, 80, 30, "添加", "", -1, WS_EX_TRANSPARENT});
    EXPECT_TRUE(GetWindowLongPtrW(form.control("按钮1"), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    names.clear();
    form.for_each_control([&](const ControlInfo& c) { names.emplace_back(c.name); });
    EXPECT_EQ((std::vector<std::string>{"按钮1"}), names);
}

// A second control under a taken name does not replace the first for lookups. destroy then drops
// the names and resets timer periods to 0.
TEST_F(FormTest, ANameNamesItsFirstControlUntilTheWindowGoes) {
    HWND first = form.control("按钮1");
    form.add_control({"按钮1", ControlKind::button, 100, 260, 80, 30, "第二个"});
    EXPECT_EQ(first, form.control("按钮1"));
    EXPECT_EQ("停止", form.caption("按钮1"));
    form.set_timer_period("时钟1", 50);
    EXPECT_EQ(50u, form.timer_period("时钟1"));
    form.destroy();
    EXPECT_EQ(nullptr, form.control("按钮1"));
    EXPECT_EQ(0u, form.timer_period("时钟1"));
}

// A std::exception from a click handler and a std::bad_alloc from a message handler are both
// stopped inside the form's window procedure. SendMessage returns and the window survives.
TEST_F(FormTest, AnExceptionInAHandlerDoesNotLeaveTheWindowProcedure) {
    form.on_click("按钮1", [] { throw std::runtime_error("handler failed"); });
    form.on_message(WM_USER + 5, [](WPARAM, LPARAM, LRESULT*) -> bool { throw std::bad_alloc(); });
    SendMessageW(form.control("按钮1"), BM_CLICK, 0, 0);
    SendMessageW(form.hwnd(), WM_USER + 5, 0, 0);
    EXPECT_TRUE(IsWindow(form.hwnd()));
}

// The 100 handlers added during the first dispatch must not run in it (inner stays 0), so dispatch
// cannot rely on storage that on_message may move. On the second send, the first handler and all
// 100 new ones run once each.
TEST_F(FormTest, AHandlerMayAddHandlersWhileItRuns) {
    int outer = 0, inner = 0;
    form.on_message(WM_USER + 6, [&](WPARAM, LPARAM, LRESULT*) {
        if (++outer == 1)
            for (int i = 0; i < 100; ++i)  // enough to move a vector's storage
                form.on_message(WM_USER + 6, [&](WPARAM, LPARAM, LRESULT*) {
                    ++inner;
                    return false;
                });
        return false;
    });
    SendMessageW(form.hwnd(), WM_USER + 6, 0, 0);
    EXPECT_EQ(0, inner);
    SendMessageW(form.hwnd(), WM_USER + 6, 0, 0);
    EXPECT_EQ(100, inner);
    EXPECT_EQ(2, outer);
}

// These timers send WM_TIMER to the form's window with IDs the form did not start. The form must
// ignore them, so the 时钟1 handler, whose timer was never given a period, never runs.
TEST_F(FormTest, TimersOfAnotherOwnerOnTheSameWindowDoNotTickTheFormsTimers) {
    int ticks = 0;
    form.on_timer("时钟1", [&] { ++ticks; });
    SetTimer(form.hwnd(), 1, 10, nullptr);  // as a skin subclassing the window would
    SetTimer(form.hwnd(), 2, 10, nullptr);
    pump_messages_for(100);
    KillTimer(form.hwnd(), 1);
    KillTimer(form.hwnd(), 2);
    EXPECT_EQ(0, ticks);
}

// The face a control draws with must hold every glyph of the form's caption, page names and button
// texts, checked against the installed font's coverage.
TEST_F(FormTest, ControlsDrawTheirTextsInAFamilyWithTheirGlyphs) {
    form.set_caption("按钮1", "继续");
    LOGFONTW font{};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.control("按钮1"), WM_GETFONT, 0, 0)), sizeof font,
                           &font));
    InstalledFonts installed;
    const font_choice::Coverage* coverage = installed.coverage(to_utf8(font.lfFaceName));
    ASSERT_TRUE(coverage) << to_utf8(font.lfFaceName);
    EXPECT_EQ(coverage->missing(U"测试窗口第一页停止继续"), 0u) << to_utf8(font.lfFaceName);
}

// Each round's form and menu end with their scope, so after 100 rounds the count of live objects
// of every kind is back where it started.
TEST(FormLiveObjectsTest, FormsAndMenusMadeAndDestroyedAHundredTimesLeaveNothingAlive) {
    std::int64_t before = live_objects::total();
    for (int i = 0; i < 100; ++i) {
        Form form;
        ASSERT_TRUE(form.create("测试窗口", 50, 50, 200, 100, WS_POPUP, nullptr));
        form.add_control({"按钮1", ControlKind::button, 10, 10, 80, 30, "添加"});
        EXPECT_GT(live_objects::count(LiveKind::gdi_object), 0);  // the form's font
        PopupMenu menu;
        menu.add_item("添加快捷键", [] {});
        EXPECT_GT(live_objects::count(LiveKind::menu), 0);
    }
    EXPECT_EQ(before, live_objects::total());
}

// choose runs the handler of the item at that index directly, without showing the menu.
TEST(PopupMenuTest, ChoosingAnItemRunsItsHandler) {
    PopupMenu menu;
    int chosen = -1;
    menu.add_item("添加快捷键", [&] { chosen = 0; });
    menu.add_item("删除快捷键", [&] { chosen = 1; });
    menu.choose(1);
    EXPECT_EQ(1, chosen);
    EXPECT_EQ("添加快捷键", menu.item_caption(0));
    menu.choose(5);  // out of range: nothing runs
    EXPECT_EQ(1, chosen);
}

}  // namespace
