/*
 * Loads settings.ini into an IniDocument and saves it back, turning both the document's own
 * refusal to be written and system write errors into one SaveFailure. load_settings checks the
 * file's size against kMaxIniBytes before reading it whole in one call. save_settings first asks
 * the document whether it may be written, then checks the text's size, and only then calls
 * write_file_durably.
 */
#include "core/settings/settings_file.h"

#include <windows.h>

#include <span>
#include <vector>

#include "core/platform/durable_write.h"
#include "core/platform/unique_handle.h"

namespace {

// An allowed document yields none; a value outside the listed cases falls through to other.
SaveFailure failure_of_document(WriteBack write_back) {
    switch (write_back) {
    case WriteBack::allowed: return SaveFailure::none;
    case WriteBack::too_large: return SaveFailure::too_large;
    case WriteBack::unread: return SaveFailure::unread;
    case WriteBack::unknown_encoding: return SaveFailure::unknown_encoding;
    }
    return SaveFailure::other;
}

// Codes are grouped so that callers see one reason per kind: both disk-full codes give disk_full,
// and access and write-protect errors both give not_writable.
SaveFailure failure_of_write(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SaveFailure::disk_full;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return SaveFailure::not_writable;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return SaveFailure::in_use;
    default: return SaveFailure::other;
    }
}

}  // namespace

std::wstring settings_path(const std::wstring& run_directory) { return run_directory + L"\\settings.ini"; }

IniDocument load_settings(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        // No file yet: the first change writes one.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        // Any other open failure marks the document unread, so save_settings refuses to replace a
        // file whose content was never seen.
        return IniDocument::not_read(WriteBack::unread);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return IniDocument::not_read(WriteBack::unread);
    // The size is checked before the string is allocated, so an oversized file is never loaded
    // into memory.
    if (static_cast<uint64_t>(size.QuadPart) > kMaxIniBytes) return IniDocument::not_read(WriteBack::too_large);
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // A short read counts as a failed read; an empty file skips ReadFile and parses as empty text.
    if (!text.empty() && (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) || got != text.size()))
        return IniDocument::not_read(WriteBack::unread);
    return IniDocument::parse(text);
}

SaveResult save_settings(const std::wstring& path, const IniDocument& doc) {
    if (SaveFailure refused = failure_of_document(doc.write_back()); refused != SaveFailure::none) return {refused};
    std::string text = doc.text();
    // The next start would not read it: the file it would replace stays.
    if (text.size() > kMaxIniBytes) return {SaveFailure::too_large};
    if (write_file_durably(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true)) return {};
    // The error is read at once and kept in the result for the caller.
    const DWORD error = GetLastError();
    return {failure_of_write(error), error};
}
