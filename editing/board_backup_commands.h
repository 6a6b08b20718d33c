#pragma once
// The board backed up into one ZIP archive and restored from one: the commands of the main menu's
// items "备份音效板…" and "恢复音效板…". Every outcome is reported in the skinned message box.
#include <windows.h>

#include <string_view>

inline constexpr std::string_view kBackupCaption = "备份音效板…";
inline constexpr std::string_view kRestoreCaption = "恢复音效板…";

// Asks where to write the archive (a save dialog), writes yx.edb, settings.ini and every effect file
// the board uses into it.
void backup_board(HWND owner);
// Asks for an archive, and after a Yes replaces the board with it once it has been checked whole;
// the main window then shows the restored board, its hotkeys and settings in force.
void restore_board(HWND owner);
