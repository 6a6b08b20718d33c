/*
 * Encodes text as one QR data segment and then as data codewords. qr_densest_mode picks the mode,
 * and qr_segment_bits tells a caller whether that segment fits a version. qr_data_codewords writes
 * the segment through BitWriter, which packs bits most significant first into bytes. The bit
 * counts in qr_segment_bits follow the same grouping as append_characters, so a segment reported
 * to fit is the segment that gets written.
 */
#include "core/qr/qr_segment.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "core/qr/qr_code.h"

namespace {

constexpr std::string_view kAlphanumericCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr size_t kAlphanumericBase = 45;
constexpr std::array<uint8_t, 2> kPadCodewords = {0xEC, 0x11};
constexpr size_t kModeIndicatorBits = 4, kTerminatorBits = 4;

unsigned mode_indicator(QrMode mode) {
    switch (mode) {
    case QrMode::numeric: return 0b0001;
    case QrMode::alphanumeric: return 0b0010;
    case QrMode::bytes: return 0b0100;
    }
    return 0;
}

// The character count field grows at versions 10 and 27.
size_t count_bits(QrMode mode, int version) {
    // Rows follow the enum's order and columns cover versions 1-9, 10-26 and 27-40, so bytes at
    // version 12 get a 16-bit count.
    static constexpr std::array<std::array<uint8_t, 3>, 3> bits = {{{10, 12, 14}, {9, 11, 13}, {8, 16, 16}}};
    const size_t range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    return bits[static_cast<size_t>(mode)][range];
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class BitWriter {
public:
    // Writes the low `bits` bits of value, highest first: append(5, 4) writes 0101.
    void append(uint32_t value, size_t bits) {
        for (size_t i = bits; i-- > 0;) append_bit(((value >> i) & 1) != 0);
    }
    void append_bit(bool bit) {
        // A fresh zero byte starts at every eighth bit, so an unfinished last byte already ends in
        // zeros.
        if (bits_ % 8 == 0) bytes_.push_back(0);
        if (bit) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
        ++bits_;
    }
    size_t bits() const { return bits_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
};

void append_characters(BitWriter& writer, std::string_view text, QrMode mode) {
    switch (mode) {
    case QrMode::numeric:
        // Three digits to 10 bits; a last two to 7, a last one to 4.
        for (size_t i = 0; i < text.size(); i += 3) {
            // For example, "12345" becomes 123 in 10 bits, then 45 in 7 bits.
            const std::string_view group = text.substr(i, 3);
            uint32_t value = 0;
            for (const char c : group) value = value * 10 + static_cast<uint32_t>(c - '0');
            writer.append(value, group.size() * 3 + 1);
        }
        break;
    case QrMode::alphanumeric:
        // Two characters to 11 bits as 45 * first + second; a last one to 6.
        for (size_t i = 0; i < text.size(); i += 2) {
            // A character's value is its index in kAlphanumericCharacters, so "AB" is 10 * 45 + 11
            // = 461 in 11 bits. The text must hold only those characters.
            const size_t first = kAlphanumericCharacters.find(text[i]);
            if (i + 1 < text.size())
                writer.append(static_cast<uint32_t>(first * kAlphanumericBase + kAlphanumericCharacters.find(text[i + 1])), 11);
            else
                writer.append(static_cast<uint32_t>(first), 6);
        }
        break;
    case QrMode::bytes:
        for (const char c : text) writer.append(static_cast<unsigned char>(c), 8);
        break;
    }
}

}  // namespace

QrMode qr_densest_mode(std::string_view text) {
    bool digits = true, alphanumeric = true;
    for (const char c : text) {
        digits = digits && is_digit(c);
        alphanumeric = alphanumeric && kAlphanumericCharacters.find(c) != std::string_view::npos;
    }
    return digits ? QrMode::numeric : alphanumeric ? QrMode::alphanumeric : QrMode::bytes;
}

std::optional<size_t> qr_segment_bits(std::string_view text, QrMode mode, int version) {
    const size_t count_field = count_bits(mode, version), length = text.size();
    // With a 10-bit count field, a length of 1024 or more gives nothing.
    if (length >= (size_t{1} << count_field)) return std::nullopt;
    size_t data_bits = 0;
    switch (mode) {
    // Seven digits take 2 * 10 + 4 = 24 data bits; at version 1 the total adds 4 + 10 for 38.
    case QrMode::numeric: data_bits = length / 3 * 10 + (length % 3 == 0 ? 0 : length % 3 * 3 + 1); break;
    case QrMode::alphanumeric: data_bits = length / 2 * 11 + length % 2 * 6; break;
    case QrMode::bytes: data_bits = length * 8; break;
    }
    return kModeIndicatorBits + count_field + data_bits;
}

std::vector<uint8_t> qr_data_codewords(std::string_view text, QrMode mode, int version, int data_codewords) {
    const size_t capacity_bits = static_cast<size_t>(data_codewords) * 8;
    assert(qr_segment_bits(text, mode, version) && *qr_segment_bits(text, mode, version) <= capacity_bits);
    BitWriter writer;
    writer.append(mode_indicator(mode), kModeIndicatorBits);
    writer.append(static_cast<uint32_t>(text.size()), count_bits(mode, version));
    append_characters(writer, text, mode);
    // The terminator shortens near capacity. With 16 bits of room and 14 used, it is 2 bits and no
    // pad codeword follows. The assert keeps the subtraction from wrapping.
    writer.append(0, std::min(kTerminatorBits, capacity_bits - writer.bits()));
    while (writer.bits() % 8 != 0) writer.append_bit(false);
    std::vector<uint8_t> codewords = writer.take();
    // 0xEC and 0x11 alternate, starting with 0xEC, until the count is exactly data_codewords.
    for (size_t pad = 0; codewords.size() < static_cast<size_t>(data_codewords); ++pad)
        codewords.push_back(kPadCodewords[pad % kPadCodewords.size()]);
    return codewords;
}
