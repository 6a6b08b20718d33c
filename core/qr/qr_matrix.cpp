/*
 * Builds a QR symbol's module grid as two parallel byte arrays, one holding each module's colour
 * and one marking function modules. The constructor draws every function pattern through
 * set_function, which both colours and marks a module. place_codewords and apply_mask then write
 * only unmarked modules, so they must run after construction. draw_format runs again once a mask
 * is chosen and overwrites the area the constructor reserved. qr_data_modules builds one grid per
 * version to count the unmarked modules, and qr_mask_selects is the predicate apply_mask uses.
 */
#include "core/qr/qr_matrix.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

#include "core/qr/qr_code.h"
#include "core/qr/qr_format.h"

namespace {

constexpr int kFinderSize = 7;
constexpr int kTimingLine = 6;  // the row and the column of the timing patterns

// Alignment pattern centres by version (the same list for rows and columns).
constexpr std::array<std::array<uint8_t, 7>, kQrMaxVersion + 1> kAlignmentPositions = {{
    {}, {},
    {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34},
    {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50}, {6, 30, 54}, {6, 32, 58}, {6, 34, 62},
    {6, 26, 46, 66}, {6, 26, 48, 70}, {6, 26, 50, 74}, {6, 30, 54, 78}, {6, 30, 56, 82}, {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94}, {6, 26, 50, 74, 98}, {6, 30, 54, 78, 102}, {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110}, {6, 30, 58, 86, 114}, {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122}, {6, 30, 54, 78, 102, 126}, {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134}, {6, 34, 60, 86, 112, 138}, {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150}, {6, 24, 50, 76, 102, 128, 154}, {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162}, {6, 26, 54, 82, 110, 138, 166}, {6, 30, 58, 86, 114, 142, 170},
}};

// Counts bits from the least significant, so bit_of(0b100, 2) is true.
bool bit_of(uint32_t bits, int i) { return ((bits >> i) & 1) != 0; }

}  // namespace

QrMatrix::QrMatrix(int version)
    : version_(version),
      size_(qr_size_of_version(version)),
      dark_(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0),
      function_(dark_.size(), 0) {
    assert(version >= kQrMinVersion && version <= kQrMaxVersion);
    // Even indices are dark. The finders drawn next overwrite the first eight and the last eight
    // modules of both lines, leaving the alternating stretch between them.
    for (int i = 0; i < size_; ++i) {
        set_function(kTimingLine, i, i % 2 == 0);
        set_function(i, kTimingLine, i % 2 == 0);
    }
    // The finders (drawn over the timing lines' ends) with their light separators.
    const int far_centre = size_ - 1 - kFinderSize / 2;
    draw_finder(kFinderSize / 2, kFinderSize / 2);
    draw_finder(far_centre, kFinderSize / 2);
    draw_finder(kFinderSize / 2, far_centre);

    // With n positions there are n * n crossings and the three under the finders are skipped, so
    // version 2, with two positions, gets one alignment pattern.
    const std::span<const uint8_t> positions = qr_alignment_positions(version);
    for (size_t i = 0; i < positions.size(); ++i)
        for (size_t j = 0; j < positions.size(); ++j) {
            const size_t last = positions.size() - 1;
            // The first-with-first, first-with-last and last-with-first corners lie under the
            // three finders. Last with last, the bottom-right corner, still gets a pattern.
            const bool under_finder = (i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0);
            if (!under_finder) draw_alignment(positions[i], positions[j]);
        }

    draw_format(0);  // reserves the area; the chosen mask's bits replace these
    draw_version();
}

// The mark is what keeps place_codewords and apply_mask off this module. A pattern drawn later
// over the same module replaces the earlier colour.
void QrMatrix::set_function(int x, int y, bool dark) {
    dark_[index(x, y)] = dark ? 1 : 0;
    function_[index(x, y)] = 1;
}

// Draws a 9 x 9 square and skips the modules outside the symbol, so each finder keeps its
// separator only on the sides facing the symbol's interior.
void QrMatrix::draw_finder(int centre_x, int centre_y) {
    // Rings by distance from the centre: 0-1 dark core, 2 light, 3 dark border, 4 light separator.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = centre_x + dx, y = centre_y + dy;
            if (x < 0 || y < 0 || x >= size_ || y >= size_) continue;
            // The larger of the two offsets, so offset (2, -1) is ring 2 and light.
            const int ring = std::max(std::abs(dx), std::abs(dy));
            set_function(x, y, ring != 2 && ring != 4);
        }
}

// The centre is dark, ring 1 light and ring 2 dark. Unlike draw_finder it does not clip, so the
// centre must lie at least two modules inside the symbol.
void QrMatrix::draw_alignment(int centre_x, int centre_y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            set_function(centre_x + dx, centre_y + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void QrMatrix::draw_format(uint16_t bits) {
    // Around the top-left finder: bits 0-5 down column 8, then 6-8 around the corner, 9-14 along row 8.
    for (int i = 0; i <= 5; ++i) set_function(8, i, bit_of(bits, i));
    // Bit 6 goes to row 7 and bit 8 to column 7, so this copy steps over the timing row and column
    // at 6.
    set_function(8, 7, bit_of(bits, 6));
    set_function(8, 8, bit_of(bits, 7));
    set_function(7, 8, bit_of(bits, 8));
    // Bit 9 goes to column 5 and bit 14 to column 0, right to left.
    for (int i = 9; i < 15; ++i) set_function(14 - i, 8, bit_of(bits, i));
    // The copy: bits 0-7 under the top-right finder, 8-14 beside the bottom-left one.
    for (int i = 0; i < 8; ++i) set_function(size_ - 1 - i, 8, bit_of(bits, i));
    // Bit 8 is at row size - 7 and bit 14 at the bottom row.
    for (int i = 8; i < 15; ++i) set_function(8, size_ - 15 + i, bit_of(bits, i));
    set_function(8, size_ - 8, true);  // the dark module, always dark
}

void QrMatrix::draw_version() {
    if (version_ < 7) return;
    const uint32_t bits = qr_version_bits(version_);
    // A 6 x 3 block left of the top-right finder and its transpose above the bottom-left one.
    for (int i = 0; i < 18; ++i) {
        // For example, bit 4 has across 1 and along size - 10. It lands at row 1, column size - 10
        // in the first block and at column 1, row size - 10 in the transpose.
        const int across = i / 3, along = size_ - 11 + i % 3;
        set_function(along, across, bit_of(bits, i));
        set_function(across, along, bit_of(bits, i));
    }
}

// Every data module is written, light when the bits have run out, so the grid is fully refilled.
// The codewords must not outnumber the data modules.
void QrMatrix::place_codewords(std::span<const uint8_t> codewords) {
    const size_t total_bits = codewords.size() * 8;
    size_t bit = 0;
    // Column pairs from the right edge, up and down in turn; the vertical timing column is skipped.
    for (int right = size_ - 1; right >= 1; right -= 2) {
        // Column 6 holds timing, so from there each pair shifts one left: 5-4, then 3-2, then 1-0.
        if (right == kTimingLine) right = kTimingLine - 1;
        // Testing right + 1 keeps the direction alternating across the shift. For size 21, pair
        // 20-19 goes up and 18-17 down, and the eighth pair, 5-4, goes down.
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < size_; ++step) {
            const int y = upward ? size_ - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                if (is_function(x, y)) continue;
                bool dark = false;
                if (bit < total_bits) {
                    // Most significant bit first: bit 9 is codeword 1's 0x40 bit.
                    dark = ((codewords[bit / 8] >> (7 - bit % 8)) & 1) != 0;
                    ++bit;
                }
                dark_[index(x, y)] = dark ? 1 : 0;
            }
        }
    }
    // Every codeword bit must have found a data module.
    assert(bit == total_bits);
}

// Row is y and column is x. For example, mask 4 at column 3, row 2 gives 2 / 2 + 3 / 3 = 2, which
// is even, so that module is inverted.
bool qr_mask_selects(int mask, int x, int y) {
    const int row = y, column = x;
    switch (mask) {
    case 0: return (row + column) % 2 == 0;
    case 1: return row % 2 == 0;
    case 2: return column % 3 == 0;
    case 3: return (row + column) % 3 == 0;
    case 4: return (row / 2 + column / 3) % 2 == 0;
    case 5: return (row * column) % 2 + (row * column) % 3 == 0;
    case 6: return ((row * column) % 2 + (row * column) % 3) % 2 == 0;
    case 7: return ((row + column) % 2 + (row * column) % 3) % 2 == 0;
    default: assert(false); return false;
    }
}

// Inversion by XOR means applying the same mask again restores the unmasked grid. Function modules
// are never touched.
void QrMatrix::apply_mask(int mask) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            if (!is_function(x, y) && qr_mask_selects(mask, x, y)) dark_[index(x, y)] ^= 1;
}

std::span<const uint8_t> qr_alignment_positions(int version) {
    assert(version >= kQrMinVersion && version <= kQrMaxVersion);
    // None for version 1, else version / 7 + 2: version 7 takes 3 entries and version 14 takes 4.
    // A row's later entries are unused.
    const size_t count = version == 1 ? 0 : static_cast<size_t>(version / 7 + 2);
    return std::span<const uint8_t>(kAlignmentPositions[static_cast<size_t>(version)]).first(count);
}

int qr_data_modules(int version) {
    // Counted once on a grid of each version's function patterns.
    static const std::array<int, kQrMaxVersion + 1> counts = [] {
        std::array<int, kQrMaxVersion + 1> result{};
        for (int v = kQrMinVersion; v <= kQrMaxVersion; ++v) {
            const QrMatrix matrix(v);
            for (int y = 0; y < matrix.size(); ++y)
                for (int x = 0; x < matrix.size(); ++x) result[static_cast<size_t>(v)] += matrix.is_function(x, y) ? 0 : 1;
        }
        return result;
    }();
    assert(version >= kQrMinVersion && version <= kQrMaxVersion);
    return counts[static_cast<size_t>(version)];
}
