#pragma once
// The release of a hotkey that holds an effect: the system reports only the press of a hotkey, so
// while such an effect is held a low-level keyboard hook watches for its key coming up, and the
// board's command path gets the release. The hook is there only while a hold effect is held.
// On the main window's thread.

// Watches `key_code` (a virtual-key code) coming up, then releases `slot`. False when no hook could
// be installed: the effect then plays to its end.
bool watch_hotkey_release(int slot, int key_code);
// Whether releases can be seen here: no hook installation has failed in this run.
bool hotkey_release_seen();
// Stops watching every key (the hook goes).
void stop_watching_releases();
