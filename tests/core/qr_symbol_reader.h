#pragma once
// A small QR reader for the tests: it takes a finished symbol's format information, unmasks it,
// collects its codewords, checks every block's Reed-Solomon codewords and reads the text back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/qr/qr_code.h"

struct ReadSymbol {
    QrErrorCorrection level = QrErrorCorrection::medium;
    int mask = 0;
    std::vector<uint8_t> codewords;  // in the order they are placed, data and check interleaved
    bool checks_hold = false;        // every block's check codewords are its data's
    std::optional<std::string> text; // nothing when the data does not parse
};

// Nothing when the two copies of the format information disagree or name no level and mask.
std::optional<ReadSymbol> read_symbol(const QrCode& code);

// The format information as the copy beside the top-left finder (copy 0) or the other one (1) holds it.
uint16_t read_format_bits(const QrCode& code, int copy);

// The modules of `code` with its data masked by `mask` instead and that mask's format bits drawn.
std::vector<uint8_t> remasked_modules(const QrCode& code, int mask);
