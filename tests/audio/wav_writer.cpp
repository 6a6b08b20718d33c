/*
 * Builds a whole WAVE file in memory. Each frame's samples are taken from the signal callback,
 * coded as the spec's integer or float samples and packed into a data block. A plain or extensible
 * fmt chunk is then written ahead of that block inside a RIFF header. tone_wav and describe build
 * on this for tests that want a sine or a readable name for a spec.
 */
#include "tests/audio/wav_writer.h"

#include "core/bytes/byte_order.h"

#include <cmath>
#include <numbers>
#include <cstring>

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) { append_le16(b, v); }
void put32(std::vector<uint8_t>& b, uint32_t v) { append_le32(b, v); }
void put_id(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}
void put_bytes(std::vector<uint8_t>& b, const std::vector<uint8_t>& bytes) {
    for (uint8_t x : bytes) b.push_back(x);
}

// Gives the bits per stored sample; the final 16 only covers a value outside the listed ones.
int bits_of(WavSample s) {
    switch (s) {
    case WavSample::u8: return 8;
    case WavSample::s16: return 16;
    case WavSample::s24: return 24;
    case WavSample::s32: return 32;
    case WavSample::f32: return 32;
    case WavSample::f64: return 64;
    }
    return 16;
}

// Scales by 2^(bits-1), rounds in the current rounding mode and clamps to the signed range. For
// example, 0.25 at 16 bits gives 8192, and 1.0 gives 32768, which is clamped to 32767.
int64_t quantise(double v, int bits) {
    double scale = std::ldexp(1.0, bits - 1);
    double q = std::nearbyint(v * scale);
    return static_cast<int64_t>(std::fmax(-scale, std::fmin(scale - 1, q)));
}

}  // namespace

std::vector<uint8_t> make_wav(const WavSpec& spec, size_t frames, const Signal& signal) {
    bool is_float = spec.sample == WavSample::f32 || spec.sample == WavSample::f64;
    int bits = bits_of(spec.sample);
    // This is the number of bytes per frame, e.g. 6 channels of f64 give 48.
    uint32_t block = static_cast<uint32_t>(spec.channels * bits / 8);
    std::vector<uint8_t> data;
    data.reserve(frames * block);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < spec.channels; ++c) {
            double v = signal(f, c);
            switch (spec.sample) {
            // Unsigned 8-bit is the signed value offset by 128, so 0.25 becomes 32 + 128 = 160.
            case WavSample::u8: data.push_back(static_cast<uint8_t>(quantise(v, 8) + 128)); break;
            case WavSample::s16: put16(data, static_cast<uint32_t>(quantise(v, 16))); break;
            case WavSample::s24: {
                // The low three bytes of the two's-complement value are written, so -1 becomes FF
                // FF FF and the sign stays in the top byte.
                uint32_t q = static_cast<uint32_t>(quantise(v, 24));
                data.push_back(static_cast<uint8_t>(q));
                data.push_back(static_cast<uint8_t>(q >> 8));
                data.push_back(static_cast<uint8_t>(q >> 16));
                break;
            }
            case WavSample::s32: put32(data, static_cast<uint32_t>(quantise(v, 32))); break;
            case WavSample::f32: {
                float x = static_cast<float>(v);
                uint32_t u;
                // The float's bit pattern is copied, not converted to an integer.
                std::memcpy(&u, &x, 4);
                put32(data, u);
                break;
            }
            case WavSample::f64: {
                uint64_t u;
                std::memcpy(&u, &v, 8);
                // The 64-bit pattern goes out as two 32-bit words, the low one first.
                put32(data, static_cast<uint32_t>(u));
                put32(data, static_cast<uint32_t>(u >> 32));
                break;
            }
            }
        }
    }

    std::vector<uint8_t> fmt;
    uint16_t tag = is_float ? 3 : 1;
    // Extensible files carry 0xFFFE here and repeat the real tag, 3 or 1, at the start of the
    // subformat below.
    put16(fmt, spec.extensible ? 0xFFFE : tag);
    put16(fmt, static_cast<uint32_t>(spec.channels));
    put32(fmt, spec.rate);
    put32(fmt, spec.rate * block);
    put16(fmt, block);
    put16(fmt, static_cast<uint32_t>(bits));
    if (spec.extensible) {
        // cbSize 22 counts what follows it: valid bits (2), the channel mask (4), and the tag plus
        // guid_tail (16), for a fmt body of 40 bytes.
        put16(fmt, 22);
        put16(fmt, static_cast<uint32_t>(bits));
        put32(fmt, spec.channels == 1 ? 0x4 : 0x3);
        static const uint8_t guid_tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        put16(fmt, tag);
        for (uint8_t x : guid_tail) fmt.push_back(x);
    }

    std::vector<uint8_t> file;
    // The 20 bytes are the RIFF header with its WAVE id plus the fmt chunk header; the 8 bytes are
    // the data chunk header.
    file.reserve(20 + fmt.size() + 8 + data.size());
    put_id(file, "RIFF");
    // The RIFF size leaves out its own 8-byte header: the WAVE id, two chunk headers and both
    // bodies.
    put32(file, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    put_id(file, "WAVE");
    put_id(file, "fmt ");
    put32(file, static_cast<uint32_t>(fmt.size()));
    put_bytes(file, fmt);
    put_id(file, "data");
    put32(file, static_cast<uint32_t>(data.size()));
    put_bytes(file, data);
    return file;
}

std::vector<uint8_t> tone_wav(const WavSpec& spec, double seconds, double hz, double amplitude) {
    // Frames are truncated, so 0.5 s at 44100 Hz gives 22050; each channel gets the same sine, its
    // phase taken from the frame index.
    size_t frames = static_cast<size_t>(seconds * spec.rate);
    return make_wav(spec, frames, [&](size_t f, int) { return amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / spec.rate); });
}

std::string describe(const WavSpec& spec) {
    // The array is indexed by the enum's value, so this order must follow WavSample's.
    static const char* names[] = {"u8", "s16", "s24", "s32", "f32", "f64"};
    return std::string(names[static_cast<int>(spec.sample)]) + (spec.extensible ? " extensible" : "") + " x" +
           std::to_string(spec.channels) + " " + std::to_string(spec.rate);
}
