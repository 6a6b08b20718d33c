#pragma once
// The texts a user sees for a stored hotkey: the modifier prefix of a button caption and the key's name.
#include <string>

// Ctrl = 1, Shift = 2, Alt = 4, summed; "CTRL+ALT+SHIFT+" and the like, empty for 0 and any other value.
std::string modifier_prefix(int modifier_code);
// The name of a Windows virtual-key code ("A键", "F12键", "回车键", "Break"); empty for an unnamed code.
std::string key_name(int key_code);
