// The WAVE header parser on arbitrary bytes: whatever it accepts must describe samples that lie
// inside the input, in whole blocks.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/decoding/wav_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    // As a whole file, and as the first part of a longer one (a download still arriving).
    for (uint64_t file_size : {static_cast<uint64_t>(size), static_cast<uint64_t>(size) * 3 + 7}) {
        auto layout = parse_wav(bytes, file_size);
        if (!layout) continue;
        const WavFormat& f = layout->format;
        if (f.channels == 0 || f.sample_rate == 0 || f.block_align == 0) std::abort();
        if (layout->data_size == 0 || layout->data_size % f.block_align != 0) std::abort();
        if (layout->data_offset + layout->data_size > file_size) std::abort();
        if (f.coding != WavCoding::compressed && wav_frame_count(*layout) * f.block_align != layout->data_size) std::abort();
    }
    return 0;
}
