#pragma once
// Ogg Vorbis decoded by stb_vorbis a packet at a time from bytes read as they are needed (a file of
// any size plays in the memory of a few pages), with the decoder's memory held to a fixed budget so
// that a hostile setup header cannot make it allocate much.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "audio/decoding/ogg_pages.h"

struct stb_vorbis;

class VorbisStream {
public:
    // nullptr when the bytes are no Ogg Vorbis stream that can be decoded. `read` is called by open,
    // decode and seek, for as long as the stream lives; `size` is the bytes' length.
    static std::unique_ptr<VorbisStream> open(ReadBytes read, uint64_t size);
    // The same from bytes in memory, which must outlive the stream.
    static std::unique_ptr<VorbisStream> open(std::span<const uint8_t> file);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    uint32_t sample_rate() const { return sample_rate_; }
    // Frames the stream holds, from its last page; 0 when that page is missing or damaged.
    uint64_t frame_count() const { return frame_count_; }

    // Decodes up to `max_frames` interleaved frames, each sample in [-1, 1]; 0 at the end of the
    // stream or at damage it cannot get past.
    size_t decode(float* out, size_t max_frames);
    // Goes on from frame `frame`, exactly; false when the stream cannot go there.
    bool seek(uint64_t frame);

private:
    // Where decoding starts again to reach a frame: the page the decoder finds its way in on (it
    // decodes from the next one), and the end of the pages it must have decoded before the frame
    // it has reached is certain.
    struct SyncPoint {
        uint64_t page = 0;
        uint64_t granule = 0;  // of that page
        uint64_t settled = 0;
    };

    VorbisStream() = default;
    bool start();  // opens the decoder on the headers, to decode from the first frame
    bool next_packet();
    bool read_more();
    bool skip(uint64_t frames);
    bool seek_by_pages(uint64_t frame, uint64_t margin);
    std::optional<SyncPoint> sync_point(uint64_t below) const;
    void forget_output() { output_frames_ = output_used_ = 0; }

    ReadBytes read_;
    uint64_t size_ = 0;
    uint64_t headers_end_ = 0;  // the first byte after the header pages
    uint32_t serial_ = 0;
    std::unique_ptr<char[]> memory_;  // every allocation of the decoder comes from here
    size_t memory_bytes_ = 0;
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    uint32_t sample_rate_ = 0;
    uint64_t frame_count_ = 0;
    uint64_t longest_packet_frames_ = 0;
    // Bytes [input_at_, input_at_ + input_.size()) of the stream, of which the decoder has taken the
    // first input_used_; never read past input_limit_.
    std::vector<uint8_t> input_;
    uint64_t input_at_ = 0;
    size_t input_used_ = 0;
    uint64_t input_limit_ = 0;
    // The last packet's frames, one buffer per channel (the decoder's own), not yet handed out.
    float** output_ = nullptr;
    size_t output_frames_ = 0, output_used_ = 0;
};

// True when the bytes start an Ogg stream whose first packet is a Vorbis identification header.
bool is_ogg_vorbis(std::span<const uint8_t> head);
// True when the bytes start an Ogg stream of any kind (Vorbis, Opus, FLAC, Speex...).
bool is_ogg(std::span<const uint8_t> head);
