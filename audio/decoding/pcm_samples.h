#pragma once
// Turning stored samples into floats in [-1, 1) and floats back into 16-bit samples.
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

// Converts `count` samples (interleaved, any channel count) to floats.
void samples_to_float(const uint8_t* in, SampleCoding coding, size_t count, float* out);

// Converts floats to 16-bit samples, clipping what lies outside [-1, 1).
void float_to_int16(const float* in, size_t count, int16_t* out);
