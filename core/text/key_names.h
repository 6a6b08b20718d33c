#pragma once
// The texts a user sees for a stored hotkey: the modifier prefix of a button caption and the key's name.
#include <string>
#include <string_view>

// Ctrl = 1, Shift = 2, Alt = 4, summed; "CTRL+ALT+SHIFT+" and the like, empty for 0 and any other value.
std::string modifier_prefix(int modifier_code);
// The name of a Windows virtual-key code ("A键", "F12键", "回车键", "Break"); empty for an unnamed code.
std::string key_name(int key_code);

// A combination as the button captions write it: the prefix and the key's name ("CTRL+ALT+S键").
std::string hotkey_text(int modifier_code, int key_code);
// Reads a combination as hotkey_text writes it, or as a user types it: modifiers in any order and
// case ("Ctrl+Alt+S"), the key by its name with or without "键", case-insensitive for the ASCII
// names. A modifier alone, an unknown name or a repeated modifier gives false.
bool parse_hotkey_text(std::string_view text, int& modifier_code, int& key_code);
