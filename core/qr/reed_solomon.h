#pragma once
// Reed-Solomon error correction over GF(256) with the QR field polynomial x^8 + x^4 + x^3 + x^2 + 1:
// the check codewords of one block are the remainder of data(x) * x^n divided by the generator
// polynomial (x - a^0)(x - a^1)...(x - a^(n-1)).
#include <cstdint>
#include <span>
#include <vector>

// The `count` error-correction codewords of `data` (count 1-255).
std::vector<uint8_t> reed_solomon_remainder(std::span<const uint8_t> data, int count);

// The generator polynomial of degree `count`, coefficients from x^(count-1) down to x^0 (x^count's is 1).
std::vector<uint8_t> reed_solomon_generator(int count);

// Multiplication in the field.
uint8_t gf256_multiply(uint8_t a, uint8_t b);
