// Arbitrary bytes as the samples of every coding, through the conversion to floats and the limiter
// that sums overlapping effects: every float the conversion makes lies in [-1, 1], and whatever
// reaches the limiter (several effects at once, at any gain, or floats no decoder would make) comes
// out finite and no louder than its ceiling.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/bass/limiter.h"
#include "audio/decoding/pcm_samples.h"

namespace {

constexpr SampleCoding kCodings[] = {
    SampleCoding::uint8,    SampleCoding::int16,      SampleCoding::int24,    SampleCoding::int32,
    SampleCoding::float32,  SampleCoding::float64,    SampleCoding::int8,     SampleCoding::int16_be,
    SampleCoding::int24_be, SampleCoding::int32_be,   SampleCoding::float32_be, SampleCoding::float64_be,
};

void limit_and_check(Limiter& limiter, std::vector<float>& mix, int channels) {
    limiter.process(mix.data(), mix.size() / static_cast<size_t>(channels), channels);
    for (float s : mix)
        if (!std::isfinite(s) || std::fabs(s) > Limiter::kCeiling) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes: the channel count and how many effects' worth the mix is turned up by.
    int channels = 1 + data[0] % 8;
    float voices = 1.0f + static_cast<float>(data[1] % 16);
    const uint8_t* bytes = data + 2;
    size_t length = size - 2;
    for (SampleCoding coding : kCodings) {
        size_t count = length / sample_bytes(coding);
        count -= count % static_cast<size_t>(channels);
        if (count == 0) continue;
        std::vector<float> samples(count);
        samples_to_float(bytes, coding, count, samples.data());
        for (float& s : samples) {
            if (!std::isfinite(s) || std::fabs(s) > 1.0f) std::abort();
            s *= voices;
        }
        Limiter limiter;
        limiter.set_rate(44100);
        limit_and_check(limiter, samples, channels);
    }
    // The bytes as floats straight into the limiter, then a quiet tone: still finite and limited.
    size_t floats = length / sizeof(float);
    floats -= floats % static_cast<size_t>(channels);
    if (floats == 0) return 0;
    std::vector<float> raw(floats);
    std::memcpy(raw.data(), bytes, floats * sizeof(float));
    Limiter limiter;
    limiter.set_rate(44100);
    limit_and_check(limiter, raw, channels);
    std::vector<float> quiet(floats, 0.25f);
    limit_and_check(limiter, quiet, channels);
    return 0;
}
