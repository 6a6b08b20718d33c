#pragma once
// Writes a ZIP archive piece by piece into a sink: every entry stored as it is (audio is compressed
// already), its name in UTF-8 and flagged so, with its CRC-32. What the reader of this folder reads.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// Receives the archive's bytes in order; returning false makes the writer fail from then on.
using ZipByteSink = std::function<bool(std::span<const uint8_t>)>;

class ZipWriter {
public:
    explicit ZipWriter(ZipByteSink sink) : sink_(std::move(sink)) {}

    // Adds a file under `utf8_name` ("/" between folders). False once the sink has failed, or when the
    // archive would outgrow what 32-bit sizes and offsets can describe.
    bool add(std::string_view utf8_name, std::span<const uint8_t> data);
    // Writes the central directory and the end record; the archive is complete when it returns true.
    bool finish();

private:
    bool put(std::span<const uint8_t> bytes);

    ZipByteSink sink_;
    uint64_t written_ = 0;
    std::vector<uint8_t> central_;
    uint32_t entries_ = 0;
    bool failed_ = false;
};
