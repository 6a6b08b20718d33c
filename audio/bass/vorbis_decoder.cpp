#include "audio/bass/vorbis_decoder.h"

#include <cstdint>

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(ByteSource& source) {
    // A download is decoded once it has all arrived: its length is on its last page.
    source.wait_for(UINT64_MAX);
    uint64_t size = source.size();
    if (size == 0) return nullptr;
    std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
    // Read a few pages at a time as it plays: the channel keeps the source as long as the decoder.
    ByteSource* from = &source;
    d->stream_ = VorbisStream::open([from](uint64_t offset, void* to, size_t n) { return from->read(offset, to, n); }, size);
    if (!d->stream_) return nullptr;
    d->channels_ = d->stream_->channels();
    d->sample_rate_ = d->stream_->sample_rate();
    d->frame_count_ = d->stream_->frame_count();
    return d;
}

size_t VorbisDecoder::decode(float* out, size_t max_frames) {
    if (ended_) return 0;
    size_t n = stream_->decode(out, max_frames);
    next_frame_ += n;
    if (n < max_frames) {
        ended_ = true;
        frame_count_ = next_frame_;
    }
    return n;
}

bool VorbisDecoder::seek(uint64_t frame) {
    if (!stream_->seek(frame)) return false;
    next_frame_ = frame;
    ended_ = false;
    return true;
}
