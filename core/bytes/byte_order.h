/*
 * Each reader builds its value from single bytes with shifts, so the caller must make sure two or
 * four bytes are readable at p, since nothing here checks bounds. Each appender pushes one byte at
 * a time.
 */
#pragma once
// Reading fixed-width integers from byte buffers and appending them to one, whatever the host's
// alignment and byte order.
#include <cstdint>
#include <vector>

// Example: the bytes 0x34 0x12 read as 0x1234.
inline uint16_t read_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t read_le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint32_t read_be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}
inline uint16_t read_be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Only the low 16 bits of v are written; any higher bits are dropped.
inline void append_le16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void append_le32(std::vector<uint8_t>& out, uint32_t v) {
    append_le16(out, v & 0xffff);
    append_le16(out, v >> 16);
}
inline void append_be32(std::vector<uint8_t>& out, uint32_t v) {
    // Most significant byte first: 0x01020304 appends 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
