#include "audio/bass/vorbis_decoder.h"

#include <climits>

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(ByteSource& source) {
    // stb_vorbis reads from memory: a download is waited for to its end.
    source.wait_for(UINT64_MAX);
    uint64_t size = source.size();
    if (size == 0 || size > INT_MAX) return nullptr;
    std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
    d->bytes_.resize(static_cast<size_t>(size));
    d->bytes_.resize(source.read(0, d->bytes_.data(), d->bytes_.size()));
    d->stream_ = VorbisStream::open(d->bytes_);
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
