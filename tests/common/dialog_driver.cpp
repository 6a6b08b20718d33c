/*
 * Drives a modal loop from a thread timer. drive_modal_loop stores the step and starts a 10 ms
 * timer, and on_tick runs inside whichever loop is dispatching the thread's messages. on_tick
 * repeats the step until it returns true or 15 s pass; on timeout it fails the test and posts
 * cancel and close to the thread's windows. The pending step and timer live at file scope, so only
 * one step can be pending at a time.
 */
#include "tests/common/dialog_driver.h"

#include <gtest/gtest.h>

namespace {

constexpr ULONGLONG step_deadline_ms = 15000;

std::function<bool()> pending_step;
UINT_PTR driver_timer = 0;
ULONGLONG step_started = 0;

void stop_driving() {
    KillTimer(nullptr, driver_timer);
    driver_timer = 0;
    pending_step = nullptr;
}

BOOL CALLBACK close_window(HWND window, LPARAM) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        // Both messages are posted, so a dialog and a plain window each get one they may close on.
        // Disabled windows, such as an owner behind a dialog, are skipped.
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD) {
    // The step runs first, and success stops the timer before the deadline is checked.
    if (pending_step && pending_step()) return stop_driving();
    if (GetTickCount64() - step_started > step_deadline_ms) {
        stop_driving();
        ADD_FAILURE() << "a scripted step found nothing to act on within " << step_deadline_ms << " ms";
        // EndMenu ends an open menu's loop, which closing windows alone would leave running.
        EndMenu();
        EnumThreadWindows(GetCurrentThreadId(), close_window, 0);
    }
}

struct Search {
    const wchar_t* class_name;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK check_window(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (IsWindowVisible(window) && lstrcmpW(class_name, search->class_name) == 0 &&
        (!search->title || window_text(window) == search->title)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void drive_modal_loop(std::function<bool()> step) {
    pending_step = std::move(step);
    step_started = GetTickCount64();
    // A new call replaces any pending step and restarts its timer.
    if (driver_timer) KillTimer(nullptr, driver_timer);
    driver_timer = SetTimer(nullptr, 0, 10, on_tick);
}

HWND find_thread_window(const wchar_t* class_name, const wchar_t* title) {
    Search search{class_name, title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), check_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring window_text(HWND window) {
    // The extra character is room for the terminator. Resizing to the count actually copied drops
    // it.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
