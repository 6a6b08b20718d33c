/*
 * Sorts a Windows system error into the write failures the user is told about: a full disk or
 * quota, refused access or write protection, and other.
 */
#include "core/zip/write_failure.h"

#include <windows.h>

namespace {

constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack

}  // namespace

WriteFailure write_failure_of(uint32_t system_error) {
    switch (system_error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
        return WriteFailure::disk_full;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
        return WriteFailure::not_writable;
    default:
        return WriteFailure::other;
    }
}
