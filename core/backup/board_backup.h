#pragma once
// A board as one ZIP archive: the store yx.edb, settings.ini and every audio file the store names,
// each under its path below the run directory ("music/掌声.mp3"). Files are read and written piece by
// piece, so that a board of large effects is backed up in little memory (the 32-bit release has 2 GB
// of address space). The restore takes whatever a backup writes: the only limits are the format's
// (no entry, and no archive, reaches 4 GiB).
#include <string>
#include <vector>

enum class BackupOutcome {
    backed_up,
    store_unreadable,  // the board's store does not open
    store_damaged,     // a record of the wrong kind or naming a file outside music\: no board to restore
    file_unreadable,   // a file of the board could not be read whole
    file_too_large,    // the file, or the archive with it, would reach 4 GiB
    disk_full,
    not_writable,      // the archive's folder refuses writing
    write_failed,      // the archive could not be written, for another reason
    out_of_memory,
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::backed_up;
    std::string entry;  // the board's file it concerns (its entry name), when it concerns one
    explicit operator bool() const { return outcome == BackupOutcome::backed_up; }
};

// The entry names of the board in `run_directory`, in archive order: yx.edb, settings.ini when there
// is one, then every effect file the store names (board_files.h) that is there.
std::vector<std::string> board_entries(const std::wstring& run_directory);

// Writes the archive to `archive_path` (a temporary file beside it, renamed once complete and flushed),
// so an archive of that name is either the old file or whole; whatever fails, including memory, no
// temporary file is left.
BackupResult write_board_backup(const std::wstring& run_directory, const std::wstring& archive_path);

// For tests: called before each entry of the archive is read (it may throw, as a failed allocation does).
void set_backup_entry_hook(void (*hook)(const std::string& entry));
