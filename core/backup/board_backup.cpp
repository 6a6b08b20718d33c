/*
 * Writes a board's files into one ZIP archive under a temporary name, and gives it the target's
 * name only once it is complete and flushed. write_backup loads and checks the store, then streams
 * each entry from board_entries through add_file into a ZipWriter. The writer's two sinks append
 * to the file and overwrite inside it through PartialArchive. PartialArchive keeps the last
 * Windows error, which turns a sink failure into a BackupOutcome, and deletes its file on any way
 * out that leaves it unrenamed. write_board_backup catches bad_alloc and reports the entry named
 * in the shared `current`.
 */
#include "core/backup/board_backup.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "core/backup/board_files.h"
#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/store/store_file.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "core/zip/write_failure.h"
#include "core/zip/zip_writer.h"

namespace {

// Largest byte count passed to one ReadFile or WriteFile call (1 GiB), so that a size_t length
// always fits their DWORD count; longer spans take several calls.
constexpr DWORD kLargestCall = DWORD{1} << 30;

// Test hook, called with each entry name before its file is opened; null until
// set_backup_entry_hook sets it.
void (*entry_hook)(const std::string&) = nullptr;

// Joins an entry name to the run directory and turns its '/' into '\': "music/a.mp3" below C:\b
// becomes C:\b\music\a.mp3.
std::wstring path_of(const std::wstring& run_directory, std::string_view entry) {
    std::wstring path = run_directory + L"\\" + to_utf16(entry);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The Windows error of a failed write becomes disk_full or not_writable where write_failure_of
// tells those apart; any other error becomes write_failed.
BackupOutcome outcome_of_write_error(DWORD error) {
    switch (write_failure_of(error)) {
    case WriteFailure::disk_full: return BackupOutcome::disk_full;
    case WriteFailure::not_writable: return BackupOutcome::not_writable;
    case WriteFailure::other: break;
    }
    return BackupOutcome::write_failed;
}

// The archive being written, under its temporary name: removed unless it was given its final name,
// whatever ends the backup (a failure, an exception).
class PartialArchive {
public:
    explicit PartialArchive(std::wstring path) : path_(std::move(path)) {}
    ~PartialArchive() {
        // The handle is closed first because it was opened with no sharing, and DeleteFileW fails
        // on such a file while it is open. A path cleared by complete means the file now has its
        // final name and is kept.
        file_.reset();
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    PartialArchive(const PartialArchive&) = delete;
    PartialArchive& operator=(const PartialArchive&) = delete;

    bool create() {
        // Opened for this writer alone, and truncated if a file of that name is already there.
        file_.reset(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return remember(static_cast<bool>(file_));
    }
    // Positioned writes: a header behind the data can be overwritten without moving the end.
    bool write_at(uint64_t offset, std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            OVERLAPPED at{};
            // The 64-bit offset is split across OVERLAPPED's two halves; the handle is
            // synchronous, so the write goes to that offset and returns when done.
            at.Offset = static_cast<DWORD>(offset);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD put = 0;
            DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), kLargestCall));
            // A write that reports zero bytes counts as a failure, so the loop always advances or
            // stops.
            if (!remember(WriteFile(file_.get(), bytes.data(), size, &put, &at) && put != 0)) return false;
            offset += put;
            bytes = bytes.subspan(put);
        }
        return true;
    }
    bool append(std::span<const uint8_t> bytes) {
        // end_ grows only after the whole span is written.
        if (!write_at(end_, bytes)) return false;
        end_ += bytes.size();
        return true;
    }
    // Flushed, closed and renamed over `archive_path`.
    bool complete(const std::wstring& archive_path) {
        // Flushed before the rename, so the data reaches the disk before the file takes the final
        // name; on any failure the destructor deletes the temporary file.
        if (!remember(FlushFileBuffers(file_.get()))) return false;
        file_.reset();
        if (!remember(MoveFileExW(path_.c_str(), archive_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)))
            return false;
        path_.clear();
        return true;
    }
    // Why the last step failed.
    BackupOutcome failure() const { return outcome_of_write_error(error_); }

private:
    // Stores GetLastError for each failed step, so failure() reports the latest failure.
    bool remember(bool done) {
        if (!done) error_ = GetLastError();
        return done;
    }

    std::wstring path_;
    UniqueFile file_;
    uint64_t end_ = 0;
    DWORD error_ = ERROR_SUCCESS;
};

BackupOutcome add_file(ZipWriter& writer, PartialArchive& archive, const std::wstring& run_directory, const std::string& entry) {
    // Opened with all sharing, so a file that another process holds open can still be read. Its
    // size is taken once, up front, and passed to the writer.
    UniqueFile file(CreateFileW(path_of(run_directory, entry).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) return BackupOutcome::file_unreadable;
    // Checked before any of the file is read, so a file the writer cannot take fails without
    // writing anything.
    if (!writer.fits(entry.size(), static_cast<uint64_t>(size.QuadPart))) return BackupOutcome::file_too_large;
    // Fills at most one buffer per call: nullopt on a read error, otherwise the byte count, which
    // ReadFile gives as 0 at the end of the file.
    auto source = [&](std::span<uint8_t> buffer) -> std::optional<size_t> {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(std::min<size_t>(buffer.size(), kLargestCall)), &got, nullptr))
            return std::nullopt;
        return got;
    };
    if (writer.add_streamed(entry, static_cast<uint64_t>(size.QuadPart), source)) return BackupOutcome::backed_up;
    switch (writer.error()) {
    case ZipWriteError::source_failed: return BackupOutcome::file_unreadable;
    case ZipWriteError::too_large: return BackupOutcome::file_too_large;
    // The sink is PartialArchive, so its remembered error tells a full disk from other causes.
    case ZipWriteError::sink_failed: return archive.failure();
    default: return BackupOutcome::write_failed;
    }
}

BackupResult write_backup(const std::wstring& run_directory, const std::wstring& archive_path, std::string& current) {
    // The store is checked before the archive is created, so an unreadable or damaged store leaves
    // no file behind.
    std::optional<LoadedStore> store = load_store(path_of(run_directory, kStoreEntry), store_password());
    if (!store) return {BackupOutcome::store_unreadable, std::string(kStoreEntry)};
    if (!board_records_valid(store->records)) return {BackupOutcome::store_damaged, std::string(kStoreEntry)};
    PartialArchive archive(temporary_path_of(archive_path));
    if (!archive.create()) return {archive.failure(), {}};
    ZipWriter writer([&](std::span<const uint8_t> bytes) { return archive.append(bytes); },
                     [&](uint64_t offset, std::span<const uint8_t> bytes) { return archive.write_at(offset, bytes); });
    for (const std::string& entry : board_entries(run_directory)) {
        // Set before the hook and the read, so an exception from either is reported against this
        // entry.
        current = entry;
        if (entry_hook) entry_hook(entry);
        if (BackupOutcome outcome = add_file(writer, archive, run_directory, entry); outcome != BackupOutcome::backed_up)
            return {outcome, entry};
    }
    // Cleared before the directory is written, so a failed allocation there is not blamed on the
    // last entry.
    current.clear();
    // Each entry kept room for the directory: only a write can fail here.
    if (!writer.finish()) return {archive.failure(), {}};
    if (!archive.complete(archive_path)) return {archive.failure(), {}};
    return {};
}

}  // namespace

std::vector<std::string> board_entries(const std::wstring& run_directory) {
    // yx.edb is listed whether or not it exists. When the store cannot be loaded, the list stops
    // at the store and the settings.
    std::vector<std::string> entries = {std::string(kStoreEntry)};
    if (file_exists(path_of(run_directory, kSettingsEntry))) entries.emplace_back(kSettingsEntry);
    std::optional<LoadedStore> store = load_store(path_of(run_directory, kStoreEntry), store_password());
    if (!store) return entries;
    for (std::string& entry : effect_entries(store->records))
        if (file_exists(path_of(run_directory, entry))) entries.push_back(std::move(entry));
    return entries;
}

BackupResult write_board_backup(const std::wstring& run_directory, const std::wstring& archive_path) {
    // Declared outside the try, so the catch can still read which entry was current.
    std::string current;
    try {
        return write_backup(run_directory, archive_path, current);
    } catch (const std::bad_alloc&) {
        // The temporary archive went with the unwinding.
        return {BackupOutcome::out_of_memory, current};
    }
}

void set_backup_entry_hook(void (*hook)(const std::string& entry)) { entry_hook = hook; }
