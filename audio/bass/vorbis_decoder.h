#pragma once
// Ogg Vorbis, decoded by stb_vorbis from the stream's bytes, read a few pages at a time.
#include <memory>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/decoding/vorbis_stream.h"

class VorbisDecoder : public Decoder {
public:
    // nullptr when the bytes are no Vorbis stream stb_vorbis can decode.
    static std::unique_ptr<VorbisDecoder> open(ByteSource& source);
    size_t decode(float* out, size_t max_frames) override;
    bool ended() const override { return ended_; }
    bool seek(uint64_t frame) override;

private:
    VorbisDecoder() = default;
    std::unique_ptr<VorbisStream> stream_;
    uint64_t next_frame_ = 0;
    bool ended_ = false;
};
