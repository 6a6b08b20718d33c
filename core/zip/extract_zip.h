#pragma once
// Extracts a ZIP archive into a folder. The archive file is read through checked reads, never mapped:
// a file that shrinks while it is read, or a medium that goes away, gives ZipStatus::unreadable.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/unique_handle.h"
#include "core/zip/zip_plan.h"
#include "core/zip/zip_source.h"
#include "core/zip/zip_status.h"

// Writes every entry (folders, and files with the folders they imply) under target_directory, which is
// created when missing. Entry names are GBK unless the entry says UTF-8. The whole archive is checked
// first, names, sizes and every entry's data, and nothing is written when any of it is wrong. Each file
// is written under a temporary name in its folder and renamed once complete and checked, so a failure
// part way (a full disk) leaves no partial file under an entry's name. True only when every entry was
// written.
bool extract_zip(const std::wstring& archive_path, const std::wstring& target_directory);

// The same, with the size limits given and the reason for a failure.
ZipStatus extract_zip_archive(const std::wstring& archive_path, const std::wstring& target_directory,
                              const ZipLimits& limits);

// How the program reads a stored entry name: GBK unless the entry says UTF-8.
std::string decode_entry_name(std::string_view stored, bool utf8_flag);

// An archive file open for reading. Others may read and write it meanwhile: every read is checked.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::wstring& path);
    bool opened() const { return source_.has_value(); }
    // Valid while the object lives, once opened.
    const ZipSource& source() const { return *source_; }

private:
    UniqueFile file_;
    std::optional<ZipSource> source_;
};

// How write_zip_items writes.
struct ItemWriting {
    // Each file's data flushed to the disk before it takes its name.
    bool durable = false;
    // Told the bytes written so far, piece by piece; returning false stops the writing (cancelled).
    std::function<bool(uint64_t written)> progress;
    // Told each file's path once it has its name (and, durable, once its data was flushed before).
    std::function<void(const std::wstring& path)> written_file;
};

// Writes `items` (as plan_extraction gave them) below `target`, made when missing: each file under a
// temporary name in its folder, renamed once it is whole and its CRC checked. Stops at the first
// failure, with disk_full, not_writable or write_failed for a write that failed; what was written
// before it stays.
ZipStatus write_zip_items(const ZipSource& archive, const std::vector<ZipItem>& items, const std::wstring& target,
                          const ItemWriting& how = {});
