#include "core/qr/qr_format.h"

#include <cassert>

namespace {

// x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
constexpr unsigned kFormatGenerator = 0x537;
constexpr unsigned kFormatXorMask = 0x5412;
// x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1
constexpr unsigned kVersionGenerator = 0x1F25;

// `value` followed by the remainder of value(x) * x^degree divided by `generator` (of that degree).
uint32_t bch_code(uint32_t value, unsigned generator, int degree) {
    uint32_t remainder = value << degree;
    for (int bit = 31; bit >= degree; --bit)
        if (remainder & (uint32_t{1} << bit)) remainder ^= generator << (bit - degree);
    return (value << degree) | remainder;
}

}  // namespace

unsigned qr_level_bits(QrErrorCorrection level) {
    switch (level) {
    case QrErrorCorrection::low: return 1;
    case QrErrorCorrection::medium: return 0;
    case QrErrorCorrection::quartile: return 3;
    case QrErrorCorrection::high: return 2;
    }
    return 0;
}

uint16_t qr_format_bits(QrErrorCorrection level, int mask) {
    assert(mask >= 0 && mask < kQrMaskCount);
    const uint32_t data = (qr_level_bits(level) << 3) | static_cast<unsigned>(mask);
    return static_cast<uint16_t>(bch_code(data, kFormatGenerator, 10) ^ kFormatXorMask);
}

uint32_t qr_version_bits(int version) {
    assert(version >= 7 && version <= kQrMaxVersion);
    return bch_code(static_cast<uint32_t>(version), kVersionGenerator, 12);
}
