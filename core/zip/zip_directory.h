#pragma once
// The central directory of a ZIP archive held in memory. Only what the extractor needs is read;
// every length and offset is checked against the bytes before it is used.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// Finds the end record (looking back over a trailing comment) and reads every central header.
ZipStatus read_zip_directory(std::span<const uint8_t> archive, ZipDirectory& directory);

// Checks the entry's local header and gives the offset of its compressed data, which is known to lie
// inside the archive for compressed_size bytes.
ZipStatus locate_entry_data(std::span<const uint8_t> archive, const ZipEntry& entry, uint64_t& data_offset);
