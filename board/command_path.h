#pragma once
// The board's one way in. Every trigger (the effect buttons, hotkeys, the context menu, the transport
// buttons, the command line, the remote control) says what it wants as a Command, and the board does
// it here, on the main window's thread. A play takes its choices from the settings in force and the
// effects that sound (board/sounding_effects.h), never from the controls.
#include <functional>

#include "core/commands/command.h"

class MainWindow;

// Does `command` now. On the main window's thread only; an invalid command does nothing.
void run_command(const Command& command);
// Hands `command` to the main window's thread from any thread; commands run there in the order
// they were posted. False when no main window takes it (not made yet, or gone).
bool post_command(const Command& command);

// Makes the main window run posted commands and follow the engine's stream reports. Once, when the
// window has been made.
void connect_command_path(MainWindow& window);

// What the main output waits for before an effect starts on it, and is told when it falls silent:
// push-to-talk holds a key down around the effects. Without a gate effects start at once.
struct MainOutputGate {
    std::function<void(std::function<void()> start)> before_start;  // runs `start`, now or later
    std::function<void()> idle;                                     // nothing sounds on the main output
    std::function<void()> release_now;                              // stop all: let go at once
};
void set_main_output_gate(MainOutputGate gate);

// How long a hold effect fades at its release when no fade is set.
inline constexpr int kHoldReleaseFadeMs = 150;
