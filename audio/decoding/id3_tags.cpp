/*
 * Measures tags at either end of a file from raw bytes: ID3v2 tags stacked at the start, and an
 * ID3v1 block or APEv2 tag at the end. Each function returns 0 or false when no tag is found.
 */
#include "audio/decoding/id3_tags.h"

#include <cstring>

#include "core/bytes/byte_order.h"

uint64_t id3v2_size(std::span<const uint8_t> bytes) {
    uint64_t total = 0;
    for (;;) {
        // total can pass the end when a tag claims more bytes than were given; the min keeps the
        // subtraction from wrapping.
        if (bytes.size() - std::min<uint64_t>(total, bytes.size()) < 10) return total;
        const uint8_t* p = bytes.data() + total;
        if (std::memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF || p[4] == 0xFF) return total;
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80) return total;  // the size is "synchsafe": 7 bits a byte
        // Seven bits from each byte: 00 00 02 01 gives 2 << 7 | 1 = 257, so total grows by 267.
        uint64_t body = static_cast<uint64_t>(p[6]) << 21 | static_cast<uint64_t>(p[7]) << 14 |
                        static_cast<uint64_t>(p[8]) << 7 | p[9];
        // Only version 4 and later can carry a footer.
        bool footer = p[3] >= 4 && (p[5] & 0x10);
        total += 10 + body + (footer ? 10 : 0);
    }
}

bool is_id3v1(std::span<const uint8_t> tail) {
    return tail.size() >= kId3v1Size && std::memcmp(tail.data() + tail.size() - kId3v1Size, "TAG", 3) == 0;
}

uint64_t apev2_size(std::span<const uint8_t> tail) {
    constexpr size_t kFooter = 32;
    if (tail.size() < kFooter) return 0;
    const uint8_t* f = tail.data() + tail.size() - kFooter;
    if (std::memcmp(f, "APETAGEX", 8) != 0) return 0;
    uint64_t size = read_le32(f + 12);  // items and footer
    uint32_t flags = read_le32(f + 20);
    if (size < kFooter) return 0;
    // The header is another 32 bytes: a size of 100 with this flag gives 132.
    if (flags & 0x80000000u) size += 32;  // a header precedes the items
    return size;
}
