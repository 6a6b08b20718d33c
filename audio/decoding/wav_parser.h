#pragma once
// RIFF WAVE headers: where the samples are and how they are coded. Reads headers only, never the
// samples, so it can be handed a whole file mapped in memory or just its first bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class WavCoding {
    integer,     // PCM, 8-bit unsigned or 16/24/32-bit signed little-endian
    floating,    // IEEE float, 32 or 64 bits
    compressed,  // anything else: a codec must decode it
};

struct WavFormat {
    WavCoding coding = WavCoding::integer;
    uint16_t format_tag = 0;  // as written; for WAVE_FORMAT_EXTENSIBLE the sub-format's tag
    uint16_t channels = 0;
    uint32_t sample_rate = 0;
    uint32_t bytes_per_second = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;
    // The fmt chunk as written (a WAVEFORMATEX and its extra bytes), for a codec to open.
    std::vector<uint8_t> fmt_chunk;
};

struct WavLayout {
    WavFormat format;
    uint64_t data_offset = 0;  // of the first sample byte, from the start of the file
    uint64_t data_size = 0;    // whole blocks, never beyond the end of the file
    // Frames of decoded audio the file says it holds ("fact" chunk); 0 when it does not say.
    uint64_t fact_frames = 0;
};

// Parses the headers. `head` is the start of the file (the whole file, or enough of it to reach the
// "data" chunk's header); `file_size` is the size of the whole file. nullopt when it is no WAVE file
// we can play: no RIFF/WAVE signature, no usable fmt or data chunk, or a format that makes no sense.
std::optional<WavLayout> parse_wav(std::span<const uint8_t> head, uint64_t file_size);

// Frames of audio in the layout: exact for PCM and float, the "fact" count or an estimate from
// the byte rate for compressed formats.
uint64_t wav_frame_count(const WavLayout& layout);
