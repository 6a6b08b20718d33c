#include "board/message_box.h"

#include "core/forms/dialogs.h"
#include "skin/controls/message_box_hook.h"

int show_message_box(HWND owner, const std::string& text, const std::optional<std::string>& title, UINT style) {
    // The box is skinned when it activates; the hook goes when it does, or when the call returns.
    control_skins::MessageBoxSkinHook skin_the_box;
    return dialogs().message_box(owner, text, title, style) - 1;
}
