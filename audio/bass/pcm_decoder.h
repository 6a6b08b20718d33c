#pragma once
// Uncompressed samples (WAVE and AIFF files): read straight from the file, block by block.
#include <memory>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/decoding/aiff_parser.h"
#include "audio/decoding/pcm_samples.h"
#include "audio/decoding/wav_parser.h"

// Where the samples lie and how they are stored.
struct PcmLayout {
    SampleCoding coding = SampleCoding::int16;
    int channels = 0;
    uint32_t sample_rate = 0;
    size_t block_align = 0;  // bytes of one frame
    uint64_t data_offset = 0;
    uint64_t frames = 0;
};

PcmLayout pcm_layout(const WavLayout& wav);
PcmLayout pcm_layout(const AiffLayout& aiff);

class PcmDecoder : public Decoder {
public:
    PcmDecoder(ByteSource& source, const PcmLayout& layout);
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
