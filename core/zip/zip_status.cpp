/*
 * Gives each ZipStatus a fixed name equal to its enumerator, for logs and messages.
 */
#include "core/zip/zip_status.h"

const char* zip_status_name(ZipStatus status) {
    switch (status) {
    case ZipStatus::ok: return "ok";
    case ZipStatus::malformed: return "malformed";
    case ZipStatus::zip64: return "zip64";
    case ZipStatus::multi_disk: return "multi_disk";
    case ZipStatus::encrypted: return "encrypted";
    case ZipStatus::unsupported_method: return "unsupported_method";
    case ZipStatus::unsafe_name: return "unsafe_name";
    case ZipStatus::duplicate_name: return "duplicate_name";
    case ZipStatus::overlapping_data: return "overlapping_data";
    case ZipStatus::too_large: return "too_large";
    case ZipStatus::too_many_entries: return "too_many_entries";
    case ZipStatus::size_mismatch: return "size_mismatch";
    case ZipStatus::bad_crc: return "bad_crc";
    case ZipStatus::corrupt_data: return "corrupt_data";
    case ZipStatus::unreadable: return "unreadable";
    case ZipStatus::write_failed: return "write_failed";
    case ZipStatus::disk_full: return "disk_full";
    case ZipStatus::not_writable: return "not_writable";
    case ZipStatus::cancelled: return "cancelled";
    }
    // Reached for a value that matches no enumerator, such as an integer cast to ZipStatus.
    // Because the switch has no default, an enumerator without a case also ends up here.
    return "unknown";
}
