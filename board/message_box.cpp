#include "board/message_box.h"

#include "core/forms/dialogs.h"

int show_message_box(HWND owner, const std::string& text, const std::optional<std::string>& title, UINT style) {
    // ---- The message-box skin's thread hook is installed here, just before the box opens; it removes
    // ---- itself when the box is activated. (Empty until the control skins provide it.)
    return dialogs().message_box(owner, text, title, style) - 1;
}
