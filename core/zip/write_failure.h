#pragma once
// Why a file could not be written, from the system's error code: what the user is told.
#include <cstdint>

enum class WriteFailure {
    disk_full,     // no room left on the volume (or the user's quota)
    not_writable,  // the folder or the file refuses writing: read-only medium, no access
    other,
};

WriteFailure write_failure_of(uint32_t system_error);
