#include "editing/effect_import.h"

#include <windows.h>

#include "core/platform/durable_write.h"
#include "core/platform/paths.h"
#include "core/text/utf16.h"
#include "editing/effect_file.h"
#include "editing/write_failure_text.h"

namespace {

// Enough for any folder a person fills by hand; past it something else is wrong.
constexpr int kMostNumberedCopies = 10000;

std::wstring name_of(const std::wstring& path) {
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

ImportedEffect failed(DWORD error) { return {std::nullopt, write_failure_of(error)}; }

}  // namespace

ImportedEffect import_effect(const std::wstring& effect_folder, const std::wstring& path) {
    if (std::optional<std::wstring> inside = path_inside(effect_folder, path)) return {to_utf8(*inside)};
    if (!CreateDirectoryW(effect_folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return failed(GetLastError());
    std::string name = to_utf8(name_of(path));
    for (int number = 1; number <= kMostNumberedCopies; ++number) {
        std::string candidate = number == 1 ? name : numbered_file_name(name, number);
        std::wstring target = effect_folder + L"\\" + to_utf16(candidate);
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        // Copied beside its place and then renamed, so the folder never holds half a copy under the
        // name; a name taken meanwhile makes the rename fail and the next number is tried. A copy
        // that fails goes whole: a partial one would only fill the disk.
        std::wstring partial = temporary_path_of(target);
        if (!CopyFileW(path.c_str(), partial.c_str(), FALSE)) {
            DWORD error = GetLastError();
            DeleteFileW(partial.c_str());
            return failed(error);
        }
        if (MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return {candidate};
        DWORD error = GetLastError();
        DeleteFileW(partial.c_str());
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return failed(error);
    }
    return failed(ERROR_FILE_EXISTS);
}

std::optional<std::string> import_effect_file(const std::wstring& effect_folder, const std::wstring& path) {
    return import_effect(effect_folder, path).file_part;
}

std::string import_failure_text(const ImportedEffect& imported, const std::wstring& path) {
    return write_failure_text(imported.failure) + "，未能复制：" + to_utf8(name_of(path));
}
