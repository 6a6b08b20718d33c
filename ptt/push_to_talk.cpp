#include "ptt/push_to_talk.h"

#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "board/notice.h"
#include "ptt/elevated_foreground.h"
#include "ptt/key_injection.h"

namespace {

constexpr UINT_PTR lead_timer = 1, tail_timer = 2;
constexpr wchar_t timer_class_name[] = L"LanxiPushToTalkTimers";
constexpr const char* out_of_reach_notice = "按键通话：前台程序以管理员身份运行，本程序送出的按键到不了它（请以管理员身份运行本程序）";

enum class Phase {
    idle,     // the key is up (tap mode: the microphone toggled off)
    leading,  // pressed; the starts wait for the lead time
    talking,  // effects sound
    tail,     // the last effect ended; the key goes up when the tail time has passed
};

struct PushToTalk {
    PttSettings settings;
    Phase phase = Phase::idle;
    // The key and mode of the talk going on: the settings may change during it.
    int key = 0;
    PttMode mode = PttMode::hold;
    bool key_down = false;
    std::vector<std::function<void()>> waiting;  // starts waiting for the lead
    int last_pressed_key = 0;
    ULONGLONG last_press_tick = 0;
    bool out_of_reach_told = false;  // once per run
};

PushToTalk& ptt() {
    static PushToTalk state;
    return state;
}

void press(int key) {
    inject_key(key, true);
    PushToTalk& p = ptt();
    p.key_down = true;
    p.last_pressed_key = key;
    p.last_press_tick = GetTickCount64();
}

void release(int key) {
    inject_key(key, false);
    ptt().key_down = false;
}

void tell_if_out_of_reach() {
    PushToTalk& p = ptt();
    if (p.out_of_reach_told || !foreground_out_of_reach()) return;
    p.out_of_reach_told = true;
    show_notice(out_of_reach_notice);
}

// What releases the key when the program fails: an unhandled exception of either kind.
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
std::terminate_handler previous_terminate = nullptr;

void release_in_failure() {
    PushToTalk& p = ptt();
    if (p.key_down) inject_key(p.key, false);
    else if (p.phase != Phase::idle && p.mode == PttMode::tap) {
        inject_key(p.key, true);
        inject_key(p.key, false);
    }
    p.key_down = false;
    p.phase = Phase::idle;
}

LONG WINAPI release_on_crash(EXCEPTION_POINTERS* exception) {
    release_in_failure();
    return previous_filter ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void release_on_terminate() {
    release_in_failure();
    if (previous_terminate) previous_terminate();
    std::abort();
}

void watch_failures() {
    static const bool watching = [] {
        previous_filter = SetUnhandledExceptionFilter(release_on_crash);
        previous_terminate = std::set_terminate(release_on_terminate);
        return true;
    }();
    (void)watching;
}

void end_lead();
void end_talk();

LRESULT CALLBACK timer_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wparam, lparam);
    if (wparam == lead_timer) end_lead();
    if (wparam == tail_timer) end_talk();
    return 0;
}

// The message-only window whose timers time the lead and the tail, on the thread that first asks.
class TimerWindow {
public:
    ~TimerWindow() {
        if (window_) DestroyWindow(window_);
    }
    HWND get() {
        if (!window_) create();
        return window_;
    }

private:
    void create() {
        static const bool registered = [] {
            WNDCLASSEXW wc{sizeof(wc)};
            wc.lpfnWndProc = timer_procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = timer_class_name;
            return RegisterClassExW(&wc) != 0;
        }();
        if (registered)
            window_ = CreateWindowExW(0, timer_class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    HWND window_ = nullptr;
};

HWND timers() {
    static TimerWindow window;
    return window.get();
}

void begin_talk() {
    PushToTalk& p = ptt();
    p.key = p.settings.key;
    p.mode = p.settings.mode;
    tell_if_out_of_reach();
    press(p.key);
    if (p.mode == PttMode::tap) release(p.key);
    p.phase = Phase::leading;
}

// The key up now (tap mode: the closing tap). A lead timer goes on for the starts that wait.
void end_talk() {
    PushToTalk& p = ptt();
    KillTimer(timers(), tail_timer);
    if (p.phase == Phase::idle) return;
    if (p.mode == PttMode::tap) press(p.key);
    release(p.key);
    p.phase = Phase::idle;
}

void end_lead() {
    PushToTalk& p = ptt();
    KillTimer(timers(), lead_timer);
    if (p.phase == Phase::leading) p.phase = Phase::talking;
    // A start may come back here (an effect that fails ends the output at once).
    std::vector<std::function<void()>> starts = std::exchange(p.waiting, {});
    for (const auto& start : starts) start();
}

}  // namespace

void ptt_configure(const PttSettings& settings) {
    PushToTalk& p = ptt();
    p.settings = settings;
    watch_failures();
    if (p.phase != Phase::idle && (!settings.on() || settings.key != p.key || settings.mode != p.mode)) end_talk();
}

const PttSettings& ptt_settings() { return ptt().settings; }

void ptt_before_main_output(std::function<void()> start) {
    PushToTalk& p = ptt();
    switch (p.phase) {
    case Phase::tail:
        KillTimer(timers(), tail_timer);
        p.phase = Phase::talking;
        [[fallthrough]];
    case Phase::talking: start(); return;
    case Phase::leading: p.waiting.push_back(std::move(start)); return;
    case Phase::idle: break;
    }
    if (!p.settings.on()) {
        start();
        return;
    }
    begin_talk();
    p.waiting.push_back(std::move(start));
    if (p.settings.lead_ms == 0) end_lead();
    else SetTimer(timers(), lead_timer, static_cast<UINT>(p.settings.lead_ms), nullptr);
}

void ptt_main_output_idle() {
    PushToTalk& p = ptt();
    if (p.phase != Phase::talking) return;
    if (p.settings.tail_ms == 0) {
        end_talk();
        return;
    }
    p.phase = Phase::tail;
    SetTimer(timers(), tail_timer, static_cast<UINT>(p.settings.tail_ms), nullptr);
}

void ptt_release_now() { end_talk(); }

void ptt_cancel_pending() {
    PushToTalk& p = ptt();
    KillTimer(timers(), lead_timer);
    p.waiting.clear();
    if (p.phase == Phase::leading) end_talk();
}

bool ptt_talking() { return ptt().phase != Phase::idle; }
bool ptt_key_down() { return ptt().key_down; }

bool ptt_injected_recently(int virtual_key) {
    const PushToTalk& p = ptt();
    return virtual_key != 0 && virtual_key == p.last_pressed_key && GetTickCount64() - p.last_press_tick < kPttEchoMs;
}
