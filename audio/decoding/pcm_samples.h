#pragma once
// Turning stored samples into floats in [-1, 1] and floats back into 16-bit samples.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Little-endian unless marked _be (AIFF's big-endian samples); int8 is signed (AIFF), uint8 is
// offset by 128 (WAVE).
enum class SampleCoding {
    uint8, int16, int24, int32, float32, float64,
    int8, int16_be, int24_be, int32_be, float32_be, float64_be,
};

// Bytes one sample of this coding takes.
size_t sample_bytes(SampleCoding coding);

// Converts `count` samples (interleaved, any channel count) to floats. Every float comes out in
// [-1, 1], whatever the bytes: floating-point samples beyond full scale are clipped and infinity
// and NaN (no signal has them) are silence, so that no sum, filter or limiter behind the decoder
// ever sees a value it cannot recover from.
void samples_to_float(const uint8_t* in, SampleCoding coding, size_t count, float* out);

// A decoded sample brought into [-1, 1]; infinity and NaN become silence. For decoders that make
// floats of their own too (a lossy codec overshoots full scale, a damaged stream may give anything).
inline float sample_in_range(float sample) { return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f; }

// Converts floats to 16-bit samples, clipping what lies outside [-1, 1).
void float_to_int16(const float* in, size_t count, int16_t* out);
