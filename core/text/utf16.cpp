/*
 * Converts between the program's UTF-8, other code pages and UTF-16 through the Win32 conversion
 * calls.
 */
#include "core/text/utf16.h"

#include <windows.h>

std::wstring from_code_page(std::string_view bytes, unsigned code_page) {
    if (bytes.empty()) return {};
    // The first call, given no buffer, returns the length needed; the second fills a string of
    // exactly that length. A failed first call gives 0 and so an empty string.
    int n = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

std::wstring to_utf16(std::string_view utf8) { return from_code_page(utf8, CP_UTF8); }

std::string to_utf8(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}
