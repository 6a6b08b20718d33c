/*
 * Builds AIFF and AIFF-C files in memory byte by byte. put_sample encodes one value in a given
 * coding, and extended_rate writes the 80-bit rate. make_aiff assembles the COMM chunk and the
 * SSND chunk of interleaved samples, then wraps both in a FORM header. Its size is written as zero
 * and patched once the file's length is known. tone_aiff feeds make_aiff a sine, and describe
 * names a spec for test traces.
 */
#include "tests/audio/aiff_writer.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Appends v, most significant byte first; only the low `bytes` bytes are kept.
void put_be(std::vector<uint8_t>& b, uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * (bytes - 1 - i))));
}
void put_le(std::vector<uint8_t>& b, uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_id(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}
void put_bytes(std::vector<uint8_t>& b, const std::vector<uint8_t>& bytes) {
    for (uint8_t x : bytes) b.push_back(x);
}

// Scales a value in [-1, 1] to a signed integer of `bits` and clamps it: at 16 bits, 1.0 gives
// 32768, clamped to 32767, and -1.0 gives -32768. The result is its two's-complement pattern,
// which put_be and put_le cut to width.
uint64_t quantise(double v, int bits) {
    double scale = std::ldexp(1.0, bits - 1);
    double q = std::fmax(-scale, std::fmin(scale - 1, std::nearbyint(v * scale)));
    return static_cast<uint64_t>(static_cast<int64_t>(q));
}

void put_sample(std::vector<uint8_t>& b, double v, SampleCoding coding) {
    switch (coding) {
    // Offset binary: -1.0 quantises to -128 and becomes 0, and silence becomes 128.
    case SampleCoding::uint8: b.push_back(static_cast<uint8_t>(quantise(v, 8) + 128)); break;
    case SampleCoding::int8: b.push_back(static_cast<uint8_t>(quantise(v, 8))); break;
    case SampleCoding::int16: put_le(b, quantise(v, 16), 2); break;
    case SampleCoding::int24: put_le(b, quantise(v, 24), 3); break;
    case SampleCoding::int32: put_le(b, quantise(v, 32), 4); break;
    case SampleCoding::int16_be: put_be(b, quantise(v, 16), 2); break;
    case SampleCoding::int24_be: put_be(b, quantise(v, 24), 3); break;
    case SampleCoding::int32_be: put_be(b, quantise(v, 32), 4); break;
    case SampleCoding::float32:
    case SampleCoding::float32_be: {
        float f = static_cast<float>(v);
        uint32_t bits;
        // memcpy takes the IEEE bit pattern without aliasing the float; the coding then picks the
        // byte order.
        std::memcpy(&bits, &f, 4);
        coding == SampleCoding::float32 ? put_le(b, bits, 4) : put_be(b, bits, 4);
        break;
    }
    case SampleCoding::float64:
    case SampleCoding::float64_be: {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        coding == SampleCoding::float64 ? put_le(b, bits, 8) : put_be(b, bits, 8);
        break;
    }
    }
}

}  // namespace

std::vector<uint8_t> extended_rate(double rate) {
    std::vector<uint8_t> b;
    int exponent = 0;
    double mantissa = std::frexp(rate, &exponent);  // rate = mantissa * 2^exponent, mantissa in [0.5, 1)
    // The extended exponent is biased by 16383 and counts from the integer bit, hence exponent -
    // 1: 44100 is 0.673 * 2^16, giving 16383 + 15.
    put_be(b, static_cast<uint64_t>(16383 + exponent - 1), 2);
    // Since the mantissa is at least 0.5, shifting it 64 places sets the top bit, the explicit
    // integer bit of the 64-bit significand.
    put_be(b, static_cast<uint64_t>(std::ldexp(mantissa, 64)), 8);
    return b;
}

std::vector<uint8_t> make_aiff(const AiffSpec& spec, size_t frames, const Signal& signal) {
    bool aifc = !spec.compression.empty();
    size_t width = sample_bytes(spec.coding);
    std::vector<uint8_t> comm;
    put_be(comm, static_cast<uint64_t>(spec.channels), 2);
    put_be(comm, frames, 4);
    put_be(comm, width * 8, 2);
    std::vector<uint8_t> rate = extended_rate(spec.rate);
    put_bytes(comm, rate);
    if (aifc) {
        put_id(comm, spec.compression.c_str());
        comm.push_back(0);  // an empty name, padded to an even length
        comm.push_back(0);
    }
    std::vector<uint8_t> ssnd;
    put_be(ssnd, 0, 4);  // offset
    put_be(ssnd, 0, 4);  // block size
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < spec.channels; ++c) put_sample(ssnd, signal(f, c), spec.coding);

    std::vector<uint8_t> file;
    put_id(file, "FORM");
    put_be(file, 0, 4);
    put_id(file, aifc ? "AIFC" : "AIFF");
    put_id(file, "COMM");
    put_be(file, comm.size(), 4);
    put_bytes(file, comm);
    put_id(file, "SSND");
    put_be(file, ssnd.size(), 4);
    put_bytes(file, ssnd);
    // Chunks are padded to an even length; the pad byte counts in FORM's size but not in SSND's.
    if (ssnd.size() & 1) file.push_back(0);
    uint64_t form = file.size() - 8;
    // FORM's size, left as 0 at first, excludes its own 8-byte id and size.
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(form >> (8 * (3 - i)));
    return file;
}

std::vector<uint8_t> tone_aiff(const AiffSpec& spec, double seconds, double hz, double amplitude) {
    // Truncated toward zero: 0.5 s at 44100 Hz gives 22050 frames.
    size_t frames = static_cast<size_t>(seconds * spec.rate);
    return make_aiff(spec, frames, [&](size_t f, int) {
        return amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / spec.rate);
    });
}

std::string describe(const AiffSpec& spec) {
    // For example "AIFC sowt 16 bits x2 44100", or "AIFF 24 bits x2 48000" for a plain file.
    return (spec.compression.empty() ? std::string("AIFF") : "AIFC " + spec.compression) + " " +
           std::to_string(sample_bytes(spec.coding) * 8) + " bits x" + std::to_string(spec.channels) + " " +
           std::to_string(spec.rate);
}
