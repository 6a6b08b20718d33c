#pragma once
// The central directory of a ZIP archive. Only what the extractor needs is read; every length and
// offset is checked against the archive's size before it is used.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/zip/zip_source.h"
#include "core/zip/zip_status.h"

struct ZipEntry {
    std::string stored_name;  // the name's bytes as stored, in no particular encoding
    uint16_t flags = 0;       // general-purpose bit flags
    uint16_t method = 0;
    uint32_t crc32 = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
    uint32_t local_header_offset = 0;

    bool utf8_name() const { return (flags & 0x0800) != 0; }
    bool encrypted() const { return (flags & 0x0041) != 0; }  // traditional or strong encryption
};

struct ZipDirectory {
    std::vector<ZipEntry> entries;
    uint32_t offset = 0;  // where the central directory starts; entry data must end before it
};

// Finds the end record (looking back over a trailing comment) and reads every central header. An
// archive that declares more than `most_entries` entries is too_many_entries before any header is read.
ZipStatus read_zip_directory(const ZipSource& archive, ZipDirectory& directory,
                             uint32_t most_entries = std::numeric_limits<uint32_t>::max());

// Checks the entry's local header and gives the offset of its compressed data, which is known to lie
// inside the archive for compressed_size bytes.
ZipStatus locate_entry_data(const ZipSource& archive, const ZipEntry& entry, uint64_t& data_offset);
