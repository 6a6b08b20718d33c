/*
 * Resamples interleaved float frames block by block through a 4-frame window that persists between
 * calls, and remaps channel layouts. At equal rates process copies straight through; otherwise it
 * dispatches to interpolate. interpolate pushes input frames into the window until the position
 * frac_ lies between x[0] and x[1], evaluates a cubic there, then advances frac_ by step_. Call
 * reset before feeding frames that do not continue the previous ones.
 */
#include "audio/decoding/resampler.h"

#include <algorithm>
#include <cstring>

// 44100 to 48000 gives a step_ of 0.91875, about 109 outputs for every 100 inputs.
Resampler::Resampler(int channels, uint32_t from_rate, uint32_t to_rate)
    : channels_(channels),
      passthrough_(from_rate == to_rate),
      step_(static_cast<double>(from_rate) / to_rate),
      window_(static_cast<size_t>(channels) * kWindowFrames, 0.0f) {}

void Resampler::reset() {
    frac_ = 0;
    filled_ = 0;
    oldest_ = 0;
    std::fill(window_.begin(), window_.end(), 0.0f);
}

// The newest frame takes the oldest slot, which becomes x[2] as oldest_ advances. On the first
// push it is also written to the slot that becomes x[-1] two pushes later, so output starts
// exactly at the first frame.
inline void Resampler::push(const float* frame, size_t c) {
    float* newest = window_.data() + oldest_ * c;
    oldest_ = (oldest_ + 1) % kWindowFrames;
    std::copy(frame, frame + c, newest);
    if (filled_ == 0) std::copy(frame, frame + c, at(2, c));  // x[-1] = x[0] at the start
    ++filled_;
}

size_t Resampler::process(const float* in, size_t in_frames, size_t* in_used, float* out, size_t out_frames) {
    if (passthrough_) {
        size_t n = std::min(in_frames, out_frames);
        std::memcpy(out, in, n * static_cast<size_t>(channels_) * sizeof(float));
        *in_used = n;
        return n;
    }
    switch (channels_) {
    case 1: return interpolate<1>(in, in_frames, in_used, out, out_frames);
    case 2: return interpolate<2>(in, in_frames, in_used, out, out_frames);
    default: return interpolate<0>(in, in_frames, in_used, out, out_frames);
    }
}

template <size_t kChannels>
size_t Resampler::interpolate(const float* in, size_t in_frames, size_t* in_used, float* out, size_t out_frames) {
    const size_t c = kChannels ? kChannels : static_cast<size_t>(channels_);
    size_t used = 0, written = 0;
    while (written < out_frames) {
        // The window must hold x[-1]..x[2] around the output position, which lies in [x0, x1).
        while (filled_ < 3 || frac_ >= 1.0) {
            if (used == in_frames) {
                *in_used = used;
                return written;
            }
            push(in + used * c, c);
            ++used;
            // The first three frames only fill the window without moving the position; each later
            // frame shifts x[0] on by one input frame, so frac_ loses one.
            if (filled_ > 3) frac_ -= 1.0;
        }
        float t = static_cast<float>(frac_);
        const float* xm1 = at(0, c);
        const float* x0 = at(1, c);
        const float* x1 = at(2, c);
        const float* x2 = at(3, c);
        float* o = out + written * c;
        for (size_t ch = 0; ch < c; ++ch) {
            // At t = 0 the cubic gives x0, and at t = 1 it gives a + b + d + x0 = x1, so the
            // output passes through every input sample.
            float a = -0.5f * xm1[ch] + 1.5f * x0[ch] - 1.5f * x1[ch] + 0.5f * x2[ch];
            float b = xm1[ch] - 2.5f * x0[ch] + 2.0f * x1[ch] - 0.5f * x2[ch];
            float d = -0.5f * xm1[ch] + 0.5f * x1[ch];
            o[ch] = ((a * t + b) * t + d) * t + x0[ch];
        }
        ++written;
        frac_ += step_;
    }
    *in_used = used;
    return written;
}

void map_channels(const float* in, int in_channels, float* out, int out_channels, size_t frames) {
    size_t ic = static_cast<size_t>(in_channels), oc = static_cast<size_t>(out_channels);
    if (ic == oc) {
        std::memcpy(out, in, frames * ic * sizeof(float));
        return;
    }
    for (size_t f = 0; f < frames; ++f) {
        const float* i = in + f * ic;
        float* o = out + f * oc;
        if (oc == 1) {
            // Only the first two inputs reach a mono output: 0.4 and 0.2 give 0.3.
            o[0] = ic >= 2 ? 0.5f * (i[0] + i[1]) : i[0];
            continue;
        }
        for (size_t ch = 0; ch < oc; ++ch) o[ch] = 0.0f;
        if (ic == 1) {
            o[0] = o[1] = i[0];
        } else {
            for (size_t ch = 0; ch < std::min(ic, oc); ++ch) o[ch] = i[ch];
        }
    }
}
