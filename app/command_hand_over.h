#pragma once
// A command from the command line reaches the board: handed to the running copy's main window
// (which stays where it is: the focus is not taken), or kept for this copy until its board is armed.
#include "app/one_copy.h"
#include "core/commands/command.h"

class MainWindow;

// Hands `command` to the running copy, as hand_over_to_running_copy finds it; handed_over when that
// copy's window took it.
OtherCopy hand_command_to_running_copy(const Command& command, const wchar_t* mark_name = kRunningMarkName);

// How long `--exit` waits for the running copy to end, and its exit code when the copy did not.
inline constexpr DWORD running_copy_exit_wait_ms = 30000;
inline constexpr int copy_still_running_exit_code = 1;

// Asks the running copy to close as its user would (an installer's `--exit`), and waits up to
// running_copy_exit_wait_ms for its process to end. Returns this start's exit code: 0 when no copy
// runs any more (or none ran), copy_still_running_exit_code when one does.
int close_running_copy(const wchar_t* mark_name = kRunningMarkName);

// Keeps `command` for this copy: run_start_command runs it once the board is armed.
void run_after_start(const Command& command);
// Hands the kept command, if any, to the board's command path. Once the start is complete.
void run_start_command();

// Makes the main window take commands handed over by later starts (any text that is no valid
// command is ignored). Once, when the window has been made.
void connect_command_hand_over(MainWindow& window);
