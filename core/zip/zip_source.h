#pragma once
// Where an archive's bytes come from: bytes in memory, or a file read piece by piece. Every read is
// checked, so that a file that shrinks while it is read, or a medium that goes away, gives a failed
// read (ZipStatus::unreadable) and never a fault.
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>

#include "core/zip/zip_status.h"

class ZipSource {
public:
    // Fills `into` with the bytes from `offset`; false when they could not all be read.
    using Read = std::function<bool(uint64_t offset, std::span<uint8_t> into)>;

    ZipSource(uint64_t size, Read read) : size_(size), read_(std::move(read)) {}
    // Bytes in memory, which must outlive the source.
    ZipSource(std::span<const uint8_t> bytes);
    template <typename Bytes>
        requires std::convertible_to<const Bytes&, std::span<const uint8_t>>
    ZipSource(const Bytes& bytes) : ZipSource(std::span<const uint8_t>(bytes)) {}

    // The archive's size as it was when the source was made.
    uint64_t size() const { return size_; }
    // False when [offset, offset + into.size()) lies outside size() or could not be read.
    bool read(uint64_t offset, std::span<uint8_t> into) const;

private:
    uint64_t size_ = 0;
    Read read_;
};

// The bytes at `offset`: ok; malformed when they lie beyond the archive's end (a record that points
// outside it); unreadable when the read itself failed.
ZipStatus read_zip_bytes(const ZipSource& archive, uint64_t offset, std::span<uint8_t> into);
