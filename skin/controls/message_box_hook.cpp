/*
 * Keeps at most one CBT hook per thread in installed_hook. The hook skins each "#32770" window
 * that activates without a stored previous procedure, and passes every event on to the next hook.
 * A MessageBoxSkinHook installs the hook when constructed. It removes it on destruction only if it
 * did the installing, so a nested object leaves an outer object's hook in place.
 */
#include "skin/controls/message_box_hook.h"

#include "skin/controls/control_registry.h"
#include "skin/controls/dialog_skin.h"
#include "skin/window/window_skin.h"

namespace control_skins {

namespace {

// One hook per thread: the boxes of a thread are shown one at a time.
thread_local HHOOK installed_hook = nullptr;

LRESULT CALLBACK hook_procedure(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        auto window = reinterpret_cast<HWND>(wparam);
        if (class_is(window, L"#32770") && !GetPropW(window, skin_property::previous_procedure)) skin_dialog(window);
    }
    return CallNextHookEx(installed_hook, code, wparam, lparam);
}

}  // namespace

MessageBoxSkinHook::MessageBoxSkinHook() {
    if (installed_hook) return;
    // A null module with the current thread id makes this a hook for this thread only.
    installed_hook = SetWindowsHookExW(WH_CBT, hook_procedure, nullptr, GetCurrentThreadId());
    installed_ = installed_hook != nullptr;
}

MessageBoxSkinHook::~MessageBoxSkinHook() {
    if (installed_) remove_message_box_hook();
}

void remove_message_box_hook() {
    if (!installed_hook) return;
    UnhookWindowsHookEx(installed_hook);
    installed_hook = nullptr;
}

bool message_box_hook_installed() { return installed_hook != nullptr; }

}  // namespace control_skins
