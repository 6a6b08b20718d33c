#pragma once
// WAVE files holding PCM or float samples: read straight from the file, block by block.
#include <memory>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/decoding/pcm_samples.h"
#include "audio/decoding/wav_parser.h"

class PcmDecoder : public Decoder {
public:
    PcmDecoder(ByteSource& source, const WavLayout& layout);
    size_t decode(float* out, size_t max_frames) override;
    bool ended() const override { return ended_; }
    bool seek(uint64_t frame) override;

private:
    ByteSource& source_;
    uint64_t data_offset_;
    uint64_t frames_;
    size_t block_align_;
    SampleCoding coding_;
    uint64_t next_ = 0;  // frame
    bool ended_ = false;
    std::unique_ptr<uint8_t[]> buffer_;
    static constexpr size_t kChunkFrames = 4096;
};
