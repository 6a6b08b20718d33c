// Samples no recording holds (infinity, NaN, floats far beyond full scale, denormals) in every
// floating-point coding: what the decoders make of them stays finite and inside full scale, and the
// limiter that sums overlapping effects comes back from them instead of muting every later effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "audio/bass/limiter.h"
#include "audio/decoding/pcm_samples.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One value as stored in `coding` (float32 or float64, either byte order).
std::vector<uint8_t> stored(double value, SampleCoding coding) {
    std::vector<uint8_t> bytes(sample_bytes(coding));
    if (bytes.size() == 4) {
        float f = static_cast<float>(value);
        std::memcpy(bytes.data(), &f, 4);
    } else {
        std::memcpy(bytes.data(), &value, 8);
    }
    if (coding == SampleCoding::float32_be || coding == SampleCoding::float64_be) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

TEST(HostileSamples, EveryFloatCodingGivesFiniteSamplesInsideFullScale) {
    struct Case {
        double value;
        float as_float32, as_float64;  // what the decoder hands on from a file of each width
    };
    const float smallest_float = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        {kInf, 0.0f, 0.0f},
        {-kInf, 0.0f, 0.0f},
        {kNaN, 0.0f, 0.0f},
        {-kNaN, 0.0f, 0.0f},
        {1e300, 0.0f, 1.0f},  // a float32 file cannot hold it: infinity there; a finite double
        {-1e300, 0.0f, -1.0f},  // becomes infinity only when narrowed, which clipping comes before
        {3e38, 1.0f, 1.0f},
        {-3e38, -1.0f, -1.0f},
        {1.5, 1.0f, 1.0f},
        {-1.0000001, -1.0f, -1.0f},
        {1.0, 1.0f, 1.0f},
        {-1.0, -1.0f, -1.0f},
        {0.25, 0.25f, 0.25f},
        {5e-324, 0.0f, 0.0f},  // the smallest double denormal: nothing in either width
        {static_cast<double>(smallest_float), smallest_float, smallest_float},
        {-1e-40, -1e-40f, -1e-40f},  // a float denormal
    };
    const SampleCoding codings[] = {SampleCoding::float32, SampleCoding::float32_be, SampleCoding::float64, SampleCoding::float64_be};
    for (SampleCoding coding : codings) {
        bool narrow = sample_bytes(coding) == 4;
        // Every case one after the other, as a file would hold them.
        std::vector<uint8_t> all;
        for (const Case& c : cases) {
            std::vector<uint8_t> one = stored(c.value, coding);
            all.insert(all.end(), one.begin(), one.end());
        }
        std::vector<float> out(std::size(cases), 99.0f);
        samples_to_float(all.data(), coding, out.size(), out.data());
        for (size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "coding " << static_cast<int>(coding) << ", value " << cases[i].value);
            ASSERT_TRUE(std::isfinite(out[i]));
            EXPECT_LE(std::fabs(out[i]), 1.0f);
            EXPECT_EQ(out[i], narrow ? cases[i].as_float32 : cases[i].as_float64);
        }
    }
}

std::vector<float> stereo_tone(size_t frames, double amplitude) {
    std::vector<float> out(frames * 2);
    for (size_t f = 0; f < frames; ++f)
        out[2 * f] = out[2 * f + 1] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(f) / 44100));
    return out;
}

TEST(HostileSamples, TheLimiterComesBackFromAnyValueAndLetsNothingPastItsCeiling) {
    struct Case {
        float value;
        size_t recovered_within;  // frames until a normal tone comes out as it went in
    };
    // Infinity and NaN leave the follower alone; a finite overload is one it releases from as
    // from the loudest sum it takes (0.08 s for each factor of e above the ceiling).
    const size_t release_from_loudest = static_cast<size_t>(0.08 * std::log(Limiter::kLoudestSum / Limiter::kCeiling) * 44100) + 1;
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3e38f, release_from_loudest},
        {-1e30f, release_from_loudest},
        {std::numeric_limits<float>::max(), release_from_loudest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Limiter limiter;
        limiter.set_rate(44100);
        // The hostile value in a loud mix of two tones.
        std::vector<float> mix = stereo_tone(4410, 1.4);
        for (size_t i = 1000; i < 1100; ++i) mix[i] = c.value;
        limiter.process(mix.data(), mix.size() / 2, 2);
        for (float s : mix) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::fabs(s), Limiter::kCeiling);
        }
        // Then one effect alone, at half scale: after the release from the tones' own peak and
        // from the hostile value, it comes out exactly as it went in.
        const size_t tone_release = static_cast<size_t>(0.08 * std::log(1.4 / Limiter::kCeiling) * 44100) + 1;
        std::vector<float> normal = stereo_tone(44100, 0.5);
        std::vector<float> heard = normal;
        limiter.process(heard.data(), heard.size() / 2, 2);
        size_t from = 2 * std::max(tone_release, c.recovered_within);
        for (size_t i = from; i < heard.size(); ++i) ASSERT_EQ(heard[i], normal[i]) << "frame " << i / 2;
        EXPECT_FALSE(limiter.engaged());
    }
}

}  // namespace
