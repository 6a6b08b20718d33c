/*
 * Gives each registration attempt a fresh identifier from a counter that lasts the whole run. It
 * keeps the set of window and identifier pairs the system accepted, so a window's registrations
 * can be released without consulting the store. Identifier checks rest on the counter alone.
 */
#include "hotkeys/hotkey_facility.h"

#include <set>
#include <utility>

namespace {

// Counts refused attempts too, so the range the identifiers cover includes identifiers that were
// never registered.
int attempts = 0;
// Every registration this run holds, so that all of them can be released whatever the store says.
std::set<std::pair<HWND, int>> registered;

// Codes outside 0..7 name no modifier, as their captions show none.
UINT modifier_flags(int modifier_code) {
    // For example, code 5 gives MOD_CONTROL | MOD_ALT, and code 8 gives no modifier at all.
    if (modifier_code < 0 || modifier_code > 7) return 0;
    UINT flags = 0;
    if (modifier_code & 1) flags |= MOD_CONTROL;
    if (modifier_code & 2) flags |= MOD_SHIFT;
    if (modifier_code & 4) flags |= MOD_ALT;
    return flags;
}

}  // namespace

int register_hotkey(HWND window, int modifier_code, int key_code) {
    // The counter moves on before the call, so a refused attempt still uses up its identifier.
    int identifier = first_hotkey_identifier + attempts++;
    UINT flags = modifier_flags(modifier_code) | MOD_NOREPEAT;
    if (!RegisterHotKey(window, identifier, flags, static_cast<UINT>(key_code))) return 0;
    registered.emplace(window, identifier);
    return identifier;
}

void unregister_hotkey(HWND window, int identifier) {
    UnregisterHotKey(window, identifier);
    registered.erase({window, identifier});
}

void unregister_every_hotkey(HWND window) {
    for (auto it = registered.begin(); it != registered.end();) {
        if (it->first != window) {
            ++it;
            continue;
        }
        UnregisterHotKey(window, it->second);
        // erase returns the following element, which keeps the loop valid while it removes
        // entries.
        it = registered.erase(it);
    }
}

int next_hotkey_identifier() { return first_hotkey_identifier + attempts; }

bool hotkey_identifier_given_out(int identifier) {
    return identifier >= first_hotkey_identifier && identifier < next_hotkey_identifier();
}
