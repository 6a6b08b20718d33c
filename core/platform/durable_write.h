#pragma once
// Writing a file so that a crash or power loss at any instant leaves either the old file or the new
// one whole: the bytes go to a temporary file beside the target, are flushed to disk, and the
// temporary file then takes the target's place in one rename.
#include <cstdint>
#include <span>
#include <string>

// The points a write passes, in order.
enum class WritePoint { starting, temporary_created, half_written, fully_written, flushed, replaced };

// The temporary file of a write to `path`; one left by an interrupted write holds nothing of value.
std::wstring temporary_path_of(const std::wstring& path);

// With `replace` false the write fails when a file is already at `path`, and leaves it alone. On
// failure GetLastError gives the failed step's error.
bool write_file_durably(const std::wstring& path, std::span<const uint8_t> bytes, bool replace);

// For tests: called at each point a write reaches, so that a test can end the process there.
void set_write_point_hook(void (*hook)(WritePoint point));
