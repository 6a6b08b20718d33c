#pragma once
// An audio file's level, from all of its decoded samples, through the library's decoding streams:
// for work off the user-interface thread (it takes as long as decoding the whole file).
#include <optional>
#include <string>

struct FileLevel {
    double integrated = 0;   // LUFS
    double sample_peak = 0;  // the largest sample's magnitude, 1 = full scale
    double seconds = 0;      // how much audio was measured
};

// Nothing when the library cannot decode the file, or when it holds nothing loud enough to measure.
std::optional<FileLevel> measure_file_level(const std::wstring& path);

// Whether the library decodes the file (it is opened, not decoded through).
bool file_decodes(const std::wstring& path);
