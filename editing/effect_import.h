#pragma once
// Bringing a chosen or dropped audio file into the effect folder, where a slot can name it.
#include <optional>
#include <string>

#include "core/zip/write_failure.h"

struct ImportedEffect {
    std::optional<std::string> file_part;  // below the effect folder (UTF-8), when there is one
    WriteFailure failure = WriteFailure::other;  // why there is none

    explicit operator bool() const { return file_part.has_value(); }
};

// The file part under which `path` can be stored: its own when it lies inside `effect_folder` already,
// else that of a copy made in the folder under the file's name, or "掌声 (2).mp3" and so on when that
// name is taken. A copy that fails part way (a full disk) leaves nothing behind.
ImportedEffect import_effect(const std::wstring& effect_folder, const std::wstring& path);
// The file part alone, for a caller that tells no reason.
std::optional<std::string> import_effect_file(const std::wstring& effect_folder, const std::wstring& path);
// Why an import failed, for a message: "磁盘已满，未能复制：掌声.mp3".
std::string import_failure_text(const ImportedEffect& imported, const std::wstring& path);
