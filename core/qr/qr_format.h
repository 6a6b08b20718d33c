#pragma once
// The two BCH-protected words a reader takes before the data: the format information (the level and
// the mask, 15 bits) and, from version 7, the version information (18 bits). Bit 14 and bit 17 are
// the first bits of each; the modules they go to are the symbol's.
#include <cstdint>

#include "core/qr/qr_code.h"

inline constexpr int kQrMaskCount = 8;

// The level's two bits in the format information (not its order: L 01, M 00, Q 11, H 10).
unsigned qr_level_bits(QrErrorCorrection level);

// BCH(15,5) of the level and the mask (0-7), XORed with 101010000010010 so that it is never all light.
uint16_t qr_format_bits(QrErrorCorrection level, int mask);

// BCH(18,6) of the version (7-40).
uint32_t qr_version_bits(int version);
