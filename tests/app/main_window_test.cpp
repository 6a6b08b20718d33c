// The main window as a user meets it: every control where it was designed, the pages, and the
// navigation routine.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "board/board_names.h"
#include "board/main_window.h"
#include "tests/common/program_fixture.h"
#include "tests/common/window_geometry.h"

namespace {

// One control's expected rectangle, in its parent's client coordinates, and its caption.
struct Placement {
    const char* name;
    int x, y, width, height;
    const char* caption;
};

// An empty caption is still compared, so these controls must show no text.
const Placement designed_controls[] = {
    {"图片框1", 8, 29, 616, 80, ""},
    {"选择夹1", 0, 109, 625, 232, ""},
    {"进度条1", 80, 411, 328, 16, ""},
    {"滑块条1", 80, 379, 328, 24, ""},
    {"按钮3", 416, 350, 96, 32, "继续"},
    {"按钮4", 520, 350, 104, 32, "停止"},
    {"按钮2", 416, 398, 96, 32, "启用快捷键"},
    {"按钮1", 520, 398, 104, 32, "停用快捷键"},
    {"标签4", 328, 430, 40, 24, ""},
    {"图片框2", 0, 440, 632, 248, ""},
};

using MainWindowTest = ProgramFixture;

TEST_F(MainWindowTest, WindowHasItsTitlePlaceAndSizeWithoutASystemFrame) {
    RECT r;
    GetWindowRect(window->hwnd(), &r);
    EXPECT_EQ(50, r.left);
    EXPECT_EQ(50, r.top);
    // The outer size is 625 × 685 at (50, 50), and no WS_CAPTION or WS_THICKFRAME style is set.
    EXPECT_EQ(625, r.right - r.left);
    EXPECT_EQ(685, r.bottom - r.top);
    EXPECT_EQ("澜汐音效软件", window->caption(""));
    LONG_PTR style = GetWindowLongPtrW(window->hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
}

TEST_F(MainWindowTest, ControlsStandWhereTheyWereDesigned) {
    for (const Placement& c : designed_controls) {
        SCOPED_TRACE(c.name);
        HWND h = window->control(c.name);
        ASSERT_NE(nullptr, h);
        RECT r = rect_in_parent(h);
        EXPECT_EQ(c.x, r.left);
        EXPECT_EQ(c.y, r.top);
        EXPECT_EQ(c.width, r.right - r.left);
        EXPECT_EQ(c.height, r.bottom - r.top);
        EXPECT_EQ(c.caption, window->caption(c.name));
    }
    // The combo box's window reaches down over its list; its closed box starts at its place.
    RECT combo = rect_in_parent(window->control("组合框1"));
    EXPECT_EQ(88, combo.left);
    EXPECT_EQ(350, combo.top);
    EXPECT_EQ(320, combo.right - combo.left);
}

TEST_F(MainWindowTest, LabelsNameTheirControls) {
    const Placement labels[] = {{"标签1", 16, 350, 72, 20, "通道选择："},
                                {"标签2", 27, 379, 53, 20, "音  量："},
                                {"标签3", 16, 406, 64, 20, "播放进度："}};
    // Only place and caption are checked for labels; their sizes are not.
    for (const Placement& c : labels) {
        SCOPED_TRACE(c.caption);
        RECT r = rect_in_parent(window->control(c.name));
        EXPECT_EQ(c.x, r.left);
        EXPECT_EQ(c.y, r.top);
        EXPECT_EQ(c.caption, window->caption(c.name));
    }
}

TEST_F(MainWindowTest, SixPagesOfTwentyEffectButtonsInFourRowsOfFive) {
    HWND tab = window->control("选择夹1");
    const char* captions[] = {"主持音效", "mc喊麦专用", "搞笑音效", "人物类音效", "生活类音效", "自定义音效"};
    ASSERT_EQ(6, TabCtrl_GetItemCount(tab));
    for (int page = 0; page < 6; ++page) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        TabCtrl_GetItem(tab, page, &item);
        int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        // n counts the terminating zero, so the string holds n − 1 bytes.
        std::string utf8(static_cast<size_t>(n - 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
        EXPECT_EQ(captions[page], utf8);
    }
    const int columns[] = {27, 145, 263, 381, 499};
    const int rows[] = {22, 70, 118, 166};
    // There are 120 slots, 20 on each of the six pages; for example, slot 27 has on_page 6, which
    // gives column 145 (6 % 5 = 1) and row 70 (6 / 5 = 1); only page one's buttons are visible.
    for (int slot = 1; slot <= 120; ++slot) {
        SCOPED_TRACE(slot);
        HWND button = window->control(control::effect_button(slot));
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(tab, GetParent(button));
        RECT r = rect_in_parent(button);
        int on_page = (slot - 1) % 20;
        EXPECT_EQ(columns[on_page % 5], r.left);
        EXPECT_EQ(rows[on_page / 5], r.top);
        EXPECT_EQ(90, r.right - r.left);
        EXPECT_EQ(40, r.bottom - r.top);
        EXPECT_EQ((slot - 1) / 20 == 0, IsWindowVisible(button) != FALSE);
    }
}

TEST_F(MainWindowTest, VolumeSliderRunsFromOneToHundredAndStartsAtFifty) {
    EXPECT_EQ(50, window->value("滑块条1"));
    EXPECT_EQ(100, window->maximum("滑块条1"));
    // The range runs from 1 to 100, not from 0, and starts at 50.
    EXPECT_EQ(1, static_cast<int>(SendMessageW(window->control("滑块条1"), TBM_GETRANGEMIN, 0, 0)));
}

TEST_F(MainWindowTest, DeviceListHoldsTheEnginesDevicesWithTheFirstSelected) {
    ASSERT_GE(window->item_count("组合框1"), 1);  // Wine lists the ALSA file sink
    EXPECT_EQ(0, window->value("组合框1"));
    // Item i carries engine device i + 1, so device numbers start at 1.
    for (int i = 0; i < window->item_count("组合框1"); ++i) EXPECT_EQ(i + 1, window->item_value("组合框1", i));
}

TEST_F(MainWindowTest, NavigationItemsSelectTheirPages) {
    // Items 1 to 6 select page item − 1; since {1, 0} comes just before them, the cases 0, 7 and
    // −1 only show that the page stays at or is set to 0.
    const std::pair<int, int> cases[] = {{3, 2}, {6, 5}, {1, 0}, {0, 0}, {7, 0}, {-1, 0}};
    for (auto [item, page] : cases) {
        SCOPED_TRACE(item);
        on_nav_item(item);
        EXPECT_EQ(page, window->value("选择夹1"));
    }
    // Item 4 selects page 3, so the test expects 音效61 shown and 音效1 hidden.
    on_nav_item(4);
    EXPECT_TRUE(IsWindowVisible(window->control("音效61")));
    EXPECT_FALSE(IsWindowVisible(window->control("音效1")));
}

}  // namespace
