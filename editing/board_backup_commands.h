#pragma once
// The board backed up into one ZIP archive and restored from one: the commands of the main menu's
// items "备份音效板…" and "恢复音效板…". The user starts them from the menu, so their outcome is told
// in the skinned message box; every failure says what failed.
#include <windows.h>

#include <string_view>

class MainWindow;

inline constexpr std::string_view kBackupCaption = "备份音效板…";
inline constexpr std::string_view kRestoreCaption = "恢复音效板…";

// Puts the two items into the main menu, and has the window carry a restore through (its progress,
// the swap) and stop one under way when it closes.
void connect_board_backup(MainWindow& window);

// Asks where to write the archive (a save dialog), writes yx.edb, settings.ini and every effect file
// the board uses into it.
void backup_board(HWND owner);
// Asks for an archive and, after a Yes, stages it on a thread of its own while the window paints and
// plays, its progress told in a notice. Once it is staged whole the board is replaced on the window's
// thread, and the window then shows the restored board as a start on it would: captions, hotkeys,
// settings, levels. Returns at once.
void restore_board(HWND owner);

// Whether a restore is under way: staging, or removing what it set aside.
bool restore_under_way();
// Runs the window's messages until no restore is under way; false at the timeout. For tests and other
// callers without a message loop.
bool wait_for_restore(unsigned timeout_ms);
