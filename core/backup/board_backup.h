#pragma once
// A board as one ZIP archive: the store yx.edb, settings.ini and every audio file the store names,
// each under its path below the run directory ("music/掌声.mp3").
#include <string>
#include <vector>

// The entry names of the board in `run_directory`, in archive order: yx.edb, settings.ini when there
// is one, then every file below music\ that a record names (once each; missing files are left out).
std::vector<std::string> board_entries(const std::wstring& run_directory);

// Writes the archive to `archive_path` (a temporary file beside it, renamed once complete), so an
// archive of that name is either the old file or whole. False when the store cannot be read or the
// archive cannot be written.
bool write_board_backup(const std::wstring& run_directory, const std::wstring& archive_path);
