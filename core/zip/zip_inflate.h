#pragma once
// Streams one entry's data out of the archive, stored or deflated, checking it as it goes.
#include <cstdint>
#include <functional>
#include <span>

#include "core/zip/zip_directory.h"
#include "core/zip/zip_source.h"

// Receives the entry's bytes piece by piece; returning false stops the entry with write_failed.
using ZipSink = std::function<bool(std::span<const uint8_t>)>;

// The data starts at data_offset (from locate_entry_data). Output beyond the declared uncompressed size
// stops the entry at once, so a lying header cannot make it inflate more than it declared; at the end the
// size and CRC-32 must match the directory and the compressed data must be used up exactly.
// The compressed bytes are read piece by piece: a read that fails ends the entry with unreadable.
ZipStatus inflate_entry(const ZipSource& archive, const ZipEntry& entry, uint64_t data_offset, const ZipSink& sink);
