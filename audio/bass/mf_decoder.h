#pragma once
// Everything we do not decode ourselves (AAC and ALAC in MP4, WMA, FLAC, Opus...), decoded by the
// system's codec framework, Media Foundation's source reader, into PCM.
#include <windows.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <memory>
#include <vector>

#include "audio/bass/byte_source.h"
#include "audio/bass/decoder.h"
#include "audio/bass/media_foundation.h"
#include "audio/decoding/pcm_samples.h"
#include "core/platform/com_ptr.h"

class MfDecoder : public Decoder {
public:
    // `extension` ("m4a") steers the framework to the handler for the container we recognised;
    // nullptr lets it find one. nullptr when the framework is missing or cannot decode the bytes.
    // `when`: as media_foundation() takes it.
    static std::unique_ptr<MfDecoder> open(ByteSource& source, const wchar_t* extension, MediaFoundationStart when);
    // The same with the framework at hand (its own start uses this before the framework is public).
    static std::unique_ptr<MfDecoder> open_with(const MediaFoundation& mf, ByteSource& source, const wchar_t* extension);
    ~MfDecoder() override;

    size_t decode(float* out, size_t max_frames) override;
    bool ended() const override { return ended_; }
    bool seek(uint64_t frame) override;

private:
    MfDecoder() = default;
    bool choose_pcm_output(const MediaFoundation& mf);
    bool read_format();
    // The next sample's bytes into pcm_; false at the end or on an error.
    bool read_sample();

    ComPtr<IMFMediaSource> media_source_;
    ComPtr<IMFSourceReader> reader_;
    SampleCoding coding_ = SampleCoding::int16;
    size_t block_align_ = 0;
    std::vector<uint8_t> pcm_;
    size_t pcm_pos_ = 0;           // bytes of pcm_ already returned
    uint64_t skip_to_ = 0;         // after a seek: the frame to resume at
    bool skipping_ = false;
    uint64_t next_frame_ = 0;      // frame of the next byte returned
    bool ended_ = false;
};

// Decodes the silent files the library carries (AAC in MP4, FLAC) once, so that the first real file
// does not pay for the framework's start and for loading those decoders.
void warm_up_media_foundation(const MediaFoundation& mf);
