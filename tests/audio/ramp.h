#pragma once
// A signal that tells every frame apart, for judging that audio came out whole: nothing lost,
// nothing repeated, whatever the gaps. Played 16-bit stereo at the device's rate, what is heard is
// bit for bit what the file holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/audio/wav_writer.h"

inline const WavSpec kExact{WavSample::s16, 2, 44100};

// 1000 + frame, wrapping every 30000 frames: never silent.
int16_t ramp_value(size_t frame);
std::vector<uint8_t> ramp_wav(size_t frames);

// The left channel of interleaved capture samples.
std::vector<int16_t> left(const std::vector<int16_t>& interleaved);

// What was heard of a ramp: its sounding samples in order, and the silences between them.
struct HeardRamp {
    std::vector<int16_t> sound;  // every non-zero sample, in order
    size_t longest_gap = 0;      // in frames, between the first and the last sound
    size_t total_gap = 0;
    // The first of the ramp's `frames` frames that is missing or out of place; `frames` when none is.
    size_t first_wrong(size_t frames) const;
};
HeardRamp hear_ramp(const std::vector<int16_t>& left_channel);
