#include "audio/bass/channel.h"

#include <algorithm>

#include "audio/bass/srw_hold.h"

namespace {

// Decoded frames kept ready for the device (at least this much; the ring rounds up to a power of
// two): enough to ride out a slow decode (the first frames of a VBR MP3, a file on a slow disk) or a
// decoding thread kept off the processor for a while.
constexpr uint32_t kRingMs = 250;
// The decoding thread tops the ring up once it is below this share of it.
constexpr uint32_t kRefillShare = 2;  // one half
constexpr size_t kDecodeChunk = 2048;
// Decoded beyond what the frames asked for need, so that the interpolation's look-ahead does not
// cost a second, tiny decode.
constexpr size_t kDecodeSlack = 16;
constexpr uint64_t kMaxTagBytes = 16u << 20;

}  // namespace

Channel::Channel(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder> decoder, uint64_t id3v2_bytes, bool has_id3v1)
    : source_(std::move(source)), decoder_(std::move(decoder)), id3v2_bytes_(id3v2_bytes), has_id3v1_(has_id3v1) {}

void Channel::decode_ahead(const DeviceFormat& device, uint32_t first_block_ms) {
    device_ = device;
    resampler_ = std::make_unique<Resampler>(device.channels, decoder_->sample_rate(), device.sample_rate);
    source_per_device_ = static_cast<double>(decoder_->sample_rate()) / device.sample_rate;
    ring_.resize(static_cast<size_t>(device.sample_rate) * kRingMs / 1000, device.channels);
    refill_mark_ = ring_.capacity() / kRefillShare;
    first_block_frames_ = std::min<size_t>(static_cast<size_t>(device.sample_rate) * first_block_ms / 1000, ring_.capacity());
    // Just what the device's first block needs: the decoding thread does the rest.
    produce_at_least(first_block_frames_);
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

size_t Channel::produce(size_t frames) {
    size_t dc = static_cast<size_t>(device_.channels);
    frames = std::min(frames, ring_.writable());
    made_.resize(frames * dc);
    size_t made = 0;
    bool waiting = false, finished = false;
    while (made < frames) {
        if (queued_frames() == 0) {
            if (!decoder_->ended()) {
                // What the frames still to make need, a piece at most: a first block, made on the
                // caller's way to playing it, decodes no more than it plays.
                double source_frames = static_cast<double>(frames - made) * source_per_device_;
                size_t want = std::min(kDecodeChunk, static_cast<size_t>(source_frames) + kDecodeSlack);
                if (decode_into_queue(want)) continue;
                if (!decoder_->ended()) {
                    waiting = true;  // a download has not brought the bytes yet
                    break;
                }
            }
            // The first frame follows the last through the same interpolation: no seam is heard.
            if (loop_ && decoded_end_ > 0 && decoder_->seek(0)) {
                loop_frames_.store(decoded_end_, std::memory_order_release);
                decoded_end_ = 0;
                continue;
            }
            if (flushed_ || source_per_device_ == 1.0) {
                finished = true;
                break;
            }
            // Silence after the last frame brings the frames the interpolation held back out.
            queue_.assign(Resampler::kLookahead * dc, 0.0f);
            queue_pos_ = 0;
            flushed_ = true;
        }
        size_t used = 0;
        size_t n = resampler_->process(queue_.data() + queue_pos_, queued_frames(), &used, made_.data() + made * dc, frames - made);
        queue_pos_ += used * dc;
        made += n;
        if (n == 0 && used == 0) break;
    }
    made = ring_.write(made_.data(), made);
    waiting_for_data_.store(waiting, std::memory_order_release);
    if (finished) {
        // Published after the last frames, so that a reader that sees the end has them too.
        final_end_ = decoded_end_;
        all_decoded_.store(true, std::memory_order_release);
    }
    return made;
}

void Channel::produce_at_least(size_t frames) {
    while (ring_.readable() < frames && !all_decoded_.load(std::memory_order_relaxed)) {
        if (produce(frames - ring_.readable()) == 0) break;
    }
}

bool Channel::decode_more() {
    ExclusiveHold hold(decoding_);
    if (all_decoded_.load(std::memory_order_relaxed) || ring_.writable() == 0) return false;
    return produce(std::min(ring_.writable(), kDecodeChunk)) > 0;
}

void Channel::play(bool restart) {
    // A stream heard to its end starts again from the beginning.
    if (restart || at_end_) set_position(0);
    state_ = State::playing;
    fade_left_ = 0;
    stopped_by_itself_ = false;
}

bool Channel::set_position(uint64_t frame) {
    // The decoding thread finishes the piece it is on; the device thread is kept out by lock().
    ExclusiveHold hold(decoding_);
    uint64_t length = decoder_->frame_count();
    if (length != 0 && frame > length) return false;
    if (!decoder_->seek(frame)) return false;
    queue_.clear();
    queue_pos_ = 0;
    resampler_->reset();
    flushed_ = false;
    ring_.clear();
    all_decoded_.store(false, std::memory_order_release);
    waiting_for_data_.store(false, std::memory_order_release);
    at_end_ = false;
    stalled_ = false;
    taken_ = 0;
    segment_start_ = decoded_end_ = frame;
    produce_at_least(first_block_frames_);
    return true;
}

uint64_t Channel::length_frames() {
    SharedHold hold(decoding_);
    return decoder_->frame_count();
}

size_t Channel::render(const MixTargets& into, size_t frames, uint64_t device_written) {
    size_t given;
    if (fade_left_ == 0 && !into.monitor) {
        given = ring_.mix_into(into.main, frames, volume_ * main_level_ * level_);
    } else {
        if (fade_left_ > 0) frames = static_cast<size_t>(std::min<uint64_t>(frames, fade_left_));
        size_t dc = static_cast<size_t>(device_.channels);
        scratch_.resize(frames * dc);
        given = ring_.read(scratch_.data(), frames);
        for (size_t f = 0; f < given; ++f) {
            float fade = fade_left_ > 0 ? static_cast<float>(static_cast<double>(fade_left_ - f) / static_cast<double>(fade_total_)) : 1.0f;
            float main_gain = volume_ * main_level_ * level_ * fade, monitor_gain = into.monitor_gain * level_ * fade;
            for (size_t i = f * dc; i < (f + 1) * dc; ++i) {
                into.main[i] += scratch_[i] * main_gain;
                if (into.monitor) into.monitor[i] += scratch_[i] * monitor_gain;
            }
        }
        if (fade_left_ > 0) {
            fade_left_ -= given;
            if (fade_left_ == 0) {
                state_ = State::stopped;
                stopped_by_itself_ = true;
            }
        }
    }
    taken_ += given;
    stalled_ = given < frames && !all_decoded_.load(std::memory_order_acquire);
    if (given > 0) last_device_end_ = device_written + given;
    return given;
}

void Channel::fade_out(uint64_t frames) {
    if (frames == 0 || state_ != State::playing) return stop();
    if (fade_left_ == 0) {
        fade_total_ = fade_left_ = frames;
    } else if (frames < fade_left_) {
        // Already fading: faster from the level it has reached, never louder again.
        fade_total_ = frames * fade_total_ / fade_left_;
        fade_left_ = frames;
    }
}

uint64_t Channel::handed_frames() const {
    auto handed = segment_start_ + static_cast<uint64_t>(static_cast<double>(taken_) * source_per_device_);
    // The interpolation's tail of silence is not part of the stream.
    if (all_decoded_.load(std::memory_order_acquire)) handed = std::min(handed, final_end_);
    return handed;
}

void Channel::device_progress(uint64_t device_played) {
    if (state_ == State::playing && finished_decoding() && device_played >= last_device_end_) {
        state_ = State::stopped;
        at_end_ = true;
        stopped_by_itself_ = true;
    }
}

void Channel::report_stop(HSTREAM handle) {
    if (!stopped_by_itself_) return;
    stopped_by_itself_ = false;
    if (stop_proc_) stop_proc_(handle, handle, 0, stop_user_);
}

uint64_t Channel::heard_frames(uint64_t device_played) const {
    uint64_t handed = handed_frames();
    uint64_t pending = last_device_end_ > device_played ? last_device_end_ - device_played : 0;
    double heard = static_cast<double>(handed) - static_cast<double>(pending) * source_per_device_;
    if (heard < static_cast<double>(segment_start_)) return segment_start_;
    uint64_t result = std::min(handed, static_cast<uint64_t>(heard));
    // A looping stream is somewhere in its current pass.
    uint64_t pass = loop_frames_.load(std::memory_order_acquire);
    return loop_ && pass > 0 ? result % pass : result;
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
