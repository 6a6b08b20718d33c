#pragma once
// The system's open-file dialog.
#include <windows.h>

#include <optional>
#include <string>

// Lets the user choose one existing file, starting in `initial_folder`. Returns its full path, or
// nothing when the user cancelled. The process's current directory is left as it was.
std::optional<std::wstring> open_file_dialog(HWND owner, const std::wstring& initial_folder);
