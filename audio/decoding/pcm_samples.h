#pragma once
// Turning stored samples into floats in [-1, 1) and floats back into 16-bit samples.
#include <cstddef>
#include <cstdint>

enum class SampleCoding { uint8, int16, int24, int32, float32, float64 };

// Bytes one sample of this coding takes.
size_t sample_bytes(SampleCoding coding);

// Converts `count` little-endian samples (interleaved, any channel count) to floats.
void samples_to_float(const uint8_t* in, SampleCoding coding, size_t count, float* out);

// Converts floats to 16-bit samples, clipping what lies outside [-1, 1).
void float_to_int16(const float* in, size_t count, int16_t* out);
