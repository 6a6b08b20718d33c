#pragma once
// Turns a stream's bytes into float frames at the source's own rate and channel count.
#include <cstddef>
#include <cstdint>

class Decoder {
public:
    virtual ~Decoder() = default;
    int channels() const { return channels_; }
    uint32_t sample_rate() const { return sample_rate_; }
    // Frames the stream holds: exact, or an estimate while ended() is false. 0 when not known.
    uint64_t frame_count() const { return frame_count_; }

    // Decodes up to `max_frames` frames into `out` (interleaved). Fewer, down to none, come back at
    // the end of the stream (ended() turns true) or when a download has not delivered the bytes yet.
    virtual size_t decode(float* out, size_t max_frames) = 0;
    // True once every frame has been returned.
    virtual bool ended() const = 0;
    // Continues decoding at frame `frame`; false when the stream cannot go there.
    virtual bool seek(uint64_t frame) = 0;

protected:
    int channels_ = 0;
    uint32_t sample_rate_ = 0;
    uint64_t frame_count_ = 0;
};
