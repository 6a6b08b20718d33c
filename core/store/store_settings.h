#pragma once
// Where the effect store lives and the password that protects it.
#include <string>
#include <string_view>

// The password when the user has not set one.
inline constexpr std::string_view default_store_password = "qorvadu908712";

// run_directory() + L"/yx.edb".
std::wstring store_path();
// HKCU\Software\LanxiSoundboard\StorePassword (REG_SZ) when present and not empty, else the default.
std::string store_password();
