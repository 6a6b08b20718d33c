// The context menu of the slot buttons and the modal windows its items open, on the real main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/forms/input_box.h"
#include "editing/current_slot.h"
#include "hotkeys/capture_window.h"
#include "tests/common/dialog_driver.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

class ContextMenuTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(3, "风声"), effect(141, "停下"), effect(142, "接着")};
    }
};

// The order here is what the later tests rely on: choose(0) opens 添加快捷键 and choose(3) runs 删除音效.
TEST_F(ContextMenuTest, MenuHoldsItsItemsInOrder) {
    PopupMenu& menu = window->context_menu();
    const std::vector<std::string> captions{"添加快捷键", "删除快捷键", "添加音效", "删除音效", "循环播放", "试听", "播放方式", "音量增益", "MIDI 学习"};
    ASSERT_EQ(static_cast<int>(captions.size()), menu.item_count());
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(captions[i], menu.item_caption(static_cast<int>(i)));
}

TEST_F(ContextMenuTest, ARightClickRecordsTheSlotAndPopsTheMenuUpAtThePointer) {
    const std::pair<const char*, int> buttons[] = {{"音效7", 7}, {"音效120", 120}, {"按钮4", 141}, {"按钮3", 142}};
    for (auto [name, slot] : buttons) {
        SCOPED_TRACE(name);
        // Puts the button's page in front, with twenty slots to a page: slot 7 gives (7 - 1) / 20
        // = 0 and slot 120 gives 119 / 20 = 5. The buttons of slots 141 and 142 are reached with
        // page 0 chosen.
        window->set_value("选择夹1", slot <= 120 ? (slot - 1) / 20 : 0);  // the button's page shows
        // Cleared on each pass, so the check below can only pass if this right click set the slot.
        current_slot = 0;
        // The real pointer away from where the menu opens: over one of its submenu items it would open
        // that submenu, another menu window.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        HWND button = window->control(name);
        POINT pointer{12, 9};
        ClientToScreen(button, &pointer);
        RECT menu_at{};
        // The callback is armed before the call that blocks, and is polled until it returns true.
        // It waits for a menu window, records where the menu opened, and closes it with EndMenu so
        // that SendMessageW can return.
        drive_modal_loop([&] {
            // "#32768" is the Win32 window class of a popup menu.
            HWND menu = find_thread_window(L"#32768", nullptr);
            if (!menu) return false;
            GetWindowRect(menu, &menu_at);
            EndMenu();
            return true;
        });
        // The click is at (12, 9) in the button's client area. The menu is expected with its
        // top-left corner at that same point in screen coordinates, as ClientToScreen computed it.
        SendMessageW(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 9));
        EXPECT_EQ(slot, current_slot);
        EXPECT_EQ(pointer.x, menu_at.left);
        EXPECT_EQ(pointer.y, menu_at.top);
    }
}

// 按钮2 is not a slot button, so neither the down nor the up message may set a slot or open a menu
// window.
TEST_F(ContextMenuTest, OtherControlsHaveNoMenu) {
    current_slot = 0;
    SendMessageW(window->control("按钮2"), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessageW(window->control("按钮2"), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(0, current_slot);
    EXPECT_EQ(nullptr, find_thread_window(L"#32768", nullptr));
}

// On the first poll that finds the capture window, this checks that the main window is disabled,
// which shows the window is modal. It then presses Ctrl+B and keeps polling until the capture
// window has recorded 'B', and only then clicks 添加.
TEST_F(ContextMenuTest, AddHotkeyOpensTheCaptureWindowModallyForTheSlot) {
    current_slot = 3;
    bool main_window_disabled = false;
    bool keys_sent = false;
    drive_modal_loop([&] {
        HWND capture = find_thread_window(L"LanxiForm", L"");
        if (!capture) return false;
        if (!keys_sent) {
            main_window_disabled = !IsWindowEnabled(window->hwnd());
            // Reset so that an earlier value cannot satisfy the wait below.
            captured_key_code = 0;
            press({VK_CONTROL, 'B'});
            keys_sent = true;
            return false;
        }
        if (captured_key_code != 'B') return false;
        SendMessageW(FindWindowExW(capture, nullptr, L"Button", L"添加"), BM_CLICK, 0, 0);
        return true;
    });
    window->context_menu().choose(0);
    EXPECT_TRUE(main_window_disabled);
    EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
    EXPECT_EQ(nullptr, find_thread_window(L"LanxiForm", L""));
    // The caption shows the new hotkey as title(CTRL+B键）, so the store was changed for slot 3.
    EXPECT_EQ("风声(CTRL+B键）", caption(3));
}

// Slot 9 has no record, so clicking 添加 must leave the window open. The second poll checks that it
// is still there and closes it. The store must be unchanged, and the main window enabled again.
TEST_F(ContextMenuTest, TheCaptureWindowOfASlotWithoutARecordStaysUntilClosed) {
    std::vector<StoredSlot> before = slots();
    current_slot = 9;
    int clicks = 0;
    bool open_after_add = false;
    drive_modal_loop([&] {
        HWND capture = find_thread_window(L"LanxiForm", L"");
        if (!capture) return false;
        if (clicks++ == 0) {
            SendMessageW(FindWindowExW(capture, nullptr, L"Button", L"添加"), BM_CLICK, 0, 0);
            return false;
        }
        open_after_add = IsWindow(capture);
        PostMessageW(capture, WM_CLOSE, 0, 0);
        return true;
    });
    window->context_menu().choose(0);
    EXPECT_TRUE(open_after_add);
    EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
    EXPECT_EQ(before, slots());
}

// Here the menu is closed as soon as it appears. The right click on 按钮4 makes slot 141 current.
// The delete that follows, answered Yes, removes only that slot's record.
TEST_F(ContextMenuTest, ItemsWorkOnTheSlotLastRightClicked) {
    drive_modal_loop([] {
        if (!find_thread_window(L"#32768", nullptr)) return false;
        EndMenu();
        return true;
    });
    SendMessageW(window->control("按钮4"), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    dialog_script.button_answers.push_back(IDYES);
    window->context_menu().choose(3);  // 删除音效
    std::vector<int> remaining;
    for (const StoredSlot& s : slots()) remaining.push_back(s.slot);
    EXPECT_EQ((std::vector<int>{3, 142}), remaining);
}

// The input box itself, answered as a user would.
TEST_F(ContextMenuTest, InputBoxShowsItsPromptAndProposalAndReturnsTheEnteredText) {
    std::wstring prompt, proposed;
    drive_modal_loop([&] {
        HWND box = find_thread_window(L"#32770", L"输入音效名称");
        if (!box) return false;
        HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
        prompt = window_text(FindWindowExW(box, nullptr, L"Static", nullptr));
        proposed = window_text(edit);
        SetWindowTextW(edit, L"新的名字");
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    std::optional<std::string> entered = input_box(window->hwnd(), "请为该音效命名~！", "输入音效名称", "大雨");
    EXPECT_EQ(L"请为该音效命名~！", prompt);
    EXPECT_EQ(L"大雨", proposed);
    EXPECT_EQ("新的名字", entered);

    drive_modal_loop([&] {
        HWND box = find_thread_window(L"#32770", L"输入音效名称");
        if (!box) return false;
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    EXPECT_EQ(std::nullopt, input_box(window->hwnd(), "请为该音效命名~！", "输入音效名称", "大雨"));
}

}  // namespace
