#pragma once
// Putting a board back from its archive, so that whatever happens on the way (a failure, the
// process killed) the next start finds a whole board, the old one or the new one.
//
// The archive is checked completely first, and extracted into a staging folder beside the store.
// Then a journal is written durably; each file the archive replaces is moved aside into a folder of
// its own, and the new one moved into its place; removing the journal completes the restore. At
// start, a journal still there means the restore did not complete: the old files go back.
#include <string>

enum class RestoreOutcome {
    restored,
    not_a_backup,  // refused before anything changed: not an archive, an unsafe or foreign entry, a bad store
    failed,        // the board could not be replaced; the old one is back
};

// Replaces the board in `run_directory` with the one in the archive. Only yx.edb, settings.ini and
// files below music\ are accepted in it, and yx.edb must open with the store's password with every
// record's fields of their kinds and every effect file a safe path. Effect files the archive does
// not hold stay as they are.
RestoreOutcome restore_board_files(const std::wstring& run_directory, const std::wstring& archive_path);

// At start, before the store is used: undoes an interrupted restore and clears what a restore left.
void recover_board_restore(const std::wstring& run_directory);

// The points a restore passes, in order; set_aside and put_in_place once per file.
enum class RestoreStep { staged, journal_written, set_aside, put_in_place, completed };
// For tests: called at each point, so that a test can end the process there.
void set_restore_step_hook(void (*hook)(RestoreStep step));
