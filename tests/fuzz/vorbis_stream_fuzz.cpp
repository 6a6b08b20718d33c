// stb_vorbis behind our VorbisStream on arbitrary bytes: opening, decoding a while and seeking (from
// the start, and by pages found in the stream) must neither crash nor run away, never hand out more
// frames than asked for, and every sample handed out is finite and inside full scale.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "audio/decoding/vorbis_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = VorbisStream::open(std::span<const uint8_t>(data, size));
    if (!stream) return 0;
    if (stream->channels() <= 0 || stream->sample_rate() == 0) std::abort();
    constexpr size_t kPiece = 1024, kMostFrames = 8192;
    std::vector<float> frames(kPiece * static_cast<size_t>(stream->channels()));
    size_t total = 0;
    auto decode = [&] {
        size_t n = stream->decode(frames.data(), kPiece);
        if (n > kPiece) std::abort();
        for (size_t i = 0; i < n * static_cast<size_t>(stream->channels()); ++i)
            if (!std::isfinite(frames[i]) || std::fabs(frames[i]) > 1.0f) std::abort();
        return n;
    };
    while (total < kMostFrames) {
        size_t n = decode();
        if (n == 0) break;
        total += n;
    }
    for (uint64_t frame : {stream->frame_count() / 2, stream->frame_count() - stream->frame_count() / 8, uint64_t{1}})
        if (stream->seek(frame)) decode();
    return 0;
}
