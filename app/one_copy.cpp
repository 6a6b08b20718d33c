#include "app/one_copy.h"

#include <windows.h>

#include <map>
#include <string>

#include "board/main_window.h"
#include "board/notice.h"
#include "core/forms/form.h"
#include "core/platform/unique_handle.h"
#include "core/text/utf16.h"

namespace {

// The first copy may still be starting: its window appears within this time.
constexpr DWORD window_wait_ms = 5000, window_poll_ms = 50;

// The marks this process keeps, by name: each for the whole run (the system lets them go when the
// process ends, and ownership with them, which the next start sees as an abandoned mark).
std::map<std::wstring, UniqueKernelHandle>& kept_marks() {
    static std::map<std::wstring, UniqueKernelHandle> marks;
    return marks;
}

// Owns the mark if no thread does, within `wait_ms`: its owner has ended, or whoever made it never
// owned it (no copy of this program). Ownership belongs to this, the main, thread for the run.
bool take_mark(HANDLE mark, DWORD wait_ms) {
    const DWORD result = WaitForSingleObject(mark, wait_ms);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

bool answers(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, copy_answer_timeout_ms, &result) != 0;
}

// The mark exists: looks for the main window of the copy that owns it while that copy still does.
// `kept_here`: this process owns it already (no other owner can end).
OtherCopy look_for_running_copy(HANDLE mark, bool kept_here, const HandOver& hand_over) {
    const std::wstring title = to_utf16(main_window_title);
    for (DWORD waited = 0;; waited += window_poll_ms) {
        const bool owner_gone = !kept_here && take_mark(mark, waited == 0 ? 0 : window_poll_ms);
        if (kept_here && waited > 0) Sleep(window_poll_ms);
        // Even with the mark free, a copy that started beside a holder now gone may run: it is the one.
        if (HWND window = FindWindowW(form_class_name, title.c_str())) {
            if (!answers(window) || !hand_over(window)) return OtherCopy::not_answering;
            return OtherCopy::handed_over;
        }
        if (owner_gone) return OtherCopy::none;
        if (waited >= window_wait_ms) return OtherCopy::not_answering;
    }
}

}  // namespace

bool bring_to_front(HWND window) {
    if (IsIconic(window)) {
        // Through the window's own command, so that its skin knows it is restored.
        SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, copy_answer_timeout_ms, nullptr);
        if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
    return true;
}

OtherCopy hand_over_to_running_copy(const wchar_t* mark_name, const HandOver& hand_over) {
    const bool kept_here = kept_marks().contains(mark_name);
    UniqueKernelHandle mark(CreateMutexW(nullptr, TRUE, mark_name));
    // A mark that cannot be made does not keep the program from starting.
    if (!mark) return OtherCopy::none;
    const OtherCopy found = GetLastError() == ERROR_ALREADY_EXISTS ? look_for_running_copy(mark.get(), kept_here, hand_over) : OtherCopy::none;
    if (found != OtherCopy::handed_over && !kept_here) kept_marks().emplace(mark_name, std::move(mark));
    return found;
}

void tell_of_other_copy(OtherCopy found) {
    if (found != OtherCopy::not_answering) return;
    show_notice("另一个澜汐音效软件没有响应，已另外启动；它占用的快捷键在它结束前无效");
}
