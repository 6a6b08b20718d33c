// The QR encoder on any text (the first byte picks the level): it never crashes, a text short enough
// for version 40 always gives a symbol, and every symbol has its finders, timing lines, alignment
// patterns, dark module, and format and version information where a reader looks for them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/qr/qr_code.h"
#include "core/qr/qr_format.h"
#include "core/qr/qr_matrix.h"

namespace {

constexpr size_t kSmallestVersion40Capacity = 1273;  // bytes at level H
constexpr size_t kLargestVersion40Capacity = 7089;   // digits at level L

void require(bool condition) {
    if (!condition) std::abort();
}

// A finder's rings around its centre, its light separator included where it lies inside the symbol.
void check_finder(const QrCode& code, int centre_x, int centre_y) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = centre_x + dx, y = centre_y + dy;
            const int ring = std::max(std::abs(dx), std::abs(dy));
            if (x >= 0 && y >= 0 && x < code.size() && y < code.size()) require(code.dark(x, y) == (ring != 2 && ring != 4));
        }
}

void check_format(const QrCode& code) {
    const int size = code.size();
    const uint16_t expected = qr_format_bits(code.level(), code.mask());
    const auto bit = [&](int i) { return ((expected >> i) & 1) != 0; };
    const int column_rows[8] = {0, 1, 2, 3, 4, 5, 7, 8}, row_columns[7] = {7, 5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i) {
        require(code.dark(8, column_rows[i]) == bit(i));
        require(code.dark(size - 1 - i, 8) == bit(i));
    }
    for (int i = 8; i < 15; ++i) {
        require(code.dark(row_columns[i - 8], 8) == bit(i));
        require(code.dark(8, size - 15 + i) == bit(i));
    }
    require(code.dark(8, size - 8));
}

void check_symbol(const QrCode& code) {
    const int size = code.size();
    require(code.version() >= kQrMinVersion && code.version() <= kQrMaxVersion);
    require(size == qr_size_of_version(code.version()));
    require(code.mask() >= 0 && code.mask() < kQrMaskCount);
    check_finder(code, 3, 3);
    check_finder(code, size - 4, 3);
    check_finder(code, 3, size - 4);
    for (int i = 8; i < size - 8; ++i) {
        require(code.dark(i, 6) == (i % 2 == 0));
        require(code.dark(6, i) == (i % 2 == 0));
    }
    const std::span<const uint8_t> centres = qr_alignment_positions(code.version());
    for (const int x : centres)
        for (const int y : centres) {
            if ((x < 9 && y < 9) || (x < 9 && y > size - 9) || (x > size - 9 && y < 9)) continue;  // under a finder
            require(code.dark(x, y) && !code.dark(x + 1, y) && !code.dark(x, y - 1) && code.dark(x + 2, y + 2));
        }
    check_format(code);
    if (code.version() >= 7) {
        const uint32_t bits = qr_version_bits(code.version());
        for (int i = 0; i < 18; ++i) {
            const bool dark = ((bits >> i) & 1) != 0;
            require(code.dark(i / 3, size - 11 + i % 3) == dark && code.dark(size - 11 + i % 3, i / 3) == dark);
        }
    }
    require(!code.dark(-1, 0) && !code.dark(0, size) && !code.dark(size, size - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto level = static_cast<QrErrorCorrection>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const QrCode code = encode_qr(text, level);
    if (code.empty()) {
        require(text.size() > kSmallestVersion40Capacity && code.size() == 0 && !code.dark(0, 0));
        return 0;
    }
    require(text.size() <= kLargestVersion40Capacity && code.level() == level);
    check_symbol(code);
    return 0;
}
