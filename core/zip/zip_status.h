#pragma once
// Why an archive, or one of its entries, was not read or extracted.

enum class ZipStatus {
    ok,
    malformed,           // a record is cut off, out of place or contradicts another
    zip64,               // sizes or offsets beyond 32 bits: not supported
    multi_disk,          // spread over several files: not supported
    encrypted,
    unsupported_method,  // neither stored nor deflate
    unsafe_name,         // absolute, with a drive, a ".." part, a device name or no name at all
    duplicate_name,
    overlapping_data,    // two entries share compressed bytes
    too_large,           // beyond the size or compression-ratio limits
    too_many_entries,    // more entries than the reader was told to accept
    size_mismatch,       // the data does not have the size the directory declares
    bad_crc,
    corrupt_data,        // the deflate stream is damaged or cut short
    unreadable,          // the archive file could not be opened or read (it shrank, its medium went away)
    write_failed,        // a file could not be written, for another reason than the two below
    disk_full,
    not_writable,        // the folder (or the file there) refuses writing: read-only, no access
    cancelled,           // stopped by its caller
};

const char* zip_status_name(ZipStatus status);
