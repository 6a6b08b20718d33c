#pragma once
// Writes a ZIP archive piece by piece into a sink: every entry stored as it is (audio is compressed
// already), its name in UTF-8 and flagged so, with its CRC-32. What the reader of this folder reads.
// Sizes and offsets are 32-bit: no entry, and no archive, reaches 4 GiB.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Receives the archive's bytes in order; returning false makes the writer fail from then on.
using ZipByteSink = std::function<bool(std::span<const uint8_t>)>;
// Overwrites bytes already given to the sink, at their offset from the archive's start: a streamed
// entry's CRC-32 reaches its header this way once its data has passed.
using ZipPatchSink = std::function<bool(uint64_t offset, std::span<const uint8_t>)>;
// Fills the start of `buffer` with an entry's next bytes and says how many it put there; nothing when
// they could not be read.
using ZipDataSource = std::function<std::optional<size_t>(std::span<uint8_t> buffer)>;

// Why a writer failed.
enum class ZipWriteError {
    none,
    bad_name,       // empty, or longer than a name can be
    too_large,      // the entry or the archive would reach 4 GiB, or hold more than 65,535 entries
    source_failed,  // a streamed entry's data could not be read whole
    sink_failed,    // the sink or the patch sink refused bytes
};

class ZipWriter {
public:
    explicit ZipWriter(ZipByteSink sink, ZipPatchSink patch = {}) : sink_(std::move(sink)), patch_(std::move(patch)) {}

    // Adds a file under `utf8_name` ("/" between folders). False once the writer has failed.
    bool add(std::string_view utf8_name, std::span<const uint8_t> data);
    // Adds a file of `size` bytes read from `source` piece by piece, so that memory holds one piece
    // whatever the file's size. Needs the patch sink.
    bool add_streamed(std::string_view utf8_name, uint64_t size, const ZipDataSource& source);
    // Writes the central directory and the end record; the archive is complete when it returns true.
    bool finish();

    ZipWriteError error() const { return error_; }
    // Whether an entry of `size` bytes under a name of `name_size` bytes still fits the archive.
    bool fits(size_t name_size, uint64_t size) const;

private:
    bool fail(ZipWriteError error);
    bool put(std::span<const uint8_t> bytes);
    // The local header of an entry about to be written, and its central record once its CRC is known.
    bool start_entry(std::string_view utf8_name, uint64_t size, uint32_t crc);
    void record_entry(std::string_view utf8_name, uint64_t size, uint32_t crc, uint64_t offset);

    ZipByteSink sink_;
    ZipPatchSink patch_;
    uint64_t written_ = 0;
    std::vector<uint8_t> central_;
    uint32_t entries_ = 0;
    ZipWriteError error_ = ZipWriteError::none;
};
