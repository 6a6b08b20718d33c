#include "core/backup/board_backup.h"

#include <windows.h>

#include <algorithm>
#include <variant>

#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/store/store_file.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "core/zip/entry_name.h"
#include "core/zip/zip_writer.h"

namespace {

constexpr std::string_view kStoreEntry = "yx.edb", kSettingsEntry = "settings.ini", kMusicFolder = "music/";

std::wstring path_of(const std::wstring& run_directory, const std::string& entry) {
    std::wstring path = run_directory + L"\\" + to_utf16(entry);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

bool write_all(HANDLE file, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30)), &put, nullptr) || put == 0)
            return false;
        bytes = bytes.subspan(put);
    }
    return true;
}

bool write_archive(const std::wstring& run_directory, const std::vector<std::string>& entries, HANDLE file) {
    ZipWriter writer([file](std::span<const uint8_t> piece) { return write_all(file, piece); });
    for (const std::string& entry : entries) {
        std::optional<std::vector<uint8_t>> bytes = read_file(path_of(run_directory, entry));
        if (!bytes || !writer.add(entry, *bytes)) return false;
    }
    return writer.finish() && FlushFileBuffers(file);
}

}  // namespace

std::vector<std::string> board_entries(const std::wstring& run_directory) {
    std::vector<std::string> entries = {std::string(kStoreEntry)};
    if (file_exists(path_of(run_directory, std::string(kSettingsEntry)))) entries.emplace_back(kSettingsEntry);
    std::optional<LoadedStore> store = load_store(path_of(run_directory, std::string(kStoreEntry)), store_password());
    if (!store) return entries;
    std::vector<std::string> keys;
    for (const EffectRecord& record : store->records) {
        const auto* file = std::get_if<std::string>(record.field(field::file));
        if (!file || file->empty() || !entry_name_is_safe(*file)) continue;
        std::string entry = std::string(kMusicFolder) + *file;
        std::replace(entry.begin(), entry.end(), '\\', '/');
        std::string key = entry_path_key(entry);
        if (std::find(keys.begin(), keys.end(), key) != keys.end() || !file_exists(path_of(run_directory, entry))) continue;
        keys.push_back(key);
        entries.push_back(entry);
    }
    return entries;
}

bool write_board_backup(const std::wstring& run_directory, const std::wstring& archive_path) {
    if (!load_store(path_of(run_directory, std::string(kStoreEntry)), store_password())) return false;
    std::wstring partial = temporary_path_of(archive_path);
    bool written = false;
    {
        UniqueFile file(CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        written = file && write_archive(run_directory, board_entries(run_directory), file.get());
    }
    if (written && MoveFileExW(partial.c_str(), archive_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileW(partial.c_str());
    return false;
}
