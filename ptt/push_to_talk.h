#pragma once
// Push-to-talk: while any effect sounds on the main output, the board holds a key down so that a
// voice or game program sends the host's output (its "talk" key). The key goes down a lead time
// before the first sample (the effect waits for it) and up a tail time after the last effect ends;
// in tap mode a key that toggles the microphone is tapped once at the start and once after the tail.
// Everything runs on the thread of the main window, with timers of a message-only window of its own.
// A key is never left down: stop, stop all, exit, the main window's end and a crash release it.
#include <windows.h>

#include <functional>

#include "core/settings/ptt_settings.h"

// Puts `settings` in force. Turning push-to-talk off, or changing its key or mode, releases a key
// held under the settings before at once.
void ptt_configure(const PttSettings& settings);
const PttSettings& ptt_settings();

// An effect is about to start on the main output. Off, or with the key already down (or in its tail,
// which this cancels): runs `start` at once. Otherwise presses the key and runs `start` when the lead
// time has passed (at once after the press for a lead of 0); starts that come during the lead run
// with the first, in order.
void ptt_before_main_output(std::function<void()> start);
// The last effect on the main output has ended: the key goes up after the tail time, unless an
// effect starts before then.
void ptt_main_output_idle();
// Stop all, exit, an error: the key goes up at once (in tap mode: the closing tap). A start waiting
// for its lead still runs when the lead ends, with the key up, unless ptt_cancel_pending drops it.
void ptt_release_now();
// Drops the starts waiting for the lead; the key pressed for them goes up at once.
void ptt_cancel_pending();

// Whether the board holds the key down now (hold mode), or has tapped it on (tap mode).
bool ptt_talking();
// Whether the key is down by this program's doing now (tap mode: only between a tap's two events).
bool ptt_key_down();

// Whether a hotkey event for `virtual_key` may be the echo of a key this program sent: the key was
// pressed by push-to-talk within the last kPttEchoMs. The system delivers a hotkey for injected keys
// too, without saying so; the program's hotkeys skip such an event.
inline constexpr DWORD kPttEchoMs = 500;
bool ptt_injected_recently(int virtual_key);
