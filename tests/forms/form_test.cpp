// The form layer on real windows: controls where they were put, events routed to their handlers.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "core/forms/form.h"
#include "core/forms/popup_menu.h"
#include "tests/common/message_pump.h"
#include "tests/common/window_geometry.h"

namespace {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(form.create("测试窗口", 50, 50, 400, 300, WS_POPUP | WS_CLIPCHILDREN, nullptr));
        form.add_control({"选择夹1", ControlKind::tab_control, 0, 20, 400, 200, ""});
        form.add_page("选择夹1", "第一页");
        form.add_page("选择夹1", "第二页");
        form.add_control({"音效1", ControlKind::button, 27, 22, 90, 40, "", "选择夹1", 0});
        form.add_control({"音效2", ControlKind::button, 27, 22, 90, 40, "", "选择夹1", 1});
        form.add_control({"滑块条1", ControlKind::slider, 10, 230, 200, 24, ""});
        form.add_control({"组合框1", ControlKind::combo_box, 220, 230, 150, 20, ""});
        form.add_control({"按钮1", ControlKind::button, 10, 260, 80, 30, "停止"});
        form.add_timer("时钟1");
        ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
    }
    Form form;
};

TEST_F(FormTest, ControlsStandAtTheirDesignPlacesWithTheirCaptions) {
    RECT r = rect_in_parent(form.control("按钮1"));
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(260, r.top);
    EXPECT_EQ(80, r.right - r.left);
    EXPECT_EQ(30, r.bottom - r.top);
    EXPECT_EQ("停止", form.caption("按钮1"));
    // A control on a tab page is placed within the tab control.
    EXPECT_EQ(form.control("选择夹1"), GetParent(form.control("音效1")));
    r = rect_in_parent(form.control("音效1"));
    EXPECT_EQ(27, r.left);
    EXPECT_EQ(22, r.top);
    form.set_caption("音效1", "倒开水(CTRL+F1键）");
    EXPECT_EQ("倒开水(CTRL+F1键）", form.caption("音效1"));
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

TEST_F(FormTest, ClicksAndRightClicksReachTheirHandlers) {
    int clicks = 0;
    POINT right_click_at{-1, -1};
    form.on_click("音效1", [&] { ++clicks; });
    form.on_right_click("音效1", [&](POINT at) { right_click_at = at; });
    SendMessageW(form.control("音效1"), BM_CLICK, 0, 0);
    EXPECT_EQ(1, clicks);  // routed through the tab control to the form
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
    SendMessageW(form.control("滑块条1"), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(51, form.value("滑块条1"));
    EXPECT_EQ(100, form.maximum("滑块条1"));
}

TEST_F(FormTest, ComboBoxKeepsItemValues) {
    EXPECT_EQ(-1, form.value("组合框1"));
    form.add_item("组合框1", "扬声器", 1);
    form.add_item("组合框1", "耳机", 3);
    form.set_value("组合框1", 1);
    EXPECT_EQ(2, form.item_count("组合框1"));
    EXPECT_EQ(3, form.item_value("组合框1", form.value("组合框1")));
}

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
    form.raise_feedback("标签4", 33001);
    EXPECT_EQ(33001, got);
}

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
