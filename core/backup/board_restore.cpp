/*
 * Restores a board from its archive in two phases. Staging extracts the store alone into
 * restore.staged and checks it. After a free-space check, it then extracts the settings and the
 * effect files that store names. Committing writes restore.journal durably, moves each existing
 * board file into restore.previous and each staged file into its place, then deletes the journal.
 * recover_board_restore reads a journal left behind, moves the set-aside files back and deletes
 * files that were new. The hooks let tests stop at each RestoreStep or see each flushed file.
 */
#include "core/backup/board_restore.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "core/backup/board_files.h"
#include "core/backup/restore_journal.h"
#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/store/record_codec.h"
#include "core/store/store_cipher.h"
#include "core/store/store_file.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "core/zip/entry_name.h"
#include "core/zip/extract_zip.h"

namespace {

// Names below the run directory: the staged files, the old files moved aside, and the journal that
// marks a commit under way.
constexpr const wchar_t* kStaging = L"\\restore.staged";
constexpr const wchar_t* kSetAside = L"\\restore.previous";
constexpr const wchar_t* kJournal = L"\\restore.journal";

void (*step_hook)(RestoreStep) = nullptr;
void (*flush_hook)(const std::wstring&) = nullptr;
void reach(RestoreStep step) {
    if (step_hook) step_hook(step);
}

std::wstring native(std::string_view entry) {
    std::wstring path = to_utf16(entry);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Reverse of native: a path relative to the staging folder becomes the '/'-separated UTF-8 path a
// journal holds.
std::string entry_of(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return to_utf8(path);
}

RestoreOutcome outcome_of(ZipStatus status) {
    switch (status) {
    case ZipStatus::ok: return RestoreOutcome::restored;
    case ZipStatus::too_many_entries: return RestoreOutcome::too_many_entries;
    case ZipStatus::unreadable: return RestoreOutcome::unreadable;
    case ZipStatus::bad_crc:
    case ZipStatus::corrupt_data:
    case ZipStatus::size_mismatch: return RestoreOutcome::damaged;
    case ZipStatus::disk_full: return RestoreOutcome::disk_full;
    case ZipStatus::not_writable: return RestoreOutcome::not_writable;
    case ZipStatus::write_failed: return RestoreOutcome::failed;
    case ZipStatus::cancelled: return RestoreOutcome::cancelled;
    // Any status not listed above is reported as not_a_backup.
    default: return RestoreOutcome::not_a_backup;
    }
}

// Compared through entry_path_key, the same key effect_entries uses to tell duplicates.
bool is_entry(const ZipItem& item, std::string_view name) { return !item.is_directory && entry_path_key(item.path) == name; }

bool belongs_to_a_board(const ZipItem& item) {
    std::string key = entry_path_key(item.path);
    // Accepted: the store, the settings, any non-empty path below music/, and the music folder's
    // own directory entry; one item outside these refuses the whole archive.
    return key == kStoreEntry || key == kSettingsEntry || (key.starts_with(kMusicFolder) && key.size() > kMusicFolder.size()) ||
           (item.is_directory && key + '/' == kMusicFolder);
}

// The items of the staged board: its settings and the effect files its store names.
std::vector<ZipItem> named_items(const std::vector<ZipItem>& items, const std::vector<EffectRecord>& records) {
    // settings.ini is wanted whether or not the archive holds it; only items present are returned,
    // so a file the archive lacks is simply not staged.
    std::set<std::string> wanted = {std::string(kSettingsEntry)};
    for (const std::string& entry : effect_entries(records)) wanted.insert(entry_path_key(entry));
    std::vector<ZipItem> named;
    for (const ZipItem& item : items)
        if (!item.is_directory && wanted.count(entry_path_key(item.path))) named.push_back(item);
    return named;
}

uint64_t free_space(const std::wstring& folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW((folder + L"\\").c_str(), &available, nullptr, nullptr)) return UINT64_MAX;  // not known: the writes tell
    return available.QuadPart;
}

// The store staged first, on its own: whether the archive holds a board at all is known before the
// rest is read.
StagedRestore stage(const std::wstring& run_directory, const std::wstring& archive_path, const RestoreProgress& progress) {
    const std::wstring staging = run_directory + kStaging;
    ArchiveFile archive(archive_path);
    if (!archive.opened()) return {RestoreOutcome::unreadable};
    std::vector<ZipItem> items;
    if (ZipStatus s = plan_extraction(archive.source(), board_archive_limits(), decode_entry_name, items); s != ZipStatus::ok)
        return {outcome_of(s)};
    if (!std::all_of(items.begin(), items.end(), belongs_to_a_board)) return {RestoreOutcome::not_a_backup};
    auto store = std::find_if(items.begin(), items.end(), [](const ZipItem& item) { return is_entry(item, kStoreEntry); });
    // A store larger than any store can be is not read, nor written out first.
    if (store == items.end() || store->entry.uncompressed_size > max_encoded_records_size + sealed_store_overhead)
        return {RestoreOutcome::not_a_backup};
    std::vector<ZipItem> store_item = {*store};

    // The same writing settings serve both passes; progress is added only for the second.
    ItemWriting how;
    how.durable = true;
    how.written_file = [](const std::wstring& path) {
        if (flush_hook) flush_hook(path);
    };
    if (ZipStatus s = write_zip_items(archive.source(), store_item, staging, how); s != ZipStatus::ok) return {outcome_of(s)};
    // Loaded from its staged copy, so the store is checked before any other entry is extracted.
    std::optional<LoadedStore> loaded = load_store(staging + L"\\" + to_utf16(store->path), store_password());
    if (!loaded || !board_records_valid(loaded->records)) return {RestoreOutcome::not_a_backup};

    std::vector<ZipItem> rest = named_items(items, loaded->records);
    StagedRestore staged{RestoreOutcome::restored};
    // needed counts the store too, so the progress total covers every byte staged.
    staged.needed = store->entry.uncompressed_size;
    for (const ZipItem& item : rest) staged.needed += item.entry.uncompressed_size;
    staged.available = free_space(run_directory);
    // The store is already written, so only the rest is compared with free space: a 10 MB store
    // and 500 MB of effects against 400 MB free gives no_room. An unknown free space (UINT64_MAX)
    // never does.
    if (staged.needed - store->entry.uncompressed_size > staged.available) {
        staged.outcome = RestoreOutcome::no_room;
        return staged;
    }
    const uint64_t store_size = store->entry.uncompressed_size, total = staged.needed;
    // Progress counts on from the store: with a 10 MB store, 5 MB of the rest written reports 15
    // MB done. An empty progress never cancels, and one returning false does.
    how.progress = [&](uint64_t written) { return !progress || progress(store_size + written, total); };
    if (ZipStatus s = write_zip_items(archive.source(), rest, staging, how); s != ZipStatus::ok) {
        staged.outcome = outcome_of(s);
        return staged;
    }
    // Paths relative to the staging folder, which commit turns into journal entries.
    staged.files = files_below(staging);
    return staged;
}

bool move_into(const std::wstring& from, const std::wstring& to) {
    // Parent folders are made first, since MoveFileExW does not create them; write-through makes
    // the move reach the disk before it returns.
    make_directories(to.substr(0, to.find_last_of(L'\\')));
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Moves every staged file into the board, the old ones aside first; false at the first that fails.
bool replace_board(const std::wstring& run_directory, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        // Only files the board already had are set aside; new ones have nothing to move.
        if (!e.existed) continue;
        // Every old file leaves before any staged one moves in, so a failure here returns before
        // the board gains a new file.
        if (!move_into(run_directory + L"\\" + native(e.path), run_directory + kSetAside + L"\\" + native(e.path))) return false;
        reach(RestoreStep::set_aside);
    }
    for (const JournalEntry& e : entries) {
        if (!move_into(run_directory + kStaging + L"\\" + native(e.path), run_directory + L"\\" + native(e.path))) return false;
        reach(RestoreStep::put_in_place);
    }
    return true;
}

}  // namespace

void set_restore_step_hook(void (*hook)(RestoreStep)) { step_hook = hook; }
void set_staged_flush_hook(void (*hook)(const std::wstring&)) { flush_hook = hook; }

StagedRestore stage_board_restore(const std::wstring& run_directory, const std::wstring& archive_path,
                                  const RestoreProgress& progress) {
    // Leftovers of an earlier staging are removed first, so the staging folder holds only this
    // archive's files.
    discard_staged_restore(run_directory);
    StagedRestore staged = stage(run_directory, archive_path, progress);
    if (staged.outcome != RestoreOutcome::restored) discard_staged_restore(run_directory);
    else reach(RestoreStep::staged);
    return staged;
}

void discard_staged_restore(const std::wstring& run_directory) { remove_directory_tree(run_directory + kStaging); }

bool remove_set_aside_board(const std::wstring& run_directory) { return remove_directory_tree(run_directory + kSetAside); }

RestoreOutcome commit_board_restore(const std::wstring& run_directory, const std::vector<std::wstring>& staged_files) {
    // What an earlier restore set aside goes first: the journal speaks of this restore's files alone.
    if (!remove_set_aside_board(run_directory)) {
        discard_staged_restore(run_directory);
        return RestoreOutcome::failed;
    }
    std::vector<JournalEntry> entries;
    // existed is judged from the board as it is now: a staged path with no file in the board is
    // marked new, and recovery deletes it.
    for (const std::wstring& f : staged_files) entries.push_back({entry_of(f), file_exists(run_directory + L"\\" + f)});
    std::string journal = journal_text(entries);
    // Written durably before any file moves, so after a crash past this point the journal is there
    // for recover_board_restore to undo the moves.
    if (!write_file_durably(run_directory + kJournal, std::span(reinterpret_cast<const uint8_t*>(journal.data()), journal.size()), true)) {
        discard_staged_restore(run_directory);
        return RestoreOutcome::failed;
    }
    reach(RestoreStep::journal_written);
    if (!replace_board(run_directory, entries)) {
        // Recovery puts back whatever was set aside and removes the staged and set-aside folders,
        // leaving the old board.
        recover_board_restore(run_directory);
        return RestoreOutcome::failed;
    }
    // The restore is complete once the journal is gone; what is left is only tidied.
    if (!DeleteFileW((run_directory + kJournal).c_str())) {
        recover_board_restore(run_directory);
        return RestoreOutcome::failed;
    }
    reach(RestoreStep::completed);
    discard_staged_restore(run_directory);
    return RestoreOutcome::restored;
}

RestoreOutcome restore_board_files(const std::wstring& run_directory, const std::wstring& archive_path) {
    StagedRestore staged = stage_board_restore(run_directory, archive_path);
    if (staged.outcome != RestoreOutcome::restored) return staged.outcome;
    RestoreOutcome outcome = commit_board_restore(run_directory, staged.files);
    // Run whatever commit returned; a false result leaves the old files for a later call.
    remove_set_aside_board(run_directory);
    return outcome;
}

void recover_board_restore(const std::wstring& run_directory) {
    std::wstring journal_path = run_directory + kJournal;
    // No journal means no restore was under way; the leftover folders are still cleared below.
    if (std::optional<std::vector<uint8_t>> bytes = read_file(journal_path)) {
        std::optional<std::vector<JournalEntry>> entries =
            parse_journal(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        std::wstring set_aside = run_directory + kSetAside;
        if (entries) {
            for (const JournalEntry& e : *entries) {
                std::wstring place = run_directory + L"\\" + native(e.path), old = set_aside + L"\\" + native(e.path);
                // A file that existed but was never moved aside is already in place and is left
                // alone; a new path is deleted whether or not its file was put in place.
                if (e.existed && file_exists(old)) move_into(old, place);
                else if (!e.existed) DeleteFileW(place.c_str());
            }
        } else {
            // Not ours, or damaged by hand: what was set aside is the old board.
            for (const std::wstring& f : files_below(set_aside)) move_into(set_aside + L"\\" + f, run_directory + L"\\" + f);
        }
        // Deleted only after the old files are back, so an interruption repeats the recovery at
        // the next start. Files already moved back are then no longer in the set-aside folder and
        // are passed over.
        DeleteFileW(journal_path.c_str());
    }
    // The journal's temporary path, as temporary_path_of names it, is removed too.
    DeleteFileW(temporary_path_of(journal_path).c_str());
    discard_staged_restore(run_directory);
    remove_set_aside_board(run_directory);
}
