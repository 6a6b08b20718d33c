// How long the program's message box takes from the call to fully shown: skinned, its frame, text and
// buttons painted and no paint left (the fade-in that follows is not counted; goal: under
// 30 ms). A plain system box is
// measured the same way beside it. Prints its figures; asserts nothing.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "bench/common/bench_clock.h"
#include "bench/common/program_skin.h"
#include "board/message_box.h"
#include "core/forms/form.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "skin/controls/control_pass.h"
#include "skin/window/skin_engine.h"
#include "skin/window/skin_state.h"

namespace {

constexpr int runs = 20;
constexpr UINT keep_box_ms = 150;  // the box stays up this long: every paint of its showing is over by then

bool box_painted = false;
double shown_at = 0;

bool in_a_box(HWND window) {
    for (HWND at = window; at; at = GetParent(at)) {
        wchar_t name[16] = L"";
        GetClassNameW(at, name, 16);
        if (lstrcmpW(name, L"#32770") == 0) return true;
    }
    return false;
}

// After each paint of the box a marker message is posted: posted messages come before paints, so it
// is taken as soon as that paint is over. When no paint is left then, the box is fully shown.
constexpr UINT paint_over = WM_APP + 1;
LRESULT CALLBACK on_get_message(int code, WPARAM wparam, LPARAM lparam) {
    const auto* m = reinterpret_cast<const MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE) {
        if (m->message == WM_PAINT && in_a_box(m->hwnd)) {
            box_painted = true;
            PostThreadMessageW(GetCurrentThreadId(), paint_over, 0, 0);
        } else if (m->message == paint_over && !m->hwnd && box_painted && shown_at == 0 &&
                   !(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT)) {
            shown_at = now_ms();
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

BOOL CALLBACK close_if_a_box(HWND window, LPARAM) {
    if (in_a_box(window)) PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void CALLBACK close_box(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EnumThreadWindows(GetCurrentThreadId(), close_if_a_box, 0);
}

void measure(const char* what, const std::function<void()>& show) {
    std::vector<double> samples;
    for (int i = 0; i < runs + 2; ++i) {
        SetTimer(nullptr, 0, keep_box_ms, close_box);
        box_painted = false;
        shown_at = 0;
        const double start = now_ms();
        show();
        if (i >= 2 && shown_at > 0) samples.push_back(shown_at - start);  // two runs to warm up
    }
    const Spread s = spread_of(samples);
    std::printf("%-52s median %7.3f ms  low %7.3f  p90 %7.3f  high %7.3f  (%zu runs)\n", what, s.median, s.low, s.p90,
                s.high, samples.size());
}

}  // namespace

int main() {
    SkinEngine engine;
    start_program_skin(engine);
    Form owner;
    owner.create("澜汐音效软件", 50, 50, 625, 685, WS_POPUP | WS_CLIPCHILDREN, nullptr);
    engine.attach_window(owner.hwnd());
    ShowWindow(owner.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(owner.hwnd());

    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, on_get_message, nullptr, GetCurrentThreadId());
    measure("skinned box: the call to every part painted", [&] {
        show_message_box(owner.hwnd(), "请确定是否删除？", "提示", MB_YESNO);
    });
    measure("plain system box: the call to every part painted", [&] {
        MessageBoxExW(owner.hwnd(), L"请确定是否删除？", L"提示", MB_YESNO, 0);
    });
    UnhookWindowsHookEx(hook);
    owner.destroy();
    return 0;
}
