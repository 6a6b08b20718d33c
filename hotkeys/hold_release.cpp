/*
 * Keeps the watch list and the hook together. watch_hotkey_release installs the low-level hook
 * when none is there and adds the slot. Each matching key-up posts a release for its slot and
 * drops it, and the hook removes itself once the list is empty. After any failed installation,
 * hotkey_release_seen stays false for the rest of the run.
 */
#include "hotkeys/hold_release.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "board/command_path.h"

namespace {

struct Watched {
    int slot, key_code;
};

// At most one entry per slot; several slots may watch the same key.
std::vector<Watched> watched;
HHOOK hook = nullptr;
bool hook_failed = false;

LRESULT CALLBACK on_low_level_key(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && (message == WM_KEYUP || message == WM_SYSKEYUP)) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        {
            std::erase_if(watched, [key](const Watched& w) {
                // Only virtual-key codes are compared, so lifting the main key ends the hold
                // whatever happens to the modifiers.
                if (static_cast<DWORD>(w.key_code) != key->vkCode) return false;
                // Posted: a hook returns at once, or the system drops it.
                post_command(Command{CommandKind::release, w.slot});
                return true;
            });
        }
        // The hook removes itself from within its own callback once nothing is watched.
        if (watched.empty() && hook) {
            UnhookWindowsHookEx(hook);
            hook = nullptr;
        }
    }
    // Every event is passed on, so the key-up still reaches other programs.
    return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

bool watch_hotkey_release(int slot, int key_code) {
    if (!hook) hook = SetWindowsHookExW(WH_KEYBOARD_LL, on_low_level_key, GetModuleHandleW(nullptr), 0);
    if (!hook) {
        hook_failed = true;
        return false;
    }
    // A slot already watched keeps its first entry, so a repeated press adds nothing.
    if (std::none_of(watched.begin(), watched.end(), [&](const Watched& w) { return w.slot == slot; }))
        watched.push_back(Watched{slot, key_code});
    return true;
}

bool hotkey_release_seen() { return !hook_failed; }

// hook_failed is left as it is, so hotkey_release_seen still reports an earlier failure.
void stop_watching_releases() {
    watched.clear();
    if (hook) UnhookWindowsHookEx(hook);
    hook = nullptr;
}
