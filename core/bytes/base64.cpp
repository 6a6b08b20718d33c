/*
 * Standard base64 with '=' padding. Encoding packs each three bytes into four sextets. Decoding
 * requires whole groups, padding only in the last group and zero unused bits, so each accepted
 * text decodes from just one byte string.
 */
#include "core/bytes/base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int not_in_alphabet = -1;

// Each byte's value in the alphabet, not_in_alphabet for every other byte.
constexpr std::array<int8_t, 256> sextets = [] {
    std::array<int8_t, 256> table{};
    table.fill(not_in_alphabet);
    for (size_t i = 0; i < alphabet.size(); ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}();

int sextet(char c) { return sextets[static_cast<uint8_t>(c)]; }

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = bytes.size() - at < 3 ? bytes.size() - at : 3;
        uint32_t group = 0;
        for (size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < n ? static_cast<uint8_t>(bytes[at + i]) : 0u);
        for (size_t i = 0; i < 4; ++i)
            out += i <= n ? alphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding only at the end of the last group: "xx==" or "xxx=".
        size_t padding = 0;
        // A third '=' counts only when the fourth is '=' too; "ab=c" has no padding and fails,
        // since '=' is not in the alphabet.
        if (last && text[at + 3] == '=') padding = text[at + 2] == '=' ? 2 : 1;
        uint32_t group = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int value = i < 4 - padding ? sextet(text[at + i]) : 0;
            if (value == not_in_alphabet) return std::nullopt;
            group = group << 6 | static_cast<uint32_t>(value);
        }
        const size_t n = 3 - padding;
        // Padding leaves low bits that belong to no byte, and they must be zero: "TQ==" decodes to
        // "M", while "TR==" is refused.
        const uint32_t unused_bits = group & ((1u << (8 * padding)) - 1);
        if (unused_bits != 0) return std::nullopt;
        for (size_t i = 0; i < n; ++i) out += static_cast<char>((group >> (16 - 8 * i)) & 0xFF);
    }
    return out;
}
