#pragma once
// Extracts a ZIP archive into a folder, all or nothing as far as the archive's contents go.
#include <string>

#include "core/zip/zip_plan.h"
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
