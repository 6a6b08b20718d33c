#pragma once
// settings.ini beside the program and the store: read once at start, written durably (temporary
// file, flush, rename) whenever a setting changes. A file is never replaced by a text that would lose
// what it holds, nor by one larger than the program reads.
#include <string>

#include "core/settings/ini_document.h"

// `run_directory` + L"\\settings.ini": beside the program and the store.
std::wstring settings_path(const std::wstring& run_directory);

// The document in the file; an empty one when the file is missing, unreadable or larger than any
// settings file (it is not read then, and the document is never written over it).
IniDocument load_settings(const std::wstring& path);

// Why a settings file was not written.
enum class SaveFailure {
    none,
    too_large,         // the file, or the text that would replace it, is larger than kMaxIniBytes
    unread,            // the file could not be read: writing would replace what it holds
    unknown_encoding,  // the file is UTF-16 that does not decode
    disk_full,
    not_writable,      // the folder or the file may not be written
    in_use,            // another program holds the file
    other,
};

struct SaveResult {
    SaveFailure failure = SaveFailure::none;
    unsigned long system_error = 0;  // the system's error code when the write itself failed
    explicit operator bool() const { return failure == SaveFailure::none; }
};

// Writes the document over the file; when it fails, the file is left as it was.
SaveResult save_settings(const std::wstring& path, const IniDocument& doc);
