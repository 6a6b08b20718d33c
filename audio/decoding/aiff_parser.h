#pragma once
// AIFF and AIFF-C headers (uncompressed samples only): where the samples are and how they are
// stored. Like the WAVE parser it reads headers only, from the start of the file.
#include <cstdint>
#include <optional>
#include <span>

#include "audio/decoding/pcm_samples.h"

struct AiffLayout {
    // AIFF-C with a real codec (IMA ADPCM, µ-law...): only the channels and rate below are set, for
    // a codec framework to take over.
    bool compressed = false;
    SampleCoding coding = SampleCoding::int16_be;
    uint16_t channels = 0;
    uint32_t sample_rate = 0;
    uint32_t block_align = 0;  // bytes of one frame
    uint64_t data_offset = 0;  // of the first sample byte, from the start of the file
    uint64_t frames = 0;       // what the header says, never more than the file holds
};

// Parses the headers. `head` is the start of the file (enough of it to reach the sound data);
// `file_size` the size of the whole file. nullopt when it is no AIFF file: no FORM signature, no COMM
// or SSND chunk, or numbers that make no sense.
std::optional<AiffLayout> parse_aiff(std::span<const uint8_t> head, uint64_t file_size);

// The 80-bit IEEE extended number that AIFF stores its sample rate in, rounded to whole hertz;
// 0 when it is not a rate (negative, zero, too large, not a number).
uint32_t aiff_sample_rate(const uint8_t* extended);
