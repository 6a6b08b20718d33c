#pragma once
// How hard a masked symbol is to read, which chooses its mask: the lower the better.
#include <cstdint>
#include <span>

// Runs of five or more modules of one colour in a row or column, 2 x 2 blocks of one colour,
// finder-like 1:1:3:1:1 patterns with four light modules before or after them (outside the symbol
// counts as light), and the share of dark modules away from half, in steps of 5 %.
// `modules` row by row, `size` a side, 1 dark.
int qr_penalty(std::span<const uint8_t> modules, int size);
