// stb_vorbis behind our VorbisStream on arbitrary bytes: opening, decoding a while and seeking must
// neither crash nor run away, and never hand out more frames than asked for.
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
    while (total < kMostFrames) {
        size_t n = stream->decode(frames.data(), kPiece);
        if (n > kPiece) std::abort();
        if (n == 0) break;
        total += n;
    }
    if (stream->seek(stream->frame_count() / 2)) stream->decode(frames.data(), kPiece);
    return 0;
}
