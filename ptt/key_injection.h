#pragma once
// One key pressed or released as if typed, by its scan code: games read scan codes, not the virtual
// keys that other programs see.
#include <windows.h>

// Sends the key's press (`down`) or release; extended keys (arrows, Ins/Del, Home/End, Page Up/Down,
// NumLock, Win, Break) carry their extended flag. A key without a scan code is sent by its virtual
// code. Returns whether the system took the event.
bool inject_key(int virtual_key, bool down);
