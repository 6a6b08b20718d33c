#pragma once
// The thread hook that hands the next message box of this thread to the dialog skin. It is installed
// just before the program opens a box and removed when that box activates, or when the call that
// opened it returns (whatever happened), so that no later dialog is skinned by accident.
#include <windows.h>

namespace control_skins {

class MessageBoxSkinHook {
public:
    // Installs the hook for the calling thread (nothing when one is already installed).
    MessageBoxSkinHook();
    ~MessageBoxSkinHook();
    MessageBoxSkinHook(const MessageBoxSkinHook&) = delete;
    MessageBoxSkinHook& operator=(const MessageBoxSkinHook&) = delete;

private:
    bool installed_ = false;
};

// Removes the hook if it is installed (the skinned box calls this when it activates).
void remove_message_box_hook();
// Whether the hook is installed now.
bool message_box_hook_installed();

}  // namespace control_skins
