#pragma once
// Ogg Vorbis decoded by stb_vorbis from bytes in memory, with its memory held to a fixed budget so
// that a hostile setup header cannot make it allocate much.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct stb_vorbis;

class VorbisStream {
public:
    // nullptr when the bytes are no Ogg Vorbis stream that can be decoded. The bytes must outlive
    // the stream.
    static std::unique_ptr<VorbisStream> open(std::span<const uint8_t> file);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    uint32_t sample_rate() const { return sample_rate_; }
    // Frames the stream holds, from its last page; 0 when that page is missing or damaged.
    uint64_t frame_count() const { return frame_count_; }

    // Decodes up to `max_frames` interleaved frames; 0 at the end of the stream or at damage.
    size_t decode(float* out, size_t max_frames);
    bool seek(uint64_t frame);

private:
    VorbisStream() = default;
    std::unique_ptr<char[]> memory_;  // every allocation of the decoder comes from here
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    uint32_t sample_rate_ = 0;
    uint64_t frame_count_ = 0;
};

// True when the bytes start an Ogg stream whose first packet is a Vorbis identification header.
bool is_ogg_vorbis(std::span<const uint8_t> head);
// True when the bytes start an Ogg stream of any kind (Vorbis, Opus, FLAC, Speex...).
bool is_ogg(std::span<const uint8_t> head);
