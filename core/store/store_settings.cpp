/*
 * Places the store file in the run directory and reads the password from the current user's
 * registry, falling back to the built-in default when none is set.
 */
#include "core/store/store_settings.h"

#include <windows.h>

#include <cwchar>

#include "core/platform/paths.h"
#include "core/text/utf16.h"

namespace {
constexpr wchar_t settings_key[] = L"Software\\LanxiSoundboard";
constexpr wchar_t password_value[] = L"StorePassword";
}  // namespace

std::wstring store_path() { return run_directory() + L"/yx.edb"; }

std::string store_password() {
    DWORD size = 0;
    // The first call passes no buffer and asks only for the size in bytes, terminator included, so
    // a size of one wide character or less means an empty string.
    if (RegGetValueW(HKEY_CURRENT_USER, settings_key, password_value, RRF_RT_REG_SZ, nullptr, nullptr, &size) ==
            ERROR_SUCCESS &&
        size > sizeof(wchar_t)) {
        std::wstring text(size / sizeof(wchar_t), L'\0');
        if (RegGetValueW(HKEY_CURRENT_USER, settings_key, password_value, RRF_RT_REG_SZ, nullptr, text.data(),
                         &size) == ERROR_SUCCESS) {
            // Cuts at the first null, since the returned size counts the terminator and the value
            // may hold an earlier one.
            text.resize(wcsnlen(text.c_str(), text.size()));
            if (!text.empty()) return to_utf8(text);
        }
    }
    return std::string(default_store_password);
}
