/*
 * Builds the ramp signal and reduces a captured channel to its non-zero samples and the gaps
 * between them.
 */
#include "tests/audio/ramp.h"

#include <algorithm>

// Values range from 1000 to 30999, so none is zero and hear_ramp can treat every zero as silence.
int16_t ramp_value(size_t frame) { return static_cast<int16_t>(1000 + frame % 30000); }

std::vector<uint8_t> ramp_wav(size_t frames) {
    return make_wav(kExact, frames, [](size_t f, int) { return ramp_value(f) / 32768.0; });
}

std::vector<int16_t> left(const std::vector<int16_t>& interleaved) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
    return out;
}

HeardRamp hear_ramp(const std::vector<int16_t>& heard) {
    HeardRamp r;
    size_t gap = 0;
    for (int16_t s : heard) {
        if (s == 0) {
            ++gap;
            continue;
        }
        // A gap counts only when sound came before it and another sound ends it, so silence before
        // the first sample and after the last is ignored.
        if (!r.sound.empty()) {
            r.longest_gap = std::max(r.longest_gap, gap);
            r.total_gap += gap;
        }
        gap = 0;
        r.sound.push_back(s);
    }
    return r;
}

size_t HeardRamp::first_wrong(size_t frames) const {
    for (size_t f = 0; f < frames; ++f)
        if (f >= sound.size() || sound[f] != ramp_value(f)) return f;
    return frames;
}
