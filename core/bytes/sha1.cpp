/*
 * Computes SHA-1 by passing each whole 64-byte block of the input straight from the caller's
 * buffer to Sha1State::process. It then builds the padded tail in a local buffer and processes its
 * one or two blocks. Finally it writes the five state words out big-endian as the 20-byte digest.
 */
#include "core/bytes/sha1.h"

#include <bit>

#include "core/bytes/byte_order.h"

namespace {

constexpr size_t block_size = 64;

// h starts at the SHA-1 initial values, and each process call folds one 64-byte block into it, so
// blocks must arrive in message order.
struct Sha1State {
    uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

    void process(const uint8_t* block) {
        uint32_t w[80];
        for (int t = 0; t < 16; ++t) w[t] = read_be32(block + 4 * t);
        // The schedule's words 16 to 79 are each derived from four earlier words, XORed and
        // rotated left by one.
        for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) f = (b & c) | (~b & d), k = 0x5A827999u;
            else if (t < 40) f = b ^ c ^ d, k = 0x6ED9EBA1u;
            else if (t < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
            else f = b ^ c ^ d, k = 0xCA62C1D6u;
            const uint32_t temp = std::rotl(a, 5) + f + e + w[t] + k;
            e = d, d = c, c = std::rotl(b, 30), b = a, a = temp;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
};

}  // namespace

Sha1Digest sha1(std::string_view bytes) {
    Sha1State state;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The size rounded down to a multiple of 64: 130 bytes give 128 processed here and a rest of
    // 2.
    size_t whole = bytes.size() - bytes.size() % block_size;
    for (size_t at = 0; at < whole; at += block_size) state.process(data + at);

    // The tail, the 0x80 marker, zeros, and the message's length in bits as a 64-bit big-endian
    // number: one block, or two when the tail leaves no room for the length.
    uint8_t tail[2 * block_size] = {};
    const size_t rest = bytes.size() - whole;
    for (size_t i = 0; i < rest; ++i) tail[i] = data[whole + i];
    tail[rest] = 0x80;
    // Example: a rest of 55 needs 55 + 1 + 8 = 64 bytes, which is one block; a rest of 56 needs
    // 65, so the length ends a second block.
    const size_t tail_size = rest + 1 + 8 <= block_size ? block_size : 2 * block_size;
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    // The length fills the last 8 bytes of the used tail, lowest byte last.
    for (int i = 0; i < 8; ++i) tail[tail_size - 1 - static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    for (size_t at = 0; at < tail_size; at += block_size) state.process(tail + at);

    Sha1Digest digest;
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state.h[i] >> (24 - 8 * j));
    return digest;
}
