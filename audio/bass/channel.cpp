#include "audio/bass/channel.h"

#include <algorithm>

namespace {

// Decoded frames kept ready beyond what the device holds, so a device event never waits for a codec.
constexpr uint32_t kAheadMs = 60;
constexpr size_t kDecodeChunk = 2048;
constexpr uint64_t kMaxTagBytes = 16u << 20;

}  // namespace

Channel::Channel(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder> decoder, uint64_t id3v2_bytes, bool has_id3v1)
    : source_(std::move(source)), decoder_(std::move(decoder)), id3v2_bytes_(id3v2_bytes), has_id3v1_(has_id3v1) {}

void Channel::decode_ahead(const DeviceFormat& device, uint32_t first_block_ms) {
    device_ = device;
    resampler_ = std::make_unique<Resampler>(device.channels, decoder_->sample_rate(), device.sample_rate);
    source_per_device_ = static_cast<double>(decoder_->sample_rate()) / device.sample_rate;
    first_block_ms_ = first_block_ms;
    // Just what the device's first block needs: the rest is decoded once that block is on its way.
    refill_to(first_block_ms);
}

bool Channel::decode_into_queue(size_t frames) {
    size_t sc = static_cast<size_t>(decoder_->channels()), dc = static_cast<size_t>(device_.channels);
    decoded_.resize(frames * sc);
    size_t n = decoder_->decode(decoded_.data(), frames);
    if (n == 0) return false;
    if (queue_pos_ > 0) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queue_pos_));
        queue_pos_ = 0;
    }
    size_t old = queue_.size();
    queue_.resize(old + n * dc);
    map_channels(decoded_.data(), decoder_->channels(), queue_.data() + old, device_.channels, n);
    decoded_end_ += n;
    return true;
}

void Channel::refill() { refill_to(kAheadMs); }

void Channel::refill_to(uint32_t ms) {
    size_t ahead = static_cast<size_t>(decoder_->sample_rate()) * ms / 1000;
    while (!decoder_->ended() && queued_frames() < ahead) {
        if (!decode_into_queue(std::max(ahead - queued_frames(), kDecodeChunk))) break;
    }
}

void Channel::play(bool restart) {
    // A stream heard to its end starts again from the beginning.
    if (restart || at_end_) set_position(0);
    state_ = State::playing;
}

bool Channel::set_position(uint64_t frame) {
    uint64_t length = decoder_->frame_count();
    if (length != 0 && frame > length) return false;
    if (!decoder_->seek(frame)) return false;
    queue_.clear();
    queue_pos_ = 0;
    resampler_->reset();
    flushed_ = false;
    at_end_ = false;
    position_ = segment_start_ = decoded_end_ = frame;
    refill_to(first_block_ms_);
    return true;
}

size_t Channel::render(float* mix, size_t frames, uint64_t device_written) {
    size_t dc = static_cast<size_t>(device_.channels);
    stalled_ = false;
    size_t given = 0;
    while (given < frames) {
        if (queued_frames() == 0) {
            if (!decoder_->ended()) {
                if (decode_into_queue(kDecodeChunk)) continue;
                if (!decoder_->ended()) {
                    stalled_ = true;
                    break;
                }
            }
            if (flushed_ || source_per_device_ == 1.0) break;
            // Silence after the last frame brings the frames the interpolation held back out.
            queue_.assign(Resampler::kLookahead * dc, 0.0f);
            queue_pos_ = 0;
            flushed_ = true;
        }
        size_t used = 0;
        scratch_.resize((frames - given) * dc);
        size_t n = resampler_->process(queue_.data() + queue_pos_, queued_frames(), &used, scratch_.data(), frames - given);
        queue_pos_ += used * dc;
        position_ = std::min(position_ + used, decoded_end_);
        float* out = mix + given * dc;
        for (size_t i = 0; i < n * dc; ++i) out[i] += scratch_[i] * volume_;
        given += n;
        if (n == 0 && used == 0) break;
    }
    if (given > 0) last_device_end_ = device_written + given;
    return given;
}

void Channel::device_progress(uint64_t device_played) {
    if (state_ == State::playing && finished_decoding() && device_played >= last_device_end_) {
        state_ = State::stopped;
        at_end_ = true;
    }
}

uint64_t Channel::heard_frames(uint64_t device_played) const {
    uint64_t pending = last_device_end_ > device_played ? last_device_end_ - device_played : 0;
    double heard = static_cast<double>(position_) - static_cast<double>(pending) * source_per_device_;
    if (heard < static_cast<double>(segment_start_)) return segment_start_;
    return std::min(position_, static_cast<uint64_t>(heard));
}

const char* Channel::id3v1() {
    if (!has_id3v1_) return nullptr;
    if (id3v1_.empty()) {
        uint64_t size = source_->size();
        id3v1_.assign(129, '\0');
        if (size < 128 || source_->read(size - 128, id3v1_.data(), 128) != 128) {
            has_id3v1_ = false;
            return nullptr;
        }
    }
    return id3v1_.data();
}

const char* Channel::id3v2() {
    if (id3v2_bytes_ == 0 || id3v2_bytes_ > kMaxTagBytes) return nullptr;
    if (id3v2_.empty()) {
        id3v2_.assign(static_cast<size_t>(id3v2_bytes_) + 1, '\0');
        if (source_->read(0, id3v2_.data(), static_cast<size_t>(id3v2_bytes_)) != id3v2_bytes_) {
            id3v2_bytes_ = 0;
            return nullptr;
        }
    }
    return id3v2_.data();
}
