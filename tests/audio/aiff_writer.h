#pragma once
// Builds AIFF and AIFF-C files in memory for the tests, filled from a signal function.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/decoding/pcm_samples.h"
#include "tests/audio/wav_writer.h"

struct AiffSpec {
    SampleCoding coding = SampleCoding::int16_be;
    int channels = 2;
    uint32_t rate = 44100;
    // AIFF-C's compression type ("NONE", "sowt", "fl32"...); empty for a plain AIFF file.
    std::string compression;
};

std::vector<uint8_t> make_aiff(const AiffSpec& spec, size_t frames, const Signal& signal);
// A sine tone on every channel.
std::vector<uint8_t> tone_aiff(const AiffSpec& spec, double seconds, double hz, double amplitude = 0.5);
// AIFF's 80-bit extended number for a rate.
std::vector<uint8_t> extended_rate(double rate);
std::string describe(const AiffSpec& spec);
