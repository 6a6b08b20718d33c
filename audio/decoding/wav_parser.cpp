/*
 * Finds a WAVE file's format and sample data by walking its RIFF chunks in order from byte 12.
 * parse_fmt validates and decodes the fmt chunk, and a fact chunk's frame count is remembered. The
 * data chunk ends the walk with a layout whose size is clamped to the file and cut to whole
 * blocks. wav_frame_count turns that layout into a frame count.
 */
#include "audio/decoding/wav_parser.h"

#include <cstring>

#include "core/bytes/byte_order.h"

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr uint32_t kMaxChannels = 32;
constexpr uint32_t kMaxSampleRate = 768000;

bool is_id(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Rejects a channel count or rate that is zero or too large. For PCM or float it requires a
// supported bit depth with exactly one sample per channel in a block; any other tag counts as
// compressed and skips those checks.
std::optional<WavFormat> parse_fmt(std::span<const uint8_t> chunk) {
    if (chunk.size() < 16) return std::nullopt;
    WavFormat f;
    f.format_tag = read_le16(&chunk[0]);
    f.channels = read_le16(&chunk[2]);
    f.sample_rate = read_le32(&chunk[4]);
    f.bytes_per_second = read_le32(&chunk[8]);
    f.block_align = read_le16(&chunk[12]);
    f.bits_per_sample = read_le16(&chunk[14]);
    f.fmt_chunk.assign(chunk.begin(), chunk.end());
    if (f.channels == 0 || f.channels > kMaxChannels) return std::nullopt;
    if (f.sample_rate == 0 || f.sample_rate > kMaxSampleRate) return std::nullopt;
    if (f.block_align == 0) return std::nullopt;

    uint16_t tag = f.format_tag;
    if (tag == kTagExtensible) {
        // cbSize (2), valid bits (2), channel mask (4), then the sub-format GUID whose first two
        // bytes are the format tag it stands for.
        if (chunk.size() < 40) return std::nullopt;
        tag = read_le16(&chunk[24]);
        f.format_tag = tag;
    }
    if (tag == kTagPcm || tag == kTagFloat) {
        f.coding = tag == kTagPcm ? WavCoding::integer : WavCoding::floating;
        bool bits_ok = tag == kTagPcm ? (f.bits_per_sample == 8 || f.bits_per_sample == 16 ||
                                         f.bits_per_sample == 24 || f.bits_per_sample == 32)
                                      : (f.bits_per_sample == 32 || f.bits_per_sample == 64);
        if (!bits_ok) return std::nullopt;
        // For example, 16-bit stereo needs a block_align of 2 * 2 = 4 and 24-bit mono needs 3.
        if (f.block_align != f.channels * (f.bits_per_sample / 8)) return std::nullopt;
    } else {
        f.coding = WavCoding::compressed;
    }
    return f;
}

}  // namespace

std::optional<WavLayout> parse_wav(std::span<const uint8_t> head, uint64_t file_size) {
    if (head.size() < 12 || !is_id(&head[0], "RIFF") || !is_id(&head[8], "WAVE")) return std::nullopt;
    // body never exceeds head.size(), so raising file_size to at least that keeps file_size - body
    // from wrapping.
    if (file_size < head.size()) file_size = head.size();

    std::optional<WavFormat> format;
    uint64_t fact_frames = 0;
    uint64_t at = 12;
    // Chunks are walked in order; the fmt chunk must come before the data chunk.
    while (at + 8 <= head.size()) {
        const uint8_t* header = &head[at];
        uint64_t size = read_le32(header + 4);
        uint64_t body = at + 8;
        if (is_id(header, "data")) {
            if (!format) return std::nullopt;
            uint64_t available = file_size - body;
            // Streamed files leave the size at 0 or 0xFFFFFFFF: take what the file holds.
            if (size == 0 || size > available) size = available;
            // Whole frames only: 1003 available bytes with a block_align of 4 leave 1000, and less
            // than one block rejects the file.
            size -= size % format->block_align;
            if (size == 0) return std::nullopt;
            WavLayout layout;
            layout.format = std::move(*format);
            layout.data_offset = body;
            layout.data_size = size;
            layout.fact_frames = fact_frames;
            return layout;
        }
        if (body + size > head.size()) return std::nullopt;  // a header chunk must lie in `head`
        std::span<const uint8_t> chunk = head.subspan(static_cast<size_t>(body), static_cast<size_t>(size));
        if (is_id(header, "fmt ")) {
            // A second fmt chunk rejects the file rather than replacing the first.
            if (format) return std::nullopt;
            format = parse_fmt(chunk);
            if (!format) return std::nullopt;
        } else if (is_id(header, "fact") && size >= 4) {
            fact_frames = read_le32(chunk.data());
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    // Reaching the end of head before a data chunk header gives nullopt, even when the file goes
    // on.
    return std::nullopt;
}

uint64_t wav_frame_count(const WavLayout& layout) {
    const WavFormat& f = layout.format;
    // For PCM and float each block is one frame.
    if (f.coding != WavCoding::compressed) return layout.data_size / f.block_align;
    // fact is taken as exact. Without it the byte rate estimates the count: 160000 bytes at 16000
    // bytes/s and 44100 Hz give 441000 frames. A zero rate gives 0.
    if (layout.fact_frames != 0) return layout.fact_frames;
    if (f.bytes_per_second == 0) return 0;
    return layout.data_size * f.sample_rate / f.bytes_per_second;
}
