#include "app/one_copy.h"

#include <windows.h>

#include "board/main_window.h"
#include "core/forms/form.h"
#include "core/platform/unique_handle.h"
#include "core/text/utf16.h"

namespace {

// In the session's namespace: another user's copy, in another session, runs on its own.
constexpr wchar_t running_mutex_name[] = L"Local\\LanxiSoundboard.Running";
// The first copy may still be starting: its window appears within this time.
constexpr DWORD window_wait_ms = 5000, window_poll_ms = 50;
constexpr UINT restore_timeout_ms = 2000;

// Held for the whole run; the system lets it go when the process ends.
UniqueKernelHandle& running_mark() {
    static UniqueKernelHandle mark;
    return mark;
}

HWND find_main_window() {
    const std::wstring title = to_utf16(main_window_title);
    for (DWORD waited = 0;; waited += window_poll_ms) {
        if (HWND window = FindWindowW(form_class_name, title.c_str())) return window;
        if (waited >= window_wait_ms) return nullptr;
        Sleep(window_poll_ms);
    }
}

void bring_to_front(HWND window) {
    if (IsIconic(window)) {
        // Through the window's own command, so that its skin knows it is restored.
        SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, restore_timeout_ms, nullptr);
        if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
}

}  // namespace

bool hand_over_to_running_copy() {
    HANDLE made = CreateMutexW(nullptr, FALSE, running_mutex_name);
    const bool another_runs = made && GetLastError() == ERROR_ALREADY_EXISTS;
    UniqueKernelHandle mark(made);
    // A mark that cannot be made does not keep the program from starting.
    if (!another_runs) {
        if (mark && !running_mark()) running_mark() = std::move(mark);
        return false;
    }
    if (HWND window = find_main_window()) bring_to_front(window);
    return true;
}
