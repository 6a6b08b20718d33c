#include "core/settings/settings_file.h"

#include <windows.h>

#include <span>
#include <vector>

#include "core/platform/durable_write.h"
#include "core/platform/unique_handle.h"

std::wstring settings_path(const std::wstring& run_directory) { return run_directory + L"\\settings.ini"; }

IniDocument load_settings(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > kMaxIniBytes) return {};
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!text.empty() && (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) || got != text.size())) return {};
    return IniDocument::parse(text);
}

bool save_settings(const std::wstring& path, const IniDocument& doc) {
    std::string text = doc.text();
    return write_file_durably(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true);
}
