#include "core/qr/reed_solomon.h"

#include <cassert>
#include <cstddef>

namespace {

// x^8 + x^4 + x^3 + x^2 + 1: the reduction applied when a product overflows eight bits.
constexpr unsigned kFieldPolynomial = 0x11D;

}  // namespace

uint8_t gf256_multiply(uint8_t a, uint8_t b) {
    // Shift-and-add (Russian peasant), reducing as each shift leaves the field.
    unsigned product = 0, multiplicand = a;
    for (unsigned bits = b; bits != 0; bits >>= 1) {
        if (bits & 1) product ^= multiplicand;
        multiplicand <<= 1;
        if (multiplicand & 0x100) multiplicand ^= kFieldPolynomial;
    }
    return static_cast<uint8_t>(product);
}

std::vector<uint8_t> reed_solomon_generator(int count) {
    assert(count >= 1 && count <= 255);
    // Multiply out (x - a^i) one factor at a time; minus is plus in GF(2^8). `coefficients` holds the
    // polynomial without its leading 1, highest power first.
    std::vector<uint8_t> coefficients(static_cast<size_t>(count), 0);
    coefficients.back() = 1;  // the polynomial 1, as if of degree `count`
    uint8_t root = 1;         // a^i, a = 2
    for (int i = 0; i < count; ++i) {
        for (size_t j = 0; j < coefficients.size(); ++j) {
            coefficients[j] = gf256_multiply(coefficients[j], root);
            if (j + 1 < coefficients.size()) coefficients[j] ^= coefficients[j + 1];
        }
        root = gf256_multiply(root, 2);
    }
    return coefficients;
}

std::vector<uint8_t> reed_solomon_remainder(std::span<const uint8_t> data, int count) {
    const std::vector<uint8_t> generator = reed_solomon_generator(count);
    // Polynomial long division, keeping only the running remainder (a shift register).
    std::vector<uint8_t> remainder(generator.size(), 0);
    for (const uint8_t codeword : data) {
        const uint8_t factor = codeword ^ remainder.front();
        remainder.erase(remainder.begin());
        remainder.push_back(0);
        for (size_t i = 0; i < remainder.size(); ++i) remainder[i] ^= gf256_multiply(generator[i], factor);
    }
    return remainder;
}
