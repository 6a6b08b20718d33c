// SHA-1 against RFC 3174's test vectors, and lengths around the block edge, where the padding takes
// a second block.
#include <gtest/gtest.h>

#include <string>

#include "core/bytes/sha1.h"

namespace {

std::string hex(const Sha1Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) out += digits[b >> 4], out += digits[b & 0xF];
    return out;
}

TEST(Sha1, Rfc3174Vectors) {
    const std::string eight = "01234567";
    std::string repeated;
    for (int i = 0; i < 80; ++i) repeated += eight;
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {repeated, "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.digest, hex(sha1(c.input))) << c.input.size() << " bytes";
}

TEST(Sha1, LengthsAroundTheBlockEdge) {
    struct Case {
        size_t length;
        const char* digest;
    } cases[] = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},  // the length still fits the last block
        {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},  // the first that needs a second one
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {119, "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.digest, hex(sha1(std::string(c.length, 'a')))) << c.length << " bytes";
}

}  // namespace
