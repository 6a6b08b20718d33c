#pragma once
// The board's own commands in the main menu, "全部停止" and "全部淡出", each with a system-wide
// hotkey chosen in the capture window and kept in settings.ini ([commands] stop_all, fade_all, in the
// captions' form "CTRL+ALT+S键"), and the length of "全部淡出" ([commands] fade_all_ms).
#include <optional>

#include "core/commands/command.h"

class MainWindow;

// Adds the menu entries. Once, when the main window has been made.
void connect_command_hotkeys(MainWindow& window);
// Registers the commands' hotkeys with the main window: with the effects' hotkeys, at every reload.
void register_command_hotkeys();
// The command whose hotkey has this identifier, if any.
std::optional<Command> command_of_hotkey(int identifier);

// The slot whose record holds the combination, 0 when none: a command's hotkey may not take an
// effect's.
int slot_holding_hotkey(int modifiers, int key_code);
// Makes the combination the command's hotkey (key 0: none) and registers it; refused with a message
// naming the effect that uses it. False when refused.
bool set_command_hotkey(CommandKind kind, int modifiers, int key_code);
