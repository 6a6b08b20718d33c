#pragma once
// settings.ini beside the program and the store: read once at start, written durably (temporary
// file, flush, rename) whenever a setting changes.
#include <string>

#include "core/settings/ini_document.h"

// `run_directory` + L"\\settings.ini": beside the program and the store.
std::wstring settings_path(const std::wstring& run_directory);

// The document in the file; an empty one when the file is missing, unreadable or larger than any
// settings file (it is not read then).
IniDocument load_settings(const std::wstring& path);
// False when the file could not be written; the old file is then left as it was.
bool save_settings(const std::wstring& path, const IniDocument& doc);
