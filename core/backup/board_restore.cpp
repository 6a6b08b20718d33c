#include "core/backup/board_restore.h"

#include <windows.h>

#include <algorithm>
#include <variant>

#include "core/backup/restore_journal.h"
#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/settings/ini_document.h"
#include "core/store/store_file.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "core/zip/entry_name.h"
#include "core/zip/extract_zip.h"

namespace {

constexpr const wchar_t* kStaging = L"\\restore.staged";
constexpr const wchar_t* kSetAside = L"\\restore.previous";
constexpr const wchar_t* kJournal = L"\\restore.journal";
constexpr const wchar_t* kStore = L"yx.edb";
constexpr const wchar_t* kSettings = L"settings.ini";
constexpr const wchar_t* kMusic = L"music\\";

void (*step_hook)(RestoreStep) = nullptr;
void reach(RestoreStep step) {
    if (step_hook) step_hook(step);
}

std::wstring native(std::string_view entry) {
    std::wstring path = to_utf16(entry);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::string entry_of(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return to_utf8(path);
}

bool same_name(const std::wstring& a, const wchar_t* b) {
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

bool belongs_to_a_board(const std::wstring& path) {
    return same_name(path, kStore) || same_name(path, kSettings) ||
           (path.size() > wcslen(kMusic) && CompareStringOrdinal(path.c_str(), static_cast<int>(wcslen(kMusic)), kMusic, -1, TRUE) == CSTR_EQUAL);
}

bool record_is_valid(const EffectRecord& record) {
    for (int position = 1; position <= record_field_count; ++position)
        if (std::holds_alternative<std::string>(*record.field(position)) != field_holds_text(position)) return false;
    const auto& file = std::get<std::string>(*record.field(field::file));
    return file.empty() || entry_name_is_safe(file);
}

// The staged files, when they make a board: its store opens and holds only valid records.
std::optional<std::vector<std::wstring>> staged_board(const std::wstring& staging) {
    std::vector<std::wstring> files = files_below(staging);
    if (!std::all_of(files.begin(), files.end(), belongs_to_a_board)) return std::nullopt;
    std::wstring store;
    for (const std::wstring& f : files)
        if (same_name(f, kStore)) store = f;
    if (store.empty()) return std::nullopt;
    std::optional<LoadedStore> loaded = load_store(staging + L"\\" + store, store_password());
    if (!loaded || !std::all_of(loaded->records.begin(), loaded->records.end(), record_is_valid)) return std::nullopt;
    for (const std::wstring& f : files) {
        std::optional<std::vector<uint8_t>> settings = same_name(f, kSettings) ? read_file(staging + L"\\" + f) : std::nullopt;
        if (settings && settings->size() > kMaxIniBytes) return std::nullopt;
    }
    return files;
}

bool move_into(const std::wstring& from, const std::wstring& to) {
    make_directories(to.substr(0, to.find_last_of(L'\\')));
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void clear_leftovers(const std::wstring& run_directory) {
    remove_directory_tree(run_directory + kStaging);
    remove_directory_tree(run_directory + kSetAside);
}

// Moves every staged file into the board, the old ones aside first; false at the first that fails.
bool replace_board(const std::wstring& run_directory, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        if (!e.existed) continue;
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

RestoreOutcome restore_board_files(const std::wstring& run_directory, const std::wstring& archive_path) {
    recover_board_restore(run_directory);
    std::wstring staging = run_directory + kStaging;
    if (!extract_zip(archive_path, staging)) {
        clear_leftovers(run_directory);
        return RestoreOutcome::not_a_backup;
    }
    std::optional<std::vector<std::wstring>> files = staged_board(staging);
    if (!files) {
        clear_leftovers(run_directory);
        return RestoreOutcome::not_a_backup;
    }
    reach(RestoreStep::staged);

    std::vector<JournalEntry> entries;
    for (const std::wstring& f : *files) entries.push_back({entry_of(f), file_exists(run_directory + L"\\" + f)});
    std::string journal = journal_text(entries);
    if (!write_file_durably(run_directory + kJournal, std::span(reinterpret_cast<const uint8_t*>(journal.data()), journal.size()), true)) {
        clear_leftovers(run_directory);
        return RestoreOutcome::failed;
    }
    reach(RestoreStep::journal_written);
    if (!replace_board(run_directory, entries)) {
        recover_board_restore(run_directory);
        return RestoreOutcome::failed;
    }
    // The restore is complete once the journal is gone; what is left is only tidied.
    if (!DeleteFileW((run_directory + kJournal).c_str())) {
        recover_board_restore(run_directory);
        return RestoreOutcome::failed;
    }
    reach(RestoreStep::completed);
    clear_leftovers(run_directory);
    return RestoreOutcome::restored;
}

void recover_board_restore(const std::wstring& run_directory) {
    std::wstring journal_path = run_directory + kJournal;
    if (std::optional<std::vector<uint8_t>> bytes = read_file(journal_path)) {
        std::optional<std::vector<JournalEntry>> entries =
            parse_journal(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        std::wstring set_aside = run_directory + kSetAside;
        if (entries) {
            for (const JournalEntry& e : *entries) {
                std::wstring place = run_directory + L"\\" + native(e.path), old = set_aside + L"\\" + native(e.path);
                if (e.existed && file_exists(old)) move_into(old, place);
                else if (!e.existed) DeleteFileW(place.c_str());
            }
        } else {
            // Not ours, or damaged by hand: what was set aside is the old board.
            for (const std::wstring& f : files_below(set_aside)) move_into(set_aside + L"\\" + f, run_directory + L"\\" + f);
        }
        DeleteFileW(journal_path.c_str());
    }
    DeleteFileW(temporary_path_of(journal_path).c_str());
    clear_leftovers(run_directory);
}
