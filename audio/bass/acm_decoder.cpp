/*
 * Decodes compressed audio through an ACM conversion stream into 16-bit PCM and hands it out as
 * float frames. open fixes up the format, then start_codec opens the stream and prepares one
 * header over an input and an output buffer. decode empties the output buffer and calls convert
 * for more, which reads coded bytes from the source in pieces of feed_ bytes. seek reopens the
 * codec at a point the seeker gives and drops frames up to the target.
 */
#include "audio/bass/acm_decoder.h"

#include <algorithm>
#include <cstring>

#include "audio/bass/acm_codecs.h"
#include "audio/decoding/pcm_samples.h"

std::unique_ptr<AcmDecoder> AcmDecoder::open(ByteSource& source, std::vector<uint8_t> format, uint64_t start,
                                             uint64_t end, uint64_t frame_count, AcmSeeker seeker) {
    // A 16-byte fmt chunk has no cbSize; ACM wants one, and never one that claims more than is there.
    if (format.size() < sizeof(WAVEFORMATEX)) format.resize(sizeof(WAVEFORMATEX), 0);
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(format.data());
    size_t extra = format.size() - sizeof(WAVEFORMATEX);
    // Example: a 20-byte chunk claiming cbSize 10 has 2 extra bytes, so cbSize becomes 2.
    if (wfx->cbSize > extra) wfx->cbSize = static_cast<WORD>(extra);
    format.resize(sizeof(WAVEFORMATEX) + wfx->cbSize);
    // The resize may reallocate, so the pointer is taken again.
    wfx = reinterpret_cast<WAVEFORMATEX*>(format.data());
    // Zero channels would make nBlockAlign 0, and the remainders taken by it would divide by zero.
    if (wfx->nChannels == 0 || wfx->nSamplesPerSec == 0) return nullptr;

    std::unique_ptr<AcmDecoder> d(new AcmDecoder(source));
    d->format_ = std::move(format);
    d->pcm_.wFormatTag = WAVE_FORMAT_PCM;
    d->pcm_.nChannels = wfx->nChannels;
    d->pcm_.nSamplesPerSec = wfx->nSamplesPerSec;
    d->pcm_.wBitsPerSample = 16;
    // Example: stereo at 44100 Hz gives 4-byte frames and 176400 bytes per second.
    d->pcm_.nBlockAlign = static_cast<WORD>(2 * wfx->nChannels);
    d->pcm_.nAvgBytesPerSec = d->pcm_.nSamplesPerSec * d->pcm_.nBlockAlign;
    d->start_ = start;
    d->end_ = end;
    d->next_ = start;
    d->seeker_ = std::move(seeker);
    d->channels_ = wfx->nChannels;
    d->sample_rate_ = wfx->nSamplesPerSec;
    d->frame_count_ = frame_count;
    if (!d->start_codec()) return nullptr;
    return d;
}

AcmDecoder::~AcmDecoder() { stop_codec(); }

bool AcmDecoder::start_codec() {
    const auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(format_.data());
    stream_ = open_acm_stream(wfx, &pcm_);
    if (!stream_) return false;

    size_t block = std::max<size_t>(1, wfx->nBlockAlign);
    // A whole number of source blocks near 8192 bytes: block 1 gives 8192, block 3000 gives 6000,
    // block 10000 gives one block.
    size_t in_size = block * std::max<size_t>(1, 8192 / block);
    // Room for what the input can expand to: the codec's own figure, or the byte-rate ratio with a
    // wide margin, since a variable bit rate may drop well below the first frame's.
    DWORD codec_size = 0;
    acmStreamSize(stream_, static_cast<DWORD>(in_size), &codec_size, ACM_STREAMSIZEF_SOURCE);
    // Example: 8192 bytes of 16000-byte-per-second MP3 to 176400-byte-per-second PCM gives 90316,
    // times 4 is 361264.
    uint64_t ratio_size = in_size * static_cast<uint64_t>(pcm_.nAvgBytesPerSec) / std::max<DWORD>(1, wfx->nAvgBytesPerSec) * 4;
    size_t out_size = static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>({codec_size, ratio_size, 64 * 1024}), 4u << 20));
    out_size -= out_size % pcm_.nBlockAlign;
    // The buffers are reallocated only when their size changes, so a seek's restart reuses them.
    if (in_.size() != in_size) in_.assign(in_size, 0);
    // Fed about 30 ms of coded audio at a time, so that the first block is out after little work.
    feed_ = std::clamp<size_t>(wfx->nAvgBytesPerSec / 32 / block * block, block, in_size);
    if (out_.size() != out_size) out_.assign(out_size, 0);

    header_ = {};
    header_.cbStruct = sizeof header_;
    header_.pbSrc = in_.data();
    header_.cbSrcLength = static_cast<DWORD>(in_.size());
    header_.pbDst = out_.data();
    header_.cbDstLength = static_cast<DWORD>(out_.size());
    // The header is prepared once over the full buffers; convert only shortens the lengths per
    // call.
    if (acmStreamPrepareHeader(stream_, &header_, 0) != 0) {
        stop_codec();
        return false;
    }
    prepared_ = true;
    first_ = true;
    return true;
}

void AcmDecoder::stop_codec() {
    if (!stream_) return;
    if (prepared_) {
        // Unpreparing wants the lengths the header was prepared with.
        header_.cbSrcLength = static_cast<DWORD>(in_.size());
        header_.cbDstLength = static_cast<DWORD>(out_.size());
        acmStreamUnprepareHeader(stream_, &header_, 0);
        prepared_ = false;
    }
    acmStreamClose(stream_, 0);
    stream_ = nullptr;
}

// Returns true when the codec consumed or produced bytes; false when it is waiting for data or has
// ended.
bool AcmDecoder::convert() {
    if (next_ < end_ && in_fill_ < feed_) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(feed_ - in_fill_, end_ - next_));
        size_t got = source_.read(next_, in_.data() + in_fill_, want);
        next_ += got;
        in_fill_ += got;
    }
    // A source that completes short of end_ counts as done too.
    bool input_done = next_ >= end_ || (source_.complete() && next_ >= source_.size());
    if (in_fill_ == 0 && !input_done) return false;  // waiting for a download

    header_.cbSrcLength = static_cast<DWORD>(in_fill_);
    header_.cbDstLength = static_cast<DWORD>(out_.size());
    header_.cbSrcLengthUsed = header_.cbDstLengthUsed = 0;
    // START after each (re)start; END lets the codec flush its last frames; otherwise BLOCKALIGN
    // leaves a partial block in the buffer.
    DWORD flags = (first_ ? ACM_STREAMCONVERTF_START : 0) | (input_done ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN);
    first_ = false;
    if (acmStreamConvert(stream_, &header_, flags) != 0) {
        ended_ = true;
        return false;
    }
    size_t used = std::min<size_t>(header_.cbSrcLengthUsed, in_fill_);
    // Unconsumed bytes move to the front for the next conversion.
    std::memmove(in_.data(), in_.data() + used, in_fill_ - used);
    in_fill_ -= used;
    out_pos_ = 0;
    out_len_ = std::min<size_t>(header_.cbDstLengthUsed, out_.size());
    // Output is cut to whole frames.
    out_len_ -= out_len_ % pcm_.nBlockAlign;
    if (out_len_ == 0 && used == 0) {
        // Nothing in, nothing out: the codec is done, or it refuses a full buffer (damaged data),
        // or it waits for more of a download.
        if (input_done || in_fill_ == in_.size()) {
            ended_ = true;
        } else if (in_fill_ >= feed_) {
            // Each retry at least doubles feed_ up to the buffer size, and a full buffer ends the
            // stream above, so the recursion is bounded.
            feed_ = std::min(in_.size(), feed_ * 2);  // the codec wants more at once than we gave it
            return convert();
        }
        return false;
    }
    return true;
}

size_t AcmDecoder::decode(float* out, size_t max_frames) {
    size_t channels = static_cast<size_t>(channels_);
    size_t done = 0;
    while (done < max_frames) {
        if (out_pos_ < out_len_) {
            size_t available = (out_len_ - out_pos_) / pcm_.nBlockAlign;
            // Frames before the seek target are dropped without counting toward produced_.
            if (skip_) {
                size_t drop = static_cast<size_t>(std::min<uint64_t>(skip_, available));
                skip_ -= drop;
                out_pos_ += drop * pcm_.nBlockAlign;
                continue;
            }
            size_t n = std::min(available, max_frames - done);
            samples_to_float(out_.data() + out_pos_, SampleCoding::int16, n * channels, out + done * channels);
            out_pos_ += n * pcm_.nBlockAlign;
            done += n;
            produced_ += n;
            continue;
        }
        // No output and none converted: ended, or waiting for a download.
        if (ended_ || !convert()) break;
    }
    // Once everything is returned, the frame count becomes exact: a seek to frame 1000 followed by
    // 500 frames to the end gives 1500.
    if (ended_ && out_pos_ >= out_len_) frame_count_ = base_ + produced_;
    return done;
}

bool AcmDecoder::seek(uint64_t frame) {
    std::optional<AcmSeekPoint> point = seeker_ ? seeker_(frame) : std::nullopt;
    // Only a point at or before the target works, since frames are dropped forward, never back.
    if (!point || point->frame > frame) return false;
    // Reopening the codec clears any state from the previous position.
    stop_codec();
    if (!start_codec()) {
        ended_ = true;
        return false;
    }
    next_ = std::max(point->offset, start_);
    in_fill_ = out_pos_ = out_len_ = 0;
    base_ = frame;
    produced_ = 0;
    // Example: target 10000 with the point at frame 9216 drops 784 frames.
    skip_ = frame - point->frame;
    ended_ = false;
    return true;
}
