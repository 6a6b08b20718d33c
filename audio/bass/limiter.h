#pragma once
// Keeps a mix of several streams inside full scale: a peak follower with an instant attack and a
// smooth release sets the gain, so that a sum that would go past full scale is turned down rather
// than clipped (or wrapped) by the conversion to the device's samples. Stereo channels share one
// gain, so that the image does not move.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

class Limiter {
public:
    // The loudest sample the limiter lets through, a little under full scale.
    static constexpr float kCeiling = 0.97f;
    // The loudest sum it takes as it is: four effects at full scale together. A sample beyond (a
    // gain gone wrong, a damaged stream) is taken as this loud, and infinity or NaN as silence, so
    // that the follower never holds a peak it takes longer than a moment to come back from (an
    // infinite one would hold the gain at 0 for good).
    static constexpr float kLoudestSum = 4.0f;

    void set_rate(uint32_t sample_rate) {
        // The follower falls to a third of a peak in this time once the peak has passed.
        constexpr double kReleaseSeconds = 0.08;
        release_ = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * sample_rate)));
    }
    // True while the gain has not come back from a peak.
    bool engaged() const { return envelope_ > kCeiling; }

    void process(float* mix, size_t frames, int channels) {
        size_t dc = static_cast<size_t>(channels);
        for (size_t f = 0; f < frames; ++f) {
            float* frame = mix + f * dc;
            float peak = 0.0f;
            for (size_t c = 0; c < dc; ++c) {
                float& sample = frame[c];
                sample = std::isfinite(sample) ? std::clamp(sample, -kLoudestSum, kLoudestSum) : 0.0f;
                peak = std::max(peak, std::fabs(sample));
            }
            envelope_ = std::max(peak, envelope_ * release_);
            if (envelope_ <= kCeiling) continue;
            float gain = kCeiling / envelope_;
            // Clamped as well: the product may round a hair past the ceiling.
            for (size_t c = 0; c < dc; ++c) frame[c] = std::clamp(frame[c] * gain, -kCeiling, kCeiling);
        }
    }

private:
    float envelope_ = 0.0f;
    float release_ = 0.999f;
};
