// The program's navigation bar on the real main window: its six items where the window's design
// puts them, and the page switch kept in step whether the bar or the tab strip switches it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "board/board_names.h"
#include "board/program.h"
#include "navbar/nav_bar.h"
#include "tests/common/message_counter.h"
#include "tests/common/program_fixture.h"

namespace {

class NavBarProgramTest : public ProgramFixture {
protected:
    NavBar& bar() { return *program().nav_bar; }
    HWND tabs() { return window->control(control::effect_pages); }
    int page() { return window->value(control::effect_pages); }
    bool effect_visible(int slot) { return IsWindowVisible(window->control(control::effect_button(slot))); }

    void click_item(int item) {
        const RECT r = bar().get_item_rect(item);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(bar().host(), WM_MOUSEMOVE, 0, at);
        SendMessageW(bar().host(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(bar().host(), WM_LBUTTONUP, 0, at);
    }
    // A click on a tab of the strip, as the user makes it: the tab control selects the page and
    // tells the window.
    void click_tab(int page_index) {
        RECT r;
        TabCtrl_GetItemRect(tabs(), page_index, &r);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(tabs(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs(), WM_LBUTTONUP, 0, at);
    }
};

TEST_F(NavBarProgramTest, SixItemsInThePictureBoxWithTheFirstSelected) {
    EXPECT_EQ(bar().host(), window->control(control::navigation_box));
    ASSERT_EQ(bar().item_count(), slot::pages);
    const char* captions[] = {"主持专用", "M C 喊 麦", "搞笑音效", "人物音效", "生活音效", "自定音效"};
    for (int n = 1; n <= slot::pages; ++n) {
        EXPECT_EQ(bar().get_item_rect(n).left, 103 * (n - 1));
        EXPECT_EQ(bar().get_item_rect(n).right - bar().get_item_rect(n).left, 98);
        EXPECT_EQ(bar().item(n).caption, captions[n - 1]);
        EXPECT_EQ(bar().item(n).tip, captions[n - 1]);
        EXPECT_FALSE(bar().item(n).picture.empty());
    }
    EXPECT_TRUE(bar().is_item_selected(1));
    EXPECT_EQ(page(), 0);
}

TEST_F(NavBarProgramTest, EachItemShowsItsPage) {
    for (int n : {3, 6, 2, 1, 5, 4}) {
        click_item(n);
        EXPECT_EQ(page(), n - 1);
        const int first_slot = (n - 1) * slot::per_page + 1;
        EXPECT_TRUE(effect_visible(first_slot)) << n;
        EXPECT_FALSE(effect_visible(n == 1 ? first_slot + slot::per_page : 1)) << n;
    }
}

TEST_F(NavBarProgramTest, ThePageSwitchedByTheTabStripIsSelectedInTheBar) {
    click_tab(3);
    ASSERT_EQ(page(), 3);
    EXPECT_TRUE(bar().is_item_selected(4));
    EXPECT_FALSE(bar().is_item_selected(1));
    // The item that was selected before is no longer selected, so its click is not lost.
    click_item(1);
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(bar().is_item_selected(1));
    // Keys on the focused strip switch the page too.
    SetFocus(tabs());
    SendMessageW(tabs(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(bar().is_item_selected(2));
    // And the bar's own switch moves the strip.
    click_item(6);
    EXPECT_EQ(TabCtrl_GetCurSel(tabs()), 5);
}

TEST_F(NavBarProgramTest, APageSwitchedByTheTabStripIsSwitchedOnce) {
    MessageCounter selections(tabs(), TCM_SETCURSEL);
    click_tab(2);
    ASSERT_EQ(page(), 2);
    EXPECT_TRUE(bar().is_item_selected(3));
    EXPECT_EQ(selections.count(), 0) << "the page was switched again after the strip switched it";
    click_item(5);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(selections.count(), 1);
}

}  // namespace
