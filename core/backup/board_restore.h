#pragma once
// Putting a board back from its archive, so that whatever happens on the way (a failure, the
// process killed, the power lost) the next start finds a whole board, the old one or the new one.
//
// Staging reads and checks the archive and extracts what the board will use into a staging folder
// beside the store, each file flushed to the disk: all that leaves the board as it is, and what a
// thread other than the window's runs. Committing then writes a journal durably; each file the archive
// replaces is moved aside into a folder of its own, and the new one moved into its place; removing
// the journal completes the restore, and only then is what was set aside removed. At start, a journal
// still there means the restore did not complete: the old files go back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class RestoreOutcome {
    restored,          // (of staging: staged, ready to commit)
    not_a_backup,      // not an archive, an unsafe or foreign entry, no store or a bad one
    damaged,           // an entry's data is damaged: its CRC, its size or its compressed stream
    unreadable,        // the archive could not be opened or read through (it shrank, its medium went away)
    too_many_entries,  // more entries than a board can use
    no_room,           // the board's files would not fit the free space of its disk
    disk_full,         // the disk filled while the files were staged
    not_writable,      // the board's folder refuses writing
    cancelled,
    failed,            // the board could not be replaced; the old one is back
};

// Told the bytes staged so far and all there are to stage; returning false cancels the staging.
using RestoreProgress = std::function<bool(uint64_t done, uint64_t total)>;

struct StagedRestore {
    RestoreOutcome outcome = RestoreOutcome::not_a_backup;
    std::vector<std::wstring> files;   // below the staging folder, once staged
    uint64_t needed = 0, available = 0;  // bytes: what the files take and the disk has, for no_room
};

// Stages the archive's board for `run_directory`: only yx.edb, settings.ini and the effect files that
// the archive's store names are taken (other files below music\ are passed over; any entry outside
// music\ refuses the archive), and yx.edb must open with the store's password with every record's
// fields of their kinds and every effect file a safe path. The board is not touched; whatever fails,
// nothing is left staged. Entries are limited only by the format and by the free space of the board's
// disk, looked at before anything is written.
StagedRestore stage_board_restore(const std::wstring& run_directory, const std::wstring& archive_path,
                                  const RestoreProgress& progress = {});
// Removes a staged board that is not to be committed.
void discard_staged_restore(const std::wstring& run_directory);
// Replaces the board with the staged one (on the window's thread, with nothing holding the board's
// files open): restored, or failed with the old board back. Effect files the archive does not hold
// stay as they are. What was set aside is removed afterwards by remove_set_aside_board.
RestoreOutcome commit_board_restore(const std::wstring& run_directory, const std::vector<std::wstring>& staged_files);
// Removes what a completed restore set aside; false while something still holds one of its files
// open (a stream of the old board), in which case it can be called again later.
bool remove_set_aside_board(const std::wstring& run_directory);

// All three in a row.
RestoreOutcome restore_board_files(const std::wstring& run_directory, const std::wstring& archive_path);

// At start, before the store is used: undoes an interrupted restore and clears what a restore left.
void recover_board_restore(const std::wstring& run_directory);

// The points a restore passes, in order; set_aside and put_in_place once per file.
enum class RestoreStep { staged, journal_written, set_aside, put_in_place, completed };
// For tests: called at each point, so that a test can end the process there.
void set_restore_step_hook(void (*hook)(RestoreStep step));
// For tests: called with each staged file's path once its data is flushed to the disk.
void set_staged_flush_hook(void (*hook)(const std::wstring& path));
