// One running copy, in-process: the first call marks the session's copy as running; a later start
// (the same call again) finds it, restores its minimised main window and brings it to the front. A
// holder of the mark that does not answer (no main window, or one that does not answer) does not
// keep a start from running, and the start says so; a holder that is no copy of the program, or one
// that has ended, is no running copy at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "app/one_copy.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "core/forms/form.h"
#include "core/platform/unique_handle.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"

namespace {

using OneCopyTest = ProgramFixture;

TEST_F(OneCopyTest, ALaterStartRestoresTheRunningCopysWindowAndHandsOver) {
    EXPECT_EQ(hand_over_to_running_copy(), OtherCopy::none) << "the first copy runs";
    ShowWindow(window->hwnd(), SW_MINIMIZE);
    pump_messages_for(100);
    ASSERT_TRUE(IsIconic(window->hwnd()));
    EXPECT_EQ(hand_over_to_running_copy(), OtherCopy::handed_over) << "a second copy hands over";
    pump_messages_for(100);
    EXPECT_FALSE(IsIconic(window->hwnd()));
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
    EXPECT_EQ(GetForegroundWindow(), window->hwnd());
}

// Another holder of a mark, on a thread of its own as another process's would be: it makes the mark
// (owning it or not), may show a main window that never answers (the thread takes no messages), and
// may end at once, leaving the mark abandoned.
struct Holder {
    bool owns = true, hung_window = false, ends_at_once = false;
};

class MarkHolder {
public:
    MarkHolder(const std::wstring& name, Holder holder) {
        thread_ = std::thread([this, name, holder] {
            mark_.reset(CreateMutexW(nullptr, holder.owns, name.c_str()));
            Form window;
            if (holder.hung_window) window.create(main_window_title, 0, 0, 200, 100, WS_POPUP | WS_VISIBLE, nullptr);
            SetEvent(ready_.get());
            if (!holder.ends_at_once) WaitForSingleObject(release_.get(), INFINITE);
        });
        WaitForSingleObject(ready_.get(), INFINITE);
        if (holder.ends_at_once) thread_.join();
    }
    ~MarkHolder() {
        SetEvent(release_.get());
        if (thread_.joinable()) thread_.join();
    }

private:
    UniqueKernelHandle ready_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle release_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle mark_;  // outlives the thread: the name stays
    std::thread thread_;
};

TEST(OneCopy, AHolderOfTheMarkThatDoesNotAnswerDoesNotStopTheStart) {
    struct Case {
        const char* what;
        Holder holder;
        OtherCopy found;
    } cases[] = {
        {"a process that owns the mark and shows no window", {}, OtherCopy::not_answering},
        {"a copy whose main window does not answer", {.hung_window = true}, OtherCopy::not_answering},
        {"a process that made the mark without owning it", {.owns = false}, OtherCopy::none},
        {"a copy that ended owning it", {.ends_at_once = true}, OtherCopy::none},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = L"Local\\LanxiSoundboard.Test." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++n);
        MarkHolder holder(name, c.holder);
        show_notice("");
        const OtherCopy found = hand_over_to_running_copy(name.c_str());
        EXPECT_EQ(found, c.found);
        tell_of_other_copy(found);
        if (c.found == OtherCopy::not_answering) {
            EXPECT_NE(last_notice_text().find("没有响应"), std::string::npos) << last_notice_text();
        } else {
            EXPECT_EQ(last_notice_text(), "") << "nothing to tell";
        }
        if (c.found == OtherCopy::none) {
            // This start is the running copy now: the next one finds the mark owned.
            DWORD next_start_sees = WAIT_FAILED;
            std::thread([&] {
                UniqueKernelHandle mark(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
                if (mark) next_start_sees = WaitForSingleObject(mark.get(), 0);
            }).join();
            EXPECT_EQ(next_start_sees, static_cast<DWORD>(WAIT_TIMEOUT));
        }
    }
}

}  // namespace
