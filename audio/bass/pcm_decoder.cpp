/*
 * Decodes uncompressed WAVE and AIFF samples straight from a ByteSource. A parsed WAVE or AIFF
 * layout is first turned into a PcmLayout. decode reads up to 4096 whole frames at a time into a
 * single chunk buffer and converts them to interleaved floats. next_ holds the next frame to read;
 * seek moves it and clears ended_.
 */
#include "audio/bass/pcm_decoder.h"

#include <algorithm>

namespace {

// Floating data that is not 64-bit reads as float32; integer widths other than 8, 24 and 32 read
// as int16.
SampleCoding coding_of(const WavFormat& f) {
    if (f.coding == WavCoding::floating) return f.bits_per_sample == 64 ? SampleCoding::float64 : SampleCoding::float32;
    switch (f.bits_per_sample) {
    case 8: return SampleCoding::uint8;
    case 24: return SampleCoding::int24;
    case 32: return SampleCoding::int32;
    default: return SampleCoding::int16;
    }
}

}  // namespace

PcmLayout pcm_layout(const WavLayout& wav) {
    return {coding_of(wav.format), wav.format.channels, wav.format.sample_rate, wav.format.block_align, wav.data_offset,
            wav_frame_count(wav)};
}

PcmLayout pcm_layout(const AiffLayout& aiff) {
    return {aiff.coding, aiff.channels, aiff.sample_rate, aiff.block_align, aiff.data_offset, aiff.frames};
}

PcmDecoder::PcmDecoder(ByteSource& source, const PcmLayout& layout)
    : source_(source),
      data_offset_(layout.data_offset),
      frames_(layout.frames),
      block_align_(layout.block_align),
      coding_(layout.coding),
      buffer_(new uint8_t[kChunkFrames * layout.block_align]) {
    channels_ = layout.channels;
    sample_rate_ = layout.sample_rate;
    frame_count_ = frames_;
}

size_t PcmDecoder::decode(float* out, size_t max_frames) {
    size_t done = 0;
    while (done < max_frames && !ended_) {
        // The smallest of frames still wanted, one chunk and frames left in the data; 0 only when
        // the data is used up.
        size_t want = static_cast<size_t>(std::min<uint64_t>({max_frames - done, kChunkFrames, frames_ - next_}));
        if (want == 0) {
            ended_ = true;
            break;
        }
        size_t got = source_.read(data_offset_ + next_ * block_align_, buffer_.get(), want * block_align_);
        // A trailing partial frame is dropped; next_ does not pass it, so it is read again on the
        // next call.
        size_t frames = got / block_align_;
        if (frames == 0) {
            // Short of a whole block: the download has not got this far, or the file got shorter.
            if (source_.complete()) {
                ended_ = true;
                // The source will not grow, so the stream is treated as ending where its bytes
                // end.
                frame_count_ = next_;
            }
            // Otherwise the frames done so far are returned, and a later call retries the same
            // position.
            break;
        }
        samples_to_float(buffer_.get(), coding_, frames * static_cast<size_t>(channels_), out + done * static_cast<size_t>(channels_));
        done += frames;
        next_ += frames;
    }
    return done;
}

bool PcmDecoder::seek(uint64_t frame) {
    // frame == frames_ is accepted; the next decode then ends at once.
    if (frame > frames_) return false;
    next_ = frame;
    ended_ = false;
    return true;
}
