#pragma once
// System-wide hotkeys bound to the main window. Every registration attempt of the run takes the next
// identifier, 33001 first, whether or not the system accepts the combination, so no identifier is
// ever given out twice in a run.
#include <windows.h>

inline constexpr int first_hotkey_identifier = 33001;

// Registers the combination (modifier code: Ctrl 1, Shift 2, Alt 4, summed; key: a virtual-key code)
// for `window`. Returns this attempt's identifier, or 0 when the system refused the combination.
// Holding the keys down raises the hotkey once, not again with every key repeat.
int register_hotkey(HWND window, int modifier_code, int key_code);
// Releasing an identifier that is not registered does nothing.
void unregister_hotkey(HWND window, int identifier);
// Releases every registration of this run for `window`, whatever the store holds now.
void unregister_every_hotkey(HWND window);

// The identifier the next attempt will take.
int next_hotkey_identifier();
// Whether this run's attempts gave out `identifier`.
bool hotkey_identifier_given_out(int identifier);
