#pragma once
// The symbol's module grid while it is built: the function patterns (finders with their separators,
// timing, alignment, the format and version areas, the dark module), the codewords placed two
// columns at a time from the bottom right, and the masks.
#include <cstdint>
#include <span>
#include <vector>

class QrMatrix {
public:
    // The function patterns of `version` (1-40), with the format area light until draw_format.
    explicit QrMatrix(int version);

    int size() const { return size_; }
    int version() const { return version_; }
    // x the column, y the row, both inside the symbol.
    bool dark(int x, int y) const { return dark_[index(x, y)] != 0; }
    bool is_function(int x, int y) const { return function_[index(x, y)] != 0; }
    const std::vector<uint8_t>& modules() const { return dark_; }  // row by row, 1 dark

    // Every data module, bit by bit from each codeword's most significant bit; those left over (the
    // remainder bits) stay light.
    void place_codewords(std::span<const uint8_t> codewords);
    // Inverts every data module the mask (0-7) selects.
    void apply_mask(int mask);
    // The 15 format bits into both of their places.
    void draw_format(uint16_t bits);

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x); }
    void set_function(int x, int y, bool dark);
    void draw_finder(int centre_x, int centre_y);
    void draw_alignment(int centre_x, int centre_y);
    void draw_version();

    int version_;
    int size_;
    std::vector<uint8_t> dark_;
    std::vector<uint8_t> function_;
};

// Whether mask `mask` (0-7) inverts the module at column x, row y.
bool qr_mask_selects(int mask, int x, int y);

// The centres' coordinates of the alignment patterns along either axis (empty for version 1).
std::span<const uint8_t> qr_alignment_positions(int version);

// How many modules of `version` hold codewords and remainder bits.
int qr_data_modules(int version);
