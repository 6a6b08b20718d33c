#pragma once
// The system's open- and save-file dialogs.
#include <windows.h>

#include <optional>
#include <string>

// Lets the user choose one existing file, starting in `initial_folder`. Returns its full path, or
// nothing when the user cancelled. The process's current directory is left as it was.
std::optional<std::wstring> open_file_dialog(HWND owner, const std::wstring& initial_folder);

// Lets the user choose a backup archive (*.zip) to read, starting in `initial_folder`.
std::optional<std::wstring> open_archive_dialog(HWND owner, const std::wstring& initial_folder);
// Lets the user name an archive (*.zip) to write, starting in `initial_folder` with `proposed_name`;
// asks before an existing file is replaced. Its full path, or nothing when the user cancelled.
std::optional<std::wstring> save_archive_dialog(HWND owner, const std::wstring& initial_folder, const std::wstring& proposed_name);
