#pragma once
// The message box through which the program talks to the user.
#include <windows.h>

#include <optional>
#include <string>

// Shows `text` in a message box owned by `owner`, drawn with the program's skin; without a title the
// system's default caption shows. `style` is a standard message-box style (0: OK; 4: Yes and No).
// Returns the pressed button's code minus 1: OK gives 0, Yes 5, No 6.
int show_message_box(HWND owner, const std::string& text, const std::optional<std::string>& title, UINT style);
