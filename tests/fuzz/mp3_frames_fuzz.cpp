// The MP3 frame scanner, ID3 tag measuring and frame search on arbitrary bytes: what the scanner
// accepts must start with a real frame inside the audio, and seek offsets must stay inside it.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/decoding/id3_tags.h"
#include "audio/decoding/mp3_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto s = scan_mp3(bytes);
    if (s) {
        if (s->audio_start >= s->audio_end || s->audio_end > size) std::abort();
        if (s->first.sample_rate == 0 || s->first.frame_bytes == 0) std::abort();
        if (s->frame_count == 0 && !s->frame_count_exact) std::abort();
        for (uint64_t frame : {uint64_t{0}, s->frame_count / 2, s->frame_count, s->frame_count * 2 + 1}) {
            uint64_t at = mp3_seek_offset(*s, frame);
            if (at < s->audio_start || at > s->audio_end) std::abort();
            if (at < size) {
                auto found = find_frame(bytes.subspan(static_cast<size_t>(at)), s->first);
                if (found && at + *found + 4 > size) std::abort();
            }
        }
    }
    id3v2_size(bytes);
    is_id3v1(bytes);
    apev2_size(bytes);
    return 0;
}
