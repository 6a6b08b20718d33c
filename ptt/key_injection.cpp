/*
 * Builds one keyboard event for SendInput from a virtual key. It sends the scan code the current
 * layout maps the key to, and sets the extended flag from a fixed table of keys.
 */
#include "ptt/key_injection.h"

#include <algorithm>
#include <array>

namespace {

// Virtual keys whose scan code comes with the 0xE0 prefix on a standard keyboard.
constexpr std::array<int, 15> extended_keys{VK_CANCEL, VK_PRIOR, VK_NEXT,   VK_END,   VK_HOME,
                                            VK_LEFT,   VK_UP,    VK_RIGHT,  VK_DOWN,  VK_INSERT,
                                            VK_DELETE, VK_LWIN,  VK_RWIN,   VK_NUMLOCK, VK_DIVIDE};

bool is_extended(int virtual_key) {
    return std::find(extended_keys.begin(), extended_keys.end(), virtual_key) != extended_keys.end();
}

}  // namespace

bool inject_key(int virtual_key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC);
    DWORD flags = down ? 0 : KEYEVENTF_KEYUP;
    // MapVirtualKeyW gives 0 when the layout has no scan code for the key; then the virtual key
    // alone is sent, with no extended flag.
    if (scan != 0) {
        input.ki.wScan = static_cast<WORD>(scan);
        flags |= KEYEVENTF_SCANCODE;
        if (is_extended(virtual_key)) flags |= KEYEVENTF_EXTENDEDKEY;
    } else {
        input.ki.wVk = static_cast<WORD>(virtual_key);
    }
    input.ki.dwFlags = flags;
    return SendInput(1, &input, sizeof(input)) == 1;
}
