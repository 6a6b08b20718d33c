#pragma once
// Builds WAVE files in memory for the tests: any channel count, rate and sample coding, filled from
// a signal function.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class WavSample { u8, s16, s24, s32, f32, f64 };

struct WavSpec {
    WavSample sample = WavSample::s16;
    int channels = 2;
    uint32_t rate = 44100;
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE instead of the plain format tag
};

// `signal(frame, channel)` gives the sample in [-1, 1).
using Signal = std::function<double(size_t frame, int channel)>;

std::vector<uint8_t> make_wav(const WavSpec& spec, size_t frames, const Signal& signal);
// A sine tone on every channel.
std::vector<uint8_t> tone_wav(const WavSpec& spec, double seconds, double hz, double amplitude = 0.5);
// A name for a spec, for test output: "s16 x2 44100".
std::string describe(const WavSpec& spec);
