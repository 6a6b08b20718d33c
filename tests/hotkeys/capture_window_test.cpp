// The hotkey capture window, driven by real keyboard input, and what "添加" stores.
#include <gtest/gtest.h>

#include <memory>

#include "core/platform/file_io.h"
#include "hotkeys/capture_window.h"
#include "hotkeys/hotkey_facility.h"
#include "tests/common/message_pump.h"
#include "tests/hotkeys/slots_fixture.h"
#include "tests/common/window_geometry.h"

namespace {

constexpr int ctrl = 1, shift = 2, alt = 4;
constexpr int F7 = 118, F8 = 119;

class CaptureWindowTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(1, "大雨", "", ctrl, F7), effect(2, "雷声", "", ctrl, F8), effect(3, "风声")};
    }
    void TearDown() override {
        opened.reset();
        SlotsFixture::TearDown();
    }
    // Opens a new window for `slot` and gives it the keyboard, as the menu item does.
    void open_for(int slot) {
        opened = std::make_unique<HotkeyCaptureWindow>();
        ASSERT_TRUE(opened->create_for(window->hwnd(), slot));
        ShowWindow(opened->hwnd(), SW_SHOW);
        SetForegroundWindow(opened->hwnd());
        SetFocus(opened->hwnd());
    }
    HotkeyCaptureWindow& capture() { return *opened; }
    // Real key presses; returns once the window has taken the last key down.
    void press_in_window(std::initializer_list<WORD> keys, int key_code, int modifiers) {
        captured_key_code = -1;
        press(keys);
        ASSERT_TRUE(pump_messages_until([&] { return captured_key_code == key_code && captured_modifier == modifiers; },
                                        5000))
            << "captured " << captured_key_code << " with " << captured_modifier;
    }
    std::string label() const { return opened->caption("透明标签2"); }
    void click_add() { SendMessageW(capture().control("按钮1"), BM_CLICK, 0, 0); }

    std::unique_ptr<HotkeyCaptureWindow> opened;
};

TEST_F(CaptureWindowTest, WindowHasItsSizeAndControls) {
    open_for(1);
    RECT r;
    GetWindowRect(capture().hwnd(), &r);
    EXPECT_EQ(226, r.right - r.left);
    EXPECT_EQ(174, r.bottom - r.top);
    EXPECT_EQ("", capture().caption(""));
    struct Placement {
        const char* name;
        int x, y, width, height;
        const char* text;
    } controls[] = {
        {"透明标签3", 8, 34, 192, 40, "在本窗口按下需要的快捷键，下面显示按下的快捷键后点击添加即可。"},
        {"透明标签1", 8, 72, 88, 33, "输入快捷键："},
        {"透明标签2", 104, 72, 64, 32, "无"},
        {"按钮1", 40, 117, 136, 24, "添加"},
    };
    for (const Placement& c : controls) {
        SCOPED_TRACE(c.name);
        RECT cr = rect_in_parent(capture().control(c.name));
        EXPECT_EQ(c.x, cr.left);
        EXPECT_EQ(c.y, cr.top);
        EXPECT_EQ(c.width, cr.right - cr.left);
        EXPECT_EQ(c.height, cr.bottom - cr.top);
        EXPECT_EQ(c.text, capture().caption(c.name));
    }
}

TEST_F(CaptureWindowTest, LabelNamesTheCombinationForEveryModifierState) {
    open_for(3);
    struct Case {
        std::initializer_list<WORD> keys;
        int key_code, modifiers;
        const char* label;
    } cases[] = {
        {{'B'}, 'B', 0, "B键"},
        {{VK_CONTROL, 'B'}, 'B', ctrl, "Ctrl+B键"},
        {{VK_SHIFT, 'B'}, 'B', shift, "Shift+B键"},
        {{VK_CONTROL, VK_SHIFT, 'B'}, 'B', ctrl | shift, "Shift+Ctrl+B键"},
        {{VK_MENU, 'B'}, 'B', alt, "Alt+B键"},
        {{VK_CONTROL, VK_MENU, 'B'}, 'B', ctrl | alt, "Ctrl+Alt+B键"},
        {{VK_SHIFT, VK_MENU, 'B'}, 'B', shift | alt, "Shift+Alt+B键"},
        {{VK_CONTROL, VK_SHIFT, VK_MENU, 'B'}, 'B', ctrl | shift | alt, "Shift+Ctrl+Alt+B键"},
        {{VK_CONTROL}, VK_CONTROL, ctrl, "Ctrl+Ctrl键"},  // a modifier alone counts
        {{VK_CONTROL, VK_TAB}, VK_TAB, ctrl, "Ctrl+"},    // a key without a name
        {{VK_F10}, VK_F10, 0, "F10键"},
        {{VK_MENU, VK_F4}, VK_F4, alt, "Alt+F4键"},       // does not close the window
        {{VK_PAUSE}, VK_PAUSE, 0, "Pause键"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        press_in_window(c.keys, c.key_code, c.modifiers);
        EXPECT_EQ(c.label, label());
        EXPECT_TRUE(IsWindow(capture().hwnd()));
    }
}

TEST_F(CaptureWindowTest, KeysReachTheWindowWhileItsButtonHasTheFocus) {
    open_for(1);
    SetFocus(capture().control("按钮1"));
    press_in_window({VK_SPACE}, VK_SPACE, 0);
    EXPECT_EQ("空格键", label());
    EXPECT_TRUE(IsWindow(capture().hwnd()));  // Space did not push 添加, which would have closed it
    press_in_window({VK_RETURN}, VK_RETURN, 0);
    EXPECT_EQ("回车键", label());
    EXPECT_TRUE(IsWindow(capture().hwnd()));
}

TEST(CaptureLabelText, OtherModifierStatesLeaveTheLabelAlone) {
    EXPECT_EQ(std::nullopt, capture_label_text('A', 8));
    EXPECT_EQ(std::nullopt, capture_label_text('A', -1));
    EXPECT_EQ("Shift+Ctrl+Alt+Break", capture_label_text(3, 7));
    EXPECT_EQ("", capture_label_text(255, 0));
}

TEST_F(CaptureWindowTest, AddStoresTheLastCombinationRegistersItAndCloses) {
    open_for(1);
    press_in_window({'A'}, 'A', 0);
    press_in_window({VK_CONTROL, 'B'}, 'B', ctrl);
    int next = next_hotkey_identifier();
    click_add();
    EXPECT_FALSE(IsWindow(capture().hwnd()));
    EXPECT_EQ((StoredSlot{1, "大雨", "", ctrl, 'B', next}), slots()[0]);
    EXPECT_EQ("大雨(CTRL+B键）", caption(1));
    EXPECT_TRUE(combination_free(ctrl, F7));  // the slot's previous hotkey is released
    EXPECT_FALSE(combination_free(ctrl, 'B'));
}

TEST_F(CaptureWindowTest, SlotWithoutARecordStoresNothingAndTheWindowStays) {
    open_for(9);
    press_in_window({VK_CONTROL, 'B'}, 'B', ctrl);
    std::vector<uint8_t> before = read_file(store_file()).value();
    click_add();
    EXPECT_TRUE(IsWindow(capture().hwnd()));
    EXPECT_EQ(before, read_file(store_file()).value());
    EXPECT_TRUE(combination_free(ctrl, 'B'));
}

TEST_F(CaptureWindowTest, TheCloseButtonLeavesWithoutBinding) {
    open_for(1);
    press_in_window({VK_CONTROL, 'B'}, 'B', ctrl);
    std::vector<uint8_t> before = read_file(store_file()).value();
    // The skin's close button, at the right of the caption (x 188 .. 228).
    SendMessageW(capture().hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    SendMessageW(capture().hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    EXPECT_FALSE(IsWindow(capture().hwnd()));
    EXPECT_EQ(before, read_file(store_file()).value());
}

TEST_F(CaptureWindowTest, WithNothingShownAddBindsNothing) {
    // A combination pressed in an earlier opening is kept for the run but not shown: it is not bound.
    open_for(1);
    press_in_window({VK_SHIFT, VK_MENU, 'K'}, 'K', shift | alt);
    capture().close();  // closed without 添加: nothing stored
    EXPECT_EQ(ctrl, slots()[0].modifier);
    open_for(2);
    EXPECT_EQ("无", label());
    std::vector<uint8_t> before = read_file(store_file()).value();
    click_add();
    EXPECT_TRUE(IsWindow(capture().hwnd()));
    EXPECT_EQ(before, read_file(store_file()).value());
    EXPECT_EQ("雷声(CTRL+F8键）", caption(2));
    EXPECT_FALSE(combination_free(ctrl, F8));
    // What is pressed now is shown, and bound.
    press_in_window({VK_CONTROL, 'J'}, 'J', ctrl);
    click_add();
    EXPECT_EQ("雷声(CTRL+J键）", caption(2));
    EXPECT_TRUE(combination_free(ctrl, F8));
}

TEST_F(CaptureWindowTest, AStoreThatRefusesTheChangeIsReportedAndTheWindowStays) {
    open_for(1);
    press_in_window({VK_CONTROL, 'J'}, 'J', ctrl);
    CreateDirectoryW((store_file() + L".new").c_str(), nullptr);  // every write fails, as on a full disk
    std::vector<uint8_t> before = read_file(store_file()).value();
    click_add();
    ASSERT_EQ(1u, dialog_script.asked.size());
    EXPECT_EQ("添加快捷键失败", dialog_script.asked[0].text);
    EXPECT_EQ("提示~!", dialog_script.asked[0].title);
    EXPECT_TRUE(IsWindow(capture().hwnd()));
    EXPECT_EQ(before, read_file(store_file()).value());
    EXPECT_FALSE(combination_free(ctrl, F7));  // the slot's hotkey still works
    RemoveDirectoryW((store_file() + L".new").c_str());
}

TEST_F(CaptureWindowTest, BindingAnotherSlotsCombinationGivesTheLaterRecordNoRegistration) {
    // A registered combination never reaches a window as keys: the user stops the hotkeys first.
    SendMessageW(window->control("按钮1"), BM_CLICK, 0, 0);
    open_for(1);
    press_in_window({VK_CONTROL, VK_F8}, VK_F8, ctrl);
    click_add();
    EXPECT_EQ("大雨(CTRL+F8键）", caption(1));
    EXPECT_EQ("雷声(CTRL+F8键）", caption(2));
    EXPECT_NE(0, slots()[0].identifier);
    EXPECT_EQ(0, slots()[1].identifier);
}


}  // namespace

namespace {

// Picking one key for a setting (slot 0): the label names the key alone, "添加" hands it back and
// closes the window, and no slot's record changes.
TEST_F(CaptureWindowTest, PickingAKeyHandsItBackWithoutBindingASlot) {
    const std::vector<StoredSlot> before = slots();
    open_for(0);
    click_add();
    EXPECT_FALSE(capture().picked_key());  // nothing shown yet: nothing picked
    EXPECT_TRUE(IsWindow(capture().hwnd()));
    press_in_window({VK_CONTROL, 'V'}, 'V', ctrl);
    EXPECT_EQ("V键", label());
    click_add();
    EXPECT_EQ(capture().picked_key(), 'V');
    EXPECT_FALSE(IsWindow(capture().hwnd()));
    EXPECT_EQ(before, slots());
}

}  // namespace
