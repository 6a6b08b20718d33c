/*
 * Converts packed PCM samples in integer and float codings, little- or big-endian, to floats, and
 * floats back to 16-bit integers. sample_bytes gives each coding's width. samples_to_float decodes
 * the little-endian codings directly. It hands big-endian ones to big_endian_to_float, which
 * byte-reverses pieces into a stack buffer and calls samples_to_float again with the matching
 * little-endian coding, so each decoding rule is written once. Counts are in samples, so
 * interleaving does not matter here.
 */
#include "audio/decoding/pcm_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/bytes/byte_order.h"

size_t sample_bytes(SampleCoding coding) {
    switch (coding) {
    case SampleCoding::uint8:
    case SampleCoding::int8: return 1;
    case SampleCoding::int16:
    case SampleCoding::int16_be: return 2;
    case SampleCoding::int24:
    case SampleCoding::int24_be: return 3;
    case SampleCoding::int32:
    case SampleCoding::int32_be:
    case SampleCoding::float32:
    case SampleCoding::float32_be: return 4;
    case SampleCoding::float64:
    case SampleCoding::float64_be: return 8;
    }
    // Reached only with a value outside the enumeration.
    return 1;
}

namespace {

// The little-endian coding that holds the same samples as a big-endian one.
SampleCoding little_endian_of(SampleCoding coding) {
    switch (coding) {
    case SampleCoding::int16_be: return SampleCoding::int16;
    case SampleCoding::int24_be: return SampleCoding::int24;
    case SampleCoding::int32_be: return SampleCoding::int32;
    case SampleCoding::float32_be: return SampleCoding::float32;
    case SampleCoding::float64_be: return SampleCoding::float64;
    default: return coding;
    }
}

// Big-endian samples, turned around a piece at a time on the stack and converted as little-endian.
void big_endian_to_float(const uint8_t* in, SampleCoding coding, size_t count, float* out) {
    constexpr size_t kPieceBytes = 1024;
    uint8_t piece[kPieceBytes];
    size_t width = sample_bytes(coding);
    // 341 samples per piece for 24-bit (1023 bytes used) and 128 for float64.
    size_t per_piece = kPieceBytes / width;
    SampleCoding little = little_endian_of(coding);
    for (size_t done = 0; done < count;) {
        size_t n = std::min(per_piece, count - done);
        for (size_t i = 0; i < n; ++i)
            for (size_t b = 0; b < width; ++b) piece[i * width + b] = in[(done + i) * width + width - 1 - b];
        // The little-endian coding never leads back here, so the call goes only one level deep.
        samples_to_float(piece, little, n, out + done);
        done += n;
    }
}

}  // namespace

void samples_to_float(const uint8_t* in, SampleCoding coding, size_t count, float* out) {
    switch (coding) {
    case SampleCoding::int8:
        // -128 maps to -1.0 and 127 to 0.992.
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<int8_t>(in[i]) * (1.0f / 128);
        break;
    case SampleCoding::int16_be:
    case SampleCoding::int24_be:
    case SampleCoding::int32_be:
    case SampleCoding::float32_be:
    case SampleCoding::float64_be:
        big_endian_to_float(in, coding, count, out);
        break;
    case SampleCoding::uint8:
        // 128 is silence; 0 maps to -1.0 and 255 to 0.992.
        for (size_t i = 0; i < count; ++i) out[i] = (static_cast<int>(in[i]) - 128) * (1.0f / 128);
        break;
    case SampleCoding::int16:
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<int16_t>(read_le16(in + 2 * i)) * (1.0f / 32768);
        break;
    case SampleCoding::int24:
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = in + 3 * i;
            // Put the 24 bits at the top of a 32-bit word so the sign comes along.
            uint32_t u = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                         static_cast<uint32_t>(p[2]) << 24;
            // Bytes 00 00 80 give 0x80000000, which is -2147483648 and maps to -1.0. The low byte
            // stays zero, so the scale is the 32-bit one.
            out[i] = static_cast<float>(static_cast<int32_t>(u) * (1.0 / 2147483648.0));
        }
        break;
    case SampleCoding::int32:
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<float>(static_cast<int32_t>(read_le32(in + 4 * i)) * (1.0 / 2147483648.0));
        break;
    case SampleCoding::float32:
        for (size_t i = 0; i < count; ++i) {
            uint32_t bits = read_le32(in + 4 * i);
            float f;
            // Copying the bits through memcpy reinterprets them as a float without breaking
            // aliasing rules.
            std::memcpy(&f, &bits, sizeof f);
            out[i] = sample_in_range(f);
        }
        break;
    case SampleCoding::float64:
        for (size_t i = 0; i < count; ++i) {
            // The 64-bit little-endian value is built from its two 32-bit halves.
            uint64_t bits = read_le32(in + 8 * i) | static_cast<uint64_t>(read_le32(in + 8 * i + 4)) << 32;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            // Clipped before narrowing: a double beyond float range would become infinity.
            out[i] = std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
        }
        break;
    }
}

void float_to_int16(const float* in, size_t count, int16_t* out) {
    for (size_t i = 0; i < count; ++i) {
        // Scaled by 32768: 0.5 becomes 16384, and 1.0 (32768) is clamped to 32767. NaN becomes 0,
        // and values in range are rounded by lrintf in the current rounding mode.
        float v = in[i] * 32768.0f;
        if (std::isnan(v)) out[i] = 0;
        else if (v >= 32767.0f) out[i] = 32767;
        else if (v <= -32768.0f) out[i] = -32768;
        else out[i] = static_cast<int16_t>(std::lrintf(v));
    }
}
