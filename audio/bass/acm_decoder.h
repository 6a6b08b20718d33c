#pragma once
// Compressed audio (MP3, compressed WAVE formats) decoded by the system's ACM codecs into 16-bit PCM.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"

// Where to resume decoding to reach a frame: a byte offset at which a codec block (an MP3 frame)
// starts, and the first frame decoding from there yields.
struct AcmSeekPoint {
    uint64_t offset = 0;
    uint64_t frame = 0;
};
using AcmSeeker = std::function<std::optional<AcmSeekPoint>(uint64_t frame)>;

class AcmDecoder : public Decoder {
public:
    // `format` is the source's WAVEFORMATEX with its extra bytes; the coded bytes lie in
    // [start, end) of the source. nullptr when no codec of the system takes the format.
    static std::unique_ptr<AcmDecoder> open(ByteSource& source, std::vector<uint8_t> format, uint64_t start,
                                            uint64_t end, uint64_t frame_count, AcmSeeker seeker);
    ~AcmDecoder() override;

    size_t decode(float* out, size_t max_frames) override;
    bool ended() const override { return ended_; }
    bool seek(uint64_t frame) override;

private:
    AcmDecoder(ByteSource& source) : source_(source) {}
    bool start_codec();
    void stop_codec();
    bool convert();

    ByteSource& source_;
    std::vector<uint8_t> format_;
    WAVEFORMATEX pcm_{};
    HACMSTREAM stream_ = nullptr;
    ACMSTREAMHEADER header_{};
    bool prepared_ = false;
    bool first_ = true;
    std::vector<uint8_t> in_;
    std::vector<uint8_t> out_;
    size_t in_fill_ = 0;
    size_t feed_ = 0;  // bytes to hand the codec per conversion
    size_t out_pos_ = 0, out_len_ = 0;  // bytes of out_ not yet returned
    uint64_t start_ = 0, end_ = 0, next_ = 0;  // byte offsets in the source
    uint64_t produced_ = 0;  // frames returned since the start or the last seek
    uint64_t base_ = 0;      // frame at which the last seek resumed
    uint64_t skip_ = 0;      // frames still to drop after a seek
    bool ended_ = false;
    AcmSeeker seeker_;
};
