#include "editing/effect_import.h"

#include <windows.h>

#include "core/platform/durable_write.h"
#include "core/platform/paths.h"
#include "core/text/utf16.h"
#include "editing/effect_file.h"

namespace {

// Enough for any folder a person fills by hand; past it something else is wrong.
constexpr int kMostNumberedCopies = 10000;

std::wstring name_of(const std::wstring& path) {
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::optional<std::string> import_effect_file(const std::wstring& effect_folder, const std::wstring& path) {
    if (std::optional<std::wstring> inside = path_inside(effect_folder, path)) return to_utf8(*inside);
    CreateDirectoryW(effect_folder.c_str(), nullptr);
    std::string name = to_utf8(name_of(path));
    for (int number = 1; number <= kMostNumberedCopies; ++number) {
        std::string candidate = number == 1 ? name : numbered_file_name(name, number);
        std::wstring target = effect_folder + L"\\" + to_utf16(candidate);
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        // Copied beside its place and then renamed, so the folder never holds half a copy under the
        // name; a name taken meanwhile makes the rename fail and the next number is tried.
        std::wstring partial = temporary_path_of(target);
        if (!CopyFileW(path.c_str(), partial.c_str(), FALSE)) return std::nullopt;
        if (MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return candidate;
        DWORD error = GetLastError();
        DeleteFileW(partial.c_str());
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}
