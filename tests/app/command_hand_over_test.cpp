// A command handed to the running copy, in-process: the copy's main window does it and stays behind
// the window in front; text that is no command, or a message without the program's tag, is refused
// and changes nothing; a command kept for a start runs once the start is complete.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/command_hand_over.h"
#include "board/board_names.h"
#include "board/main_window.h"
#include "board/program.h"
#include "core/forms/form.h"
#include "navbar/nav_bar.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"

namespace {

using CommandHandOverTest = ProgramFixture;

Command show_page(int page) {
    Command c;
    c.kind = CommandKind::show_page;
    c.page = page;
    return c;
}

std::wstring test_mark_name() { return L"Local\\LanxiSoundboard.Test." + std::to_wstring(GetCurrentProcessId()); }

TEST_F(CommandHandOverTest, TheRunningCopyDoesTheCommandAndTheWindowInFrontKeepsTheFocus) {
    const std::wstring mark = test_mark_name();
    ASSERT_EQ(hand_over_to_running_copy(mark.c_str()), OtherCopy::none) << "this copy runs";
    Form front;
    front.create("在前面的窗口", 700, 100, 200, 100, WS_POPUP | WS_VISIBLE, nullptr);
    SetForegroundWindow(front.hwnd());
    pump_messages_for(100);
    ASSERT_EQ(GetForegroundWindow(), front.hwnd());

    EXPECT_EQ(hand_command_to_running_copy(show_page(3), mark.c_str()), OtherCopy::handed_over);
    EXPECT_TRUE(pump_messages_until([&] { return window->value(control::effect_pages) == 2; }, 2000));
    EXPECT_EQ(GetForegroundWindow(), front.hwnd()) << "the running copy came to the front";
    // The navigation bar shows the page's item, so that a click on the first item goes back.
    EXPECT_TRUE(program().nav_bar->is_item_selected(3));
    EXPECT_FALSE(program().nav_bar->is_item_selected(1));
}

// An installer's `--exit`: the running copy's window goes through its close, as when its user closes it.
TEST_F(CommandHandOverTest, TheExitCommandClosesTheRunningWindowAsItsCloseButtonDoes) {
    const std::wstring mark = test_mark_name() + L".exit";  // a mark this process does not keep yet
    ASSERT_EQ(hand_over_to_running_copy(mark.c_str()), OtherCopy::none) << "this copy runs";
    const HWND running = window->hwnd();
    bool closed_by_command = false;
    window->on_message(WM_SYSCOMMAND, [&closed_by_command](WPARAM wparam, LPARAM, LRESULT*) {
        closed_by_command = closed_by_command || (wparam & 0xFFF0) == SC_CLOSE;
        return false;
    });
    EXPECT_EQ(hand_command_to_running_copy(Command{CommandKind::exit}, mark.c_str()), OtherCopy::handed_over);
    EXPECT_TRUE(pump_messages_until([&] { return !IsWindow(running); }, 3000)) << "the window is still there";
    EXPECT_TRUE(closed_by_command);
}

TEST_F(CommandHandOverTest, WhatIsNoCommandIsRefusedAndChangesNothing) {
    constexpr ULONG_PTR command_tag = 0x4C58434D, other_tag = 1;
    struct Case {
        ULONG_PTR tag;
        std::string text;
    } cases[] = {
        {other_tag, "show_page 3"},     {command_tag, "show_page 9"}, {command_tag, "show_page"},
        {command_tag, "show_page 3 4"}, {command_tag, ""},            {command_tag, "翻到第三页"},
        {command_tag, "show_page 3" + std::string(100, ' ')},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.text);
        COPYDATASTRUCT data{c.tag, static_cast<DWORD>(c.text.size()), c.text.data()};
        EXPECT_EQ(SendMessageW(window->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
        pump_messages_for(50);
        EXPECT_EQ(window->value(control::effect_pages), 0);
    }
    COPYDATASTRUCT empty{command_tag, 0, nullptr};
    EXPECT_EQ(SendMessageW(window->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), FALSE);
}

TEST_F(CommandHandOverTest, ACommandKeptForTheStartRunsOnceAndOnlyOnce) {
    run_after_start(show_page(4));
    run_start_command();
    EXPECT_TRUE(pump_messages_until([&] { return window->value(control::effect_pages) == 3; }, 2000));
    window->set_value(control::effect_pages, 0);
    run_start_command();
    pump_messages_for(100);
    EXPECT_EQ(window->value(control::effect_pages), 0) << "the kept command ran a second time";
}

}  // namespace
