// The AIFF header parser and the container sniffer on arbitrary bytes: whatever the parser accepts
// must describe whole frames (unless it is left to a codec) that lie inside the input, in a layout that makes sense.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/decoding/aiff_parser.h"
#include "audio/decoding/audio_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    sniff_container(bytes);
    // As a whole file, and as the first part of a longer one.
    for (uint64_t file_size : {static_cast<uint64_t>(size), static_cast<uint64_t>(size) * 3 + 7}) {
        auto layout = parse_aiff(bytes, file_size);
        if (!layout) continue;
        if (layout->channels == 0 || layout->channels > 32) std::abort();
        if (layout->sample_rate == 0 || layout->sample_rate > 768000) std::abort();
        if (layout->compressed) continue;
        if (layout->block_align != sample_bytes(layout->coding) * layout->channels) std::abort();
        if (layout->frames == 0 || layout->data_offset + layout->frames * layout->block_align > file_size) std::abort();
    }
    return 0;
}
