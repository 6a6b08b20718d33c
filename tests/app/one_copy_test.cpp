// One running copy, in-process: the first call marks the session's copy as running; a later start
// (the same call again) finds it, restores its minimised main window and brings it to the front.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/one_copy.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"

namespace {

using OneCopyTest = ProgramFixture;

TEST_F(OneCopyTest, ALaterStartRestoresTheRunningCopysWindowAndHandsOver) {
    EXPECT_FALSE(hand_over_to_running_copy()) << "the first copy runs";
    ShowWindow(window->hwnd(), SW_MINIMIZE);
    pump_messages_for(100);
    ASSERT_TRUE(IsIconic(window->hwnd()));
    EXPECT_TRUE(hand_over_to_running_copy()) << "a second copy hands over";
    pump_messages_for(100);
    EXPECT_FALSE(IsIconic(window->hwnd()));
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
    EXPECT_EQ(GetForegroundWindow(), window->hwnd());
}

}  // namespace
