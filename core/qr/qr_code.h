#pragma once
// QR code symbols (ISO/IEC 18004, model 2) for short texts such as the phone page's address: the text's
// UTF-8 bytes in the densest single mode that holds them (numeric, alphanumeric or byte), the smallest
// version 1-40 that fits at the chosen error-correction level, and the mask with the lowest penalty.
// Portable: the caller paints the modules.
#include <cstdint>
#include <string_view>
#include <vector>

// How much of the symbol may be damaged and still read: about 7 %, 15 %, 25 % and 30 %.
enum class QrErrorCorrection { low, medium, quartile, high };

inline constexpr int kQrMinVersion = 1, kQrMaxVersion = 40;
// A symbol is 17 + 4 * version modules a side; a reader wants this many light modules around it.
inline constexpr int kQrQuietZone = 4;
constexpr int qr_size_of_version(int version) { return 17 + 4 * version; }

class QrCode {
public:
    QrCode() = default;  // the empty result: a text that no version holds
    QrCode(int version, QrErrorCorrection level, int mask, std::vector<uint8_t> modules);

    bool empty() const { return size_ == 0; }
    int size() const { return size_; }  // modules a side, 21-177; 0 when empty
    int version() const { return version_; }
    QrErrorCorrection level() const { return level_; }
    int mask() const { return mask_; }
    // x the column, y the row, from the top left; anything outside the symbol is light (the quiet zone).
    bool dark(int x, int y) const;

private:
    int size_ = 0;
    int version_ = 0;
    QrErrorCorrection level_ = QrErrorCorrection::medium;
    int mask_ = 0;
    std::vector<uint8_t> modules_;  // row by row, 1 dark
};

// An empty QrCode when the text is longer than version 40 holds at `level`.
QrCode encode_qr(std::string_view text, QrErrorCorrection level = QrErrorCorrection::medium);
