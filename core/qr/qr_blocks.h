#pragma once
// The error-correction block structure of each version and level: how many blocks the codewords are
// cut into, how many check codewords each block carries, and the interleaving of the blocks'
// codewords into the order they are placed in.
#include <cstdint>
#include <span>
#include <vector>

#include "core/qr/qr_code.h"

struct QrBlockLayout {
    int blocks = 0;
    int check_codewords_per_block = 0;
    int total_codewords = 0;  // data and check, in every block together

    int data_codewords() const { return total_codewords - blocks * check_codewords_per_block; }
};

// The layout of `version` (1-40) at `level`; its total is the symbol's data modules / 8.
QrBlockLayout qr_block_layout(int version, QrErrorCorrection level);

// The data codewords (exactly layout.data_codewords()) cut into blocks, each with its check codewords,
// interleaved: the blocks' first data codewords, their second ..., then their check codewords likewise.
// The shorter blocks come first; a longer one holds one data codeword more.
std::vector<uint8_t> qr_interleaved_codewords(std::span<const uint8_t> data, const QrBlockLayout& layout);
