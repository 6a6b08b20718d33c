#pragma once
// loudness.ini beside the store: each effect file's measured level, under its path below music\,
// with the size and last-write time it had when measured. A file that has changed since (either
// differs) has no level until it is measured again. A missing, malformed or out-of-range value
// means "not measured".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/ini_document.h"

// `run_directory` + L"\\loudness.ini".
std::wstring loudness_path(const std::wstring& run_directory);

struct AudioFileStamp {
    uint64_t size = 0;
    uint64_t write_time = 0;  // FILETIME as one number
    bool operator==(const AudioFileStamp&) const = default;
};

struct StoredLevel {
    AudioFileStamp stamp;
    double integrated = 0;   // LUFS
    double sample_peak = 0;  // 1 = full scale
    bool operator==(const StoredLevel&) const = default;
};

// The level stored for `file_part`; nothing when none is, or a value is bad.
std::optional<StoredLevel> read_level(const IniDocument& doc, std::string_view file_part);
// Only a file part that can stand as a section name is stored (no line breaks, no surrounding
// spaces, not empty), and only a level read_level would take back (finite, in range): false when the
// level is left out, to be measured again next time.
bool write_level(IniDocument& doc, std::string_view file_part, const StoredLevel& level);
