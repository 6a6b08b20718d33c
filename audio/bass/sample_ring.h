#pragma once
// Decoded frames on their way from a stream's decoding to the device: one writer (the decoding
// thread) and one reader (the device thread), neither ever waiting for the other. clear() and
// resize() need both sides kept out by their owner.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

#include "audio/bass/ring_memory.h"

class SampleRing {
public:
    SampleRing() = default;
    ~SampleRing() { ring_memory::give(std::move(data_), capacity_ * channels_); }
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    // At least `frames` frames; a power of two, so that positions stay in step when the counters wrap.
    void resize(size_t frames, int channels) {
        ring_memory::give(std::move(data_), capacity_ * channels_);
        channels_ = static_cast<size_t>(channels);
        capacity_ = 1;
        while (capacity_ < frames) capacity_ *= 2;
        // Left unset: nothing is read before it is written, and a stream's first block, made on
        // the caller's way to playing it, touches only the memory it fills.
        data_ = ring_memory::take(capacity_ * channels_);
        clear();
    }
    void clear() {
        written_.store(0, std::memory_order_relaxed);
        read_.store(0, std::memory_order_release);
    }

    size_t capacity() const { return capacity_; }
    // Frames ready for the reader; room for the writer. The counters only grow: their difference
    // stays right when they wrap.
    size_t readable() const { return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire); }
    size_t writable() const { return capacity_ - readable(); }

    // The writer: copies up to `frames` frames in; returns how many fitted.
    size_t write(const float* frames_in, size_t frames) {
        size_t at = written_.load(std::memory_order_relaxed);
        frames = std::min(frames, capacity_ - (at - read_.load(std::memory_order_acquire)));
        for_each_span(at, frames, [&](float* ring, size_t offset, size_t count) {
            std::copy(frames_in + offset * channels_, frames_in + (offset + count) * channels_, ring);
        });
        written_.store(at + frames, std::memory_order_release);
        return frames;
    }

    // The reader: adds up to `frames` frames, times `gain`, to `mix`; returns how many it had.
    size_t mix_into(float* mix, size_t frames, float gain) {
        size_t at = read_.load(std::memory_order_relaxed);
        frames = std::min(frames, written_.load(std::memory_order_acquire) - at);
        for_each_span(at, frames, [&](float* ring, size_t offset, size_t count) {
            float* out = mix + offset * channels_;
            for (size_t i = 0; i < count * channels_; ++i) out[i] += ring[i] * gain;
        });
        read_.store(at + frames, std::memory_order_release);
        return frames;
    }

    // The reader: copies up to `frames` frames to `out`; returns how many it had.
    size_t read(float* out, size_t frames) {
        size_t at = read_.load(std::memory_order_relaxed);
        frames = std::min(frames, written_.load(std::memory_order_acquire) - at);
        for_each_span(at, frames, [&](float* ring, size_t offset, size_t count) {
            std::copy(ring, ring + count * channels_, out + offset * channels_);
        });
        read_.store(at + frames, std::memory_order_release);
        return frames;
    }

private:
    // The one or two contiguous pieces of the ring that hold frames [at, at + frames).
    template <typename Fn>
    void for_each_span(size_t at, size_t frames, Fn fn) {
        size_t start = at % capacity_, first = std::min(frames, capacity_ - start);
        if (first) fn(data_.get() + start * channels_, 0, first);
        if (frames > first) fn(data_.get(), first, frames - first);
    }

    std::unique_ptr<float[]> data_;
    size_t channels_ = 2, capacity_ = 0;
    std::atomic<size_t> written_{0}, read_{0};
};
