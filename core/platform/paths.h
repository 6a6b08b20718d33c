#pragma once
// Where the program's files live.
#include <string>

// The directory of the program file, without a trailing separator.
std::wstring run_directory();
// The user's application-data folder (CSIDL_APPDATA), with a trailing backslash.
std::wstring application_data_folder();
