#pragma once
// Everything about an archive that can be checked before a single byte is inflated or written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/zip/zip_directory.h"

struct ZipLimits {
    uint64_t max_entry_size = uint64_t{256} << 20;
    uint64_t max_total_size = uint64_t{1} << 30;
    // Past ratio_free_size an entry may not declare more than max_ratio times its compressed size:
    // ordinary files stay far below it, inflation bombs far above.
    uint64_t max_ratio = 100;
    uint64_t ratio_free_size = uint64_t{1} << 20;
    // Told by the end record, before a single header is read.
    uint32_t max_entries = 0xffff;
};

struct ZipItem {
    ZipEntry entry;
    std::string path;  // the decoded name (UTF-8), safe to join to the target folder
    bool is_directory = false;
    uint64_t data_offset = 0;
};

// Turns a stored name into UTF-8; utf8_flag tells whether the archive says the bytes already are.
using NameDecoder = std::string (*)(std::string_view stored, bool utf8_flag);

// Reads the directory and checks every entry: their count, encryption, method, local header, decoded
// name, declared sizes against the limits (each and in total), names that would land on the same file,
// and entries whose data overlap. The first failure is returned and items is left empty.
ZipStatus plan_extraction(const ZipSource& archive, const ZipLimits& limits, NameDecoder decode,
                          std::vector<ZipItem>& items);
